/*
 * Supplies the steps for effect ids 491 to 599 and adds them to a recipe table in one call. A step
 * works on the CQenEffect it is given: it compares the frame count with fixed frames or windows,
 * cues sounds, launches figures and colours or flags the master. Many rows differ only in a
 * texture or a variant number passed to a common launcher. Rows that span several ids either work
 * out the variant from m_effectId or run one step for all of them. Nothing is remembered here
 * between runs; timing comes from the effect's frame count.
 */
#include "effect/recipes/animatedsprites.h"
#include "effect/recipes/cardletters.h"
#include "effect/recipes/discswirls.h"
#include "effect/recipes/driftinglayers.h"
#include "effect/recipes/glowdecals.h"
#include "effect/recipes/groundfigures.h"
#include "effect/recipes/group3steps.h"
#include "effect/recipes/lightrays.h"
#include "effect/recipes/portalclouds.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/ringcolumns.h"
#include "effect/recipes/ringconelayers.h"
#include "effect/recipes/sparksfireworks.h"
#include "effect/recipes/spriteeffecttable.h"
#include "effect/recipes/spritesparkles.h"
#include "effect/recipes/swirldebris.h"
#include "effect/recipes/thrownobjects.h"
#include "effect/recipes/wavecues.h"
#include "effect/recipes/windstorms.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/recipetable.h"

#include <cstdint>
#include <cstdio>

namespace {

using namespace recipe;

// The fourteen tarot cards of ids 523 to 536, one texture each.
bool TarotCard(CQenEffect& effect)
{
    // The longest name, such as effect\Tarot14.tga, takes 18 characters plus the terminator, so 32
    // is enough. snprintf would cut a longer one short instead of writing past the end.
    char name[32];
    // Card numbers start at 1 and have two digits: id 523 gives Tarot01 and id 536 gives Tarot14.
    // The 522 is tied to the first id of the row that uses this function.
    std::snprintf(name, sizeof(name), "effect\\Tarot%02d.tga", effect.m_effectId - 522);
    LaunchGlowBillboard(effect, name, 1);
    return true;
}

// Every id from 491 to 599 has exactly one row, but the rows are not sorted: 507 to 508 come
// second and 564 comes before 563. Search by id and not by position when adding or moving one, so
// that no id ends up covered twice.
constexpr SRecipeRow kRows491To599[] = {
    { 491, 492, LayerIgnored },
    { 507, 508, LayerIgnored },
    { 493, 493,
        [](CQenEffect& e) {
            ProcessEnchantPoison(e);
            // The two numbers are the first and last frame of the flash. Options not named in the
            // braces, such as pulseCopy, keep their defaults, so rows that want the pulse have to
            // say so.
            FlashMaster(e, 0, 80, { .color = { 255, 0, 255 } });
            return true;
        } },
    { 494, 494,
        [](CQenEffect& e) {
            ThrowSpinningObject(e, "effect\\토마.bmp");
            return true;
        } },
    { 495, 495,
        [](CQenEffect& e) {
            // One cue list serves four plays of the same sound, ten frames apart, where
            // FollowAndWaveAt takes a single frame.
            FollowAndWaveOn(e, { 1, 11, 21, 31 }, "effect\\복호격.wav");
            // Each round launches a shield and then a sword, so the two kinds alternate: eight
            // launches per run.
            Repeat(4, [&] {
                LaunchFlyingIcons(e, "effect\\shield.bmp", 5.0f, 0);
                LaunchFlyingIcons(e, "effect\\sword.bmp", 9.0f, 0);
            });
            return true;
        } },
    { 496, 496,
        [](CQenEffect& e) {
            LaunchPowerSwordGuard(e, "effect\\a01.bmp");
            FlashMaster(e, 10, 30, { .color = { 250, 250, 250 } });
            return true;
        } },
    { 497, 497,
        [](CQenEffect& e) {
            LaunchTossedIcon(e, "유저인터페이스\\item\\레드슬림포션.bmp", 1);
            LaunchFlashBillboard(e, "effect\\bbbb.bmp", -16, 1);
            return true;
        } },
    { 498, 498,
        [](CQenEffect& e) {
            LaunchTossedIcon(e, "유저인터페이스\\item\\옐로우슬림포션.bmp", 2);
            LaunchFlashBillboard(e, "effect\\bbbb.bmp", -16, 2);
            return true;
        } },
    { 499, 499,
        [](CQenEffect& e) {
            LaunchTossedIcon(e, "유저인터페이스\\item\\화이트슬림포션.bmp", 3);
            // The two closing numbers are independent of each other. Rows 497 and 498 pass 1 with
            // 1 and 2 with 2, but this one passes 3 to the icon and 0 to the billboard.
            LaunchFlashBillboard(e, "effect\\bbbb.bmp", -16, 0);
            return true;
        } },
    { 500, 500,
        [](CQenEffect& e) {
            FlashMaster(e, 0, 30, { .color = { 0, 0, 255 }, .pulseCopy = true });
            return true;
        } },
    { 501, 501,
        [](CQenEffect& e) {
            // The condition is passed as a function, not as a finished result, so BeginSpellSpin
            // can test the master's action itself. It takes the effect as a parameter and captures
            // nothing, so it does not depend on this call's `e`.
            BeginSpellSpin(e, [](const CQenEffect& effect) { return MasterAction(effect) == 0; });
            return true;
        } },
    { 502, 502,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\EF_BeginSpell.wav");
            FlashMaster(e, 0, 140, { .color = { 250, 250, 100 }, .pulseCopy = true });
            return true;
        } },
    { 503, 503,
        [](CQenEffect& e) {
            // Following is a separate call here because the sounds go through PlayScheduledWaves,
            // which takes a list of cues.
            Follow(e);
            // Two cues, on frames 0 and 145. The second gives a third value of -50; the first
            // leaves that field at its default.
            PlayScheduledWaves(e, { { 0, "effect\\T_캐스팅.wav" }, { 145, "effect\\T_영혼.wav", -50 } });
            LaunchLightPillar(e, "effect\\whitelight.tga");
            SpellSoulLinkLetters(e);
            return true;
        } },
    { 504, 504,
        [](CQenEffect& e) {
            SpawnElementOrbs(e, 1);
            return true;
        } },
    { 505, 505,
        [](CQenEffect& e) {
            PlayScheduledWaves(e, { { 0, "effect\\priest_suffragium.wav" } });
            FlashMaster(e, 10, 35, { .color = { 250, 250, 100 } });
            return true;
        } },
    { 506, 506,
        [](CQenEffect& e) {
            LaunchLightRays(e, "effect\\whitelight.tga", 0);
            return true;
        } },
    { 509, 509,
        [](CQenEffect& e) {
            LaunchValentineSprite(e, 2);
            return true;
        } },
    { 510, 510,
        [](CQenEffect& e) {
            CastAsuraGlyphs(e, 1);
            return true;
        } },
    { 511, 511, Nothing },
    { 512, 512,
        [](CQenEffect& e) {
            StreakBurstWithGlow(e, "effect\\연주붕격.wav");
            return true;
        } },
    { 513, 513,
        [](CQenEffect& e) {
            LaunchMagicTargetMark(e);
            return true;
        } },
    { 514, 514,
        [](CQenEffect& e) {
            LaunchTiltedRingStack(e, "effect\\ring_blue.tga");
            return true;
        } },
    { 515, 515,
        [](CQenEffect& e) {
            // Eighty calls per run. Rows 515, 516 and 592 are the same apart from the variant, 3,
            // 4 and 5.
            Repeat(80, [&] { SpawnSkyDrift(e, 3); });
            return true;
        } },
    { 516, 516,
        [](CQenEffect& e) {
            Repeat(80, [&] { SpawnSkyDrift(e, 4); });
            return true;
        } },
    { 517, 517,
        [](CQenEffect& e) {
            SpawnSpinningFlake(e, "effect\\white02.bmp");
            return true;
        } },
    { 518, 518,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 30, "effect\\wizard_fire_pillar_b.wav");
            // Four bursts are requested on each run; the frame 30 above belongs to the sound
            // alone.
            Repeat(4, [&] { LaunchLightBurst(e, "effect\\whitelight.tga"); });
            return true;
        } },
    { 519, 519,
        [](CQenEffect& e) {
            LaunchValentineSprite(e, 3);
            return true;
        } },
    { 520, 520,
        [](CQenEffect& e) {
            ThrowShieldBoomerang(e, "effect\\shield_boomerang.bmp");
            return true;
        } },
    { 521, 521,
        [](CQenEffect& e) {
            FlashMaster(e, 10, 50, { .color = { 255, 0, 0 }, .pulseCopy = true });
            return true;
        } },
    { 522, 522,
        [](CQenEffect& e) {
            LaunchStoneIceDebris(e);
            return true;
        } },
    { 523, 536, TarotCard },
    { 537, 537,
        [](CQenEffect& e) {
            // The shake happens on frame 5 only, while the cones below are requested on every run.
            if (e.m_frameCount == 5) {
                ShakeCamera(e);
            }
            SpawnFireWallCones(e, "effect\\ring_black.tga", 33);
            return true;
        } },
    { 538, 538,
        [](CQenEffect& e) {
            FlashMaster(e, 0, 30, { .color = { 0, 255, 0 }, .pulseCopy = true });
            return true;
        } },
    { 539, 539,
        [](CQenEffect& e) {
            ThrowItemIcon(e, "유저인터페이스\\item\\화염병.bmp", 10);
            ThrowItemIcon(e, "유저인터페이스\\item\\염산병.bmp", 11);
            return true;
        } },
    { 540, 540,
        [](CQenEffect& e) {
            if (InFrames(e, 0, 15)) {
                // Row 420 in reverse and three times as fast: 45 on frame 0, 30 on frame 5, 0 on
                // frame 15. The window must end at 15, since frame 16 would give -3.
                SetMasterBitWithParam(e, 0x10, EMasterParam::ShrinkIndex, 45 - 3 * e.m_frameCount);
            }
            return true;
        } },
    { 541, 541,
        [](CQenEffect& e) {
            ThrowItemIcon(e, "유저인터페이스\\item\\버서크포션.bmp", 1);
            return true;
        } },
    { 542, 542,
        [](CQenEffect& e) {
            if (InFrames(e, 0, 150)) {
                // Whole-number division holds each value for three frames: 0 on frames 0 to 2, 1
                // on frames 3 to 5, and 50 on frame 150. This covers the same range as row 449 at
                // a third of the speed.
                SetMasterBitWithParam(e, 0x4000, EMasterParam::FlashCounter, e.m_frameCount / 3);
            }
            return true;
        } },
    { 543, 543,
        [](CQenEffect& e) {
            const int frame = e.m_frameCount;
            // Fade in, hold, fade out. The test for 0 to 199 has to come last, because it contains
            // both ramps and would hide them if it came first.
            if (InFrames(e, 0, 25)) {
                SetMasterBitWithParam(e, 0x4000, EMasterParam::FlashCounter, frame);
            } else if (InFrames(e, 151, 175)) {
                // The way back down: 24 on frame 151 and 0 on frame 175.
                SetMasterBitWithParam(e, 0x4000, EMasterParam::FlashCounter, 175 - frame);
            } else if (InFrames(e, 0, 199)) {
                // Reached on frames 26 to 150 and 176 to 199. Only the bit is requested, with no
                // new counter, so this row's last written value, 25 or 0, is not replaced from
                // here.
                SetMasterBit(e, 0x4000);
            }
            LaunchPopSparks(e, "effect\\white02.bmp", 1);
            return true;
        } },
    { 544, 544,
        [](CQenEffect& e) {
            RisingRedGlow(e);
            return true;
        } },
    { 545, 545,
        [](CQenEffect& e) {
            LaunchValentineSprite(e, 4);
            return true;
        } },
    { 546, 546,
        [](CQenEffect& e) {
            LaunchPopSparks(e, "effect\\white02.bmp", 2);
            return true;
        } },
    { 547, 547,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 10, "effect\\T_바람마법.wav");
            LaunchWindTrail(e, "effect\\270바람.tga");
            return true;
        } },
    { 548, 548,
        [](CQenEffect& e) {
            if (InFrames(e, 0, 16)) {
                // Climbs by 3 a frame, from 0 to 48 on frame 16. Row 549 has the same ramp on bit
                // 0x4000.
                ForceMasterBitAndParam(e, 0x40000, EMasterParam::FlashCounter, 3 * e.m_frameCount);
            }
            return true;
        } },
    { 549, 549,
        [](CQenEffect& e) {
            if (InFrames(e, 0, 16)) {
                ForceMasterBitAndParam(e, 0x4000, EMasterParam::FlashCounter, 3 * e.m_frameCount);
            }
            return true;
        } },
    { 550, 550,
        [](CQenEffect& e) {
            if (InFrames(e, 31, 50)) {
                // The frame number is used as it is, so the counter starts at 31 and ends at 50,
                // not at 0 as in windows that subtract their first frame.
                ForceMasterBitAndParam(e, 0x2000, EMasterParam::EffectCounter, e.m_frameCount);
            }
            return true;
        } },
    { 551, 551,
        [](CQenEffect& e) {
            LaunchWindColumn(e, 0);
            return true;
        } },
    { 552, 552,
        [](CQenEffect& e) {
            LaunchWindCone(e, "effect\\ring_blue.tga");
            return true;
        } },
    { 553, 553,
        [](CQenEffect& e) {
            FallingKickWaves(e);
            // Two swirls from one texture, told apart by the last argument.
            LaunchWindSwirl(e, "effect\\270바람.tga", 0);
            LaunchWindSwirl(e, "effect\\270바람.tga", 1);
            return true;
        } },
    { 554, 554,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\freeze_a.bmp", 2);
            return true;
        } },
    { 555, 555,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\T_에너지방출.wav");
            LaunchWindColumn(e, 1);
            return true;
        } },
    { 556, 556,
        [](CQenEffect& e) {
            LaunchBallSparks(e, "effect\\thunder_ball_0001.bmp", 1);
            return true;
        } },
    { 557, 557,
        [](CQenEffect& e) {
            // Rows 557 to 560 go through the four combinations of the two middle arguments: 0 0, 1
            // 0, 0 1 and 1 1. The last argument is 0 in all four.
            SpawnWaterfall(e, 0, 0, 0);
            return true;
        } },
    { 558, 558,
        [](CQenEffect& e) {
            SpawnWaterfall(e, 1, 0, 0);
            return true;
        } },
    { 559, 559,
        [](CQenEffect& e) {
            SpawnWaterfall(e, 0, 1, 0);
            return true;
        } },
    { 560, 560,
        [](CQenEffect& e) {
            SpawnWaterfall(e, 1, 1, 0);
            return true;
        } },
    { 561, 561,
        [](CQenEffect& e) {
            LaunchWidePortal(e, 0);
            return true;
        } },
    { 562, 562,
        [](CQenEffect& e) {
            LaunchWidePortal(e, 1);
            return true;
        } },
    { 564, 564,
        [](CQenEffect& e) {
            LaunchBeginSpellRings(e, "effect\\ring_red.tga");
            return true;
        } },
    { 563, 563,
        [](CQenEffect& e) {
            // Shakes on frames 0, 5, 10 and so on up to 95, twenty times in all. The limit of 99
            // shuts out the next multiple, 100.
            if (e.m_frameCount >= 0 && e.m_frameCount <= 99 && e.m_frameCount % 5 == 0) {
                ShakeCamera(e);
            }
            return true;
        } },
    { 565, 565,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\h_moonlight_1.wav");
            // The row adds just a sound; the drawing is left to the common layer step, whose
            // result is returned unchanged. Rows 566 to 568 follow the same pattern with other
            // sounds, and 569 uses the step with none.
            return ProcessLayerStep(e);
        } },
    { 566, 566,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\h_moonlight_2.wav");
            return ProcessLayerStep(e);
        } },
    { 567, 567,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\h_moonlight_3.wav");
            return ProcessLayerStep(e);
        } },
    { 568, 568,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "levelup.wav");
            return ProcessLayerStep(e);
        } },
    { 569, 569, ProcessLayerStep },
    { 570, 571,
        [](CQenEffect& e) {
            // Gives sprite entries 0 and 1. Together with the rows for 576 to 580, 583, 584 and
            // 585 to 589, the entries run from 0 to 13 without a gap or a repeat, so a changed
            // offset would make two ids share an entry.
            LaunchSpriteEffect(e, std::int8_t(e.m_effectId - 570));
            return true;
        } },
    { 572, 572,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 10, "effect\\T_따듯한마법.wav");
            LaunchPopSparks(e, "effect\\white02.bmp", 3);
            return true;
        } },
    { 573, 575,
        [](CQenEffect& e) {
            // Variants 0, 1 and 2 for ids 573, 574 and 575. It is worked out once and then used by
            // all eighty calls.
            const auto variant = std::int8_t(e.m_effectId - 573);
            Repeat(80, [&] { RainPotions(e, variant); });
            return true;
        } },
    { 576, 580,
        [](CQenEffect& e) {
            // The offset is 574 and not the row's first id, because entries 0 and 1 are taken by
            // 570 and 571: 576 gives 2 and 580 gives 6.
            LaunchSpriteEffect(e, std::int8_t(e.m_effectId - 574));
            return true;
        } },
    { 581, 581,
        [](CQenEffect& e) {
            LaunchCloudBurst(e, "effect\\cloud11.tga", 11);
            return true;
        } },
    { 582, 582,
        [](CQenEffect& e) {
            LaunchAngelSprite(e, 11);
            LaunchAngelSprite(e, 10);
            return true;
        } },
    { 583, 583,
        [](CQenEffect& e) {
            // Entry 7 continues after the 6 of id 580; row 584 takes 8.
            LaunchSpriteEffect(e, 7);
            return true;
        } },
    { 584, 584,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 5, "effect\\풀버스터.wav");
            LaunchSpriteEffect(e, 8);
            return true;
        } },
    { 585, 589,
        [](CQenEffect& e) {
            // Continues the count with 9 for id 585 and 13 for id 589.
            LaunchSpriteEffect(e, std::int8_t(e.m_effectId - 576));
            return true;
        } },
    { 590, 590,
        [](CQenEffect& e) {
            // The frame test is made here, so both squares are launched once, on frame 15. Row 444
            // makes its similar pair of calls, also with 0 and 45, without such a test.
            if (e.m_frameCount == 15) {
                LaunchBlueMagicSquare(e, 0);
                LaunchBlueMagicSquare(e, 45);
            }
            return true;
        } },
    { 591, 591, Nothing },
    { 592, 592,
        [](CQenEffect& e) {
            Repeat(80, [&] { SpawnSkyDrift(e, 5); });
            return true;
        } },
    { 593, 598,
        [](CQenEffect& e) {
            // Six ids share this sound and step. The row does not read the id, so any difference
            // between them has to come from ProcessLayerStep.
            FollowAndWaveAt(e, 0, "_heal_effect.wav");
            return ProcessLayerStep(e);
        } },
    { 599, 599,
        [](CQenEffect& e) {
            PlayScheduledWaves(e, { { 5, "effect\\EF_BeginSpell.wav" } });
            // The flash starts on frame 5 together with the sound, so the two starts should be
            // changed together. Row 502 pairs the same sound and colour from frame 0, with the
            // pulse added.
            FlashMaster(e, 5, 25, { .color = { 250, 250, 100 } });
            return true;
        } },
};

} // namespace

void AddRecipeRows491To599(CRecipeTable& table)
{
    // The array is passed whole, so its length never has to be stated and a new entry is picked up
    // without a change here.
    table.Add(kRows491To599);
}
