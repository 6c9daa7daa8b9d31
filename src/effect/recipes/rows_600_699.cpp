/*
 * Assigns a step function to each effect id from 600 to 699 and registers the lot with a
 * CRecipeTable. A row gives a first id, a last id and a function that takes the effect and returns
 * a bool, either plain true or the result of a layer step. The functions keep nothing between
 * calls: they read m_frameCount to decide what is due on the current frame, and three rows that
 * span several ids also read m_effectId to pick a variant. Drawing, sound and changes to the
 * master go through shared recipe helpers, so a row is mostly a choice of helpers, pictures and
 * numbers.
 */
#include "actor/actormsg.h"
#include "effect/recipes/afterimagesounds.h"
#include "effect/recipes/aimedstreaks.h"
#include "effect/recipes/animatedsprites.h"
#include "effect/recipes/discswirls.h"
#include "effect/recipes/driftinglayers.h"
#include "effect/recipes/floatingmotes.h"
#include "effect/recipes/glowdecals.h"
#include "effect/recipes/glowplates.h"
#include "effect/recipes/groundfigures.h"
#include "effect/recipes/group3steps.h"
#include "effect/recipes/magiccircles.h"
#include "effect/recipes/masterrings.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/ringbands.h"
#include "effect/recipes/ringcolumns.h"
#include "effect/recipes/ringconelayers.h"
#include "effect/recipes/singlesprites.h"
#include "effect/recipes/spikes.h"
#include "effect/recipes/spriteeffecttable.h"
#include "effect/recipes/spriteparticles.h"
#include "effect/recipes/thrownobjects.h"
#include "effect/recipes/wavecues.h"
#include "effect/recipes/windstorms.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/recipetable.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

using namespace recipe;

// The spark layers 2, 4, .. 20 of a magic circle.
void CircleSparkLayers(CQenEffect& effect, std::int8_t variant)
{
    // Makes ten calls, k = 2, 4, 6 and so on up to and including 20. The cast is there because k
    // counts as an int while the helper is given an 8-bit layer number; 20 fits easily. The
    // variant goes to all ten layers unchanged: id 651 passes 0 and id 695 passes 2.
    for (int k = 2; k <= 20; k += 2) {
        LaunchCircleSparkLayer(effect, "effect\\mpa3.tga", std::uint8_t(k), variant);
    }
}

// A damage number of 1 in a colour over a character master, on frame 0.
void RedDamageNumber(CQenEffect& effect, std::uint32_t color)
{
    // The row calls this without a test of its own, so the frame check here is what limits the
    // message to frame 0. Without it a number would be sent on each call.
    if (effect.m_frameCount == 0) {
        // The colour travels as a message parameter, hence the widening to std::intptr_t. With a
        // 64-bit intptr_t 0xFFFF0000 stays a positive number, with a 32-bit one it turns negative,
        // but the low 32 bits are the same in both cases.
        SendToActorMaster(effect, AMSG_DAMAGE_NUMBER, 1, std::intptr_t(color), 114);
    }
}

// Rows stand in ascending id order and their ranges meet without gap or overlap; ids with nothing
// to do still have a row, as 657 to 664 do with Nothing. Widening a range therefore means
// shrinking its neighbour: stretching 638-642 to 643 would claim an id that the next row already
// holds. The lambdas capture nothing, so all they know comes from the effect passed in.
constexpr SRecipeRow kRows600To699[] = {
    { 600, 600,
        [](CQenEffect& e) {
            // Ids 613 to 616 make this same throw with the same 3 and differ from it in the
            // picture alone.
            ThrowItemIcon(e, "유저인터페이스\\item\\베넘나이프.bmp", 3);
            return true;
        } },
    { 601, 601,
        [](CQenEffect& e) {
            ProcessSightSpiral(e);
            return true;
        } },
    { 602, 602,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 20, "effect\\ef_hit6.wav");
            // The wave belongs to frame 20 and the flash starts one frame later. The test has no
            // upper end, so the block runs on each call from frame 21 until the effect is over.
            if (e.m_frameCount >= 21) {
                // The running frame count is written to the master again each time, so the counter
                // keeps growing. On frame 30 it is 30, and FlashMaster below receives the pair 21
                // and 30; the test above keeps the second number from falling under the first.
                ForceMasterBitAndParam(e, 0x2000, EMasterParam::EffectCounter, e.m_frameCount);
                FlashMaster(e, 21, e.m_frameCount, { .color = { 250, 50, 50 }, .bodyBit = false });
            }
            return true;
        } },
    { 603, 603, ProcessLayerStep },
    { 604, 604,
        [](CQenEffect& e) {
            LaunchStopSprite(e, 2);
            return true;
        } },
    { 605, 605,
        [](CQenEffect& e) {
            // Id 605 is the counterpart of the row before it: on frame 0 it sends the master a
            // stop message that names effect 604, and it does nothing else. If the sprite above
            // moves to another id, the 604 here has to move with it.
            if (e.m_frameCount == 0) {
                SendToActorMaster(e, AMSG_EFFECT_STOP, 604, 0);
            }
            return true;
        } },
    { 606, 606,
        [](CQenEffect& e) {
            // The variants run against the ids, 2 for id 606 and 1 for id 607, so merging the two
            // rows with a plain offset from the first id would swap them.
            SpawnMonsterSkillSprite(e, 2);
            return true;
        } },
    { 607, 607,
        [](CQenEffect& e) {
            SpawnMonsterSkillSprite(e, 1);
            return true;
        } },
    { 608, 608,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 45, "_heal_effect.wav");
            // The layer step's own result is returned here and for id 609, so it decides what the
            // caller sees. Rows that end in a plain true, such as 610 with the same wave, hide no
            // such result.
            return ProcessLayerStep(e);
        } },
    { 609, 609,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 50, "caramel_die.wav");
            return ProcessLayerStep(e);
        } },
    { 610, 610,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "_heal_effect.wav");
            LaunchGlowBillboard(e, "effect\\success.bmp", 3);
            return true;
        } },
    { 611, 611,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "caramel_die.wav");
            LaunchGlowBillboard(e, "effect\\failed.bmp", 3);
            return true;
        } },
    { 612, 612,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 14);
            return LayerIgnored(e);
        } },
    { 613, 613,
        [](CQenEffect& e) {
            ThrowItemIcon(e, "유저인터페이스\\item\\수리검.bmp", 3);
            return true;
        } },
    { 614, 614,
        [](CQenEffect& e) {
            ThrowItemIcon(e, "유저인터페이스\\item\\쿠나이_독.bmp", 3);
            return true;
        } },
    { 615, 615,
        [](CQenEffect& e) {
            ThrowItemIcon(e, "유저인터페이스\\item\\풍마_열화.bmp", 3);
            return true;
        } },
    { 616, 616,
        [](CQenEffect& e) {
            ThrowItemIcon(e, "effect\\coin_a.bmp", 3);
            return true;
        } },
    { 617, 617,
        [](CQenEffect& e) {
            SpawnBlueAfterimages(e);
            return true;
        } },
    { 618, 618,
        [](CQenEffect& e) {
            LaunchSakuraPetals(e);
            SpawnRisingHalos(e, "effect\\alpha_center.tga", 0, 2);
            SpawnRisingHalos(e, "effect\\alpha_center.tga", 1, 2);
            return true;
        } },
    { 619, 619,
        [](CQenEffect& e) {
            ProcessEarthSpikeIce(e, 2);
            return true;
        } },
    { 620, 620,
        [](CQenEffect& e) {
            SpawnTintedRing(e, "effect\\ring_blue.tga", 14);
            return true;
        } },
    { 621, 621,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\풍인.wav");
            LaunchWindGustsByLevel(e, "effect\\270바람.tga");
            return true;
        } },
    { 622, 622,
        [](CQenEffect& e) {
            SpawnThunderStormSprite(e);
            return true;
        } },
    { 623, 623,
        [](CQenEffect& e) {
            // The wave waits for frame 28, but the streak helper is called from the first frame
            // on. Each call of the row makes eight requests, four with 20 and four with 21, in
            // alternation.
            FollowAndWaveAt(e, 28, "effect\\피어싱샷.wav");
            Repeat(4, [&] {
                SpawnRandomLineStreaks(e, 20);
                SpawnRandomLineStreaks(e, 21);
            });
            return true;
        } },
    { 624, 624,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 1, "effect\\t_바람방출.wav");
            LaunchWindBurst(e, "effect\\270바람.tga");
            return true;
        } },
    { 625, 625,
        [](CQenEffect& e) {
            // Zero divides evenly too, so this fires on frames 0, 4, 8 and so on, each time
            // setting the counter to 20 again. Id 626 keeps the same rhythm but sets bit 0x40000,
            // one hex digit further up than the 0x4000 used here; the two are easy to confuse.
            if (e.m_frameCount % 4 == 0) {
                SetMasterBitWithParam(e, 0x4000, EMasterParam::FlashCounter, 20);
            }
            return true;
        } },
    { 626, 626,
        [](CQenEffect& e) {
            if (e.m_frameCount % 4 == 0) {
                SetMasterBitWithParam(e, 0x40000, EMasterParam::FlashCounter, 20);
            }
            return true;
        } },
    { 627, 627,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 21, "effect\\디스암.wav");
            // The braced list holds string literals, which last for the whole run, so each
            // string_view stays valid after the loop. All four icons get the same 5.0f and 0, and
            // the launch is requested on each call, not just on the wave's frame.
            for (const std::string_view icon :
                { "유저인터페이스\\item\\골드룩스.bmp", "유저인터페이스\\item\\더개리슨.bmp",
                    "유저인터페이스\\item\\더블샷건.bmp", "유저인터페이스\\item\\더스크.bmp" }) {
                LaunchFlyingIcons(e, icon, 5.0f, 0);
            }
            return true;
        } },
    { 628, 628,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\더스트샷.wav");
            // The upper bound is inclusive, giving six halo calls numbered 0 to 5. Id 618 uses the
            // same helper with numbers 0 and 1 and a last argument of 2 instead of 5.
            for (int i = 0; i <= 5; ++i) {
                SpawnRisingHalos(e, "effect\\alpha_center.tga", i, 5);
            }
            return true;
        } },
    { 629, 629,
        [](CQenEffect& e) {
            SpawnElementOrbs(e, 3);
            return true;
        } },
    { 630, 630,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\그림자베기.wav");
            LaunchSpriteEffect(e, 15);
            return true;
        } },
    { 631, 631,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 16);
            return true;
        } },
    { 632, 632,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\안개베기.wav");
            LaunchSpriteEffect(e, 17);
            return true;
        } },
    { 633, 633,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\일섬.wav");
            LaunchSpriteEffect(e, 18);
            return true;
        } },
    { 634, 634,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 19);
            return true;
        } },
    { 635, 635,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\폭염룡.wav");
            // Ids 635 and 636 differ in their wave alone. The layer helper receives just the
            // effect, so any difference in what it shows has to come from the effect's own data.
            return LayerIgnored(e);
        } },
    { 636, 636,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\빙정락.wav");
            return LayerIgnored(e);
        } },
    { 637, 637,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 10, "effect\\데스페라도.wav");
            LaunchSpriteEffect(e, 20);
            return true;
        } },
    { 638, 642,
        [](CQenEffect& e) {
            // The offset turns id 638 into 21 and id 642 into 25, which closes the gap between 20
            // at id 637 and 26 at id 643. A new id in this range has to keep the sum in step with
            // those neighbours and within the int8_t limit of 127.
            LaunchSpriteEffect(e, std::int8_t(e.m_effectId - 617));
            return true;
        } },
    { 643, 643,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 20, "effect\\래피드샤워.wav");
            LaunchSpriteEffect(e, 26);
            return true;
        } },
    { 644, 644,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\매지컬블릿.wav");
            LaunchSpriteEffect(e, 27);
            return true;
        } },
    { 645, 645,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 28);
            return true;
        } },
    { 646, 646, LayerIgnored },
    { 647, 647,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 29);
            return true;
        } },
    { 648, 648,
        [](CQenEffect& e) {
            // Here Follow runs on frame 25 alone, together with the wave, while the sprite launch
            // below stands outside the test and is reached on each call.
            if (e.m_frameCount == 25) {
                Follow(e);
                PlayWaveAtListener(e, "effect\\트리플액션.wav");
            }
            LaunchSpriteEffect(e, 30);
            return true;
        } },
    { 649, 649, LayerIgnored },
    { 650, 650,
        [](CQenEffect& e) {
            // Variants 0 and 1 belong to this row; id 651 draws the same two textures with 2 and
            // 3, so a texture and its variant number have to be changed as a pair.
            LaunchMagicCircle(e, "effect\\mjin2.tga", 0);
            LaunchMagicCircle(e, "effect\\mjin.tga", 1);
            LaunchPulsingPlates(e, "effect\\pikapika2.bmp");
            LaunchTripleRingCone(e, "effect\\ring_blue.tga");
            return true;
        } },
    { 651, 651,
        [](CQenEffect& e) {
            LaunchMagicCircle(e, "effect\\mjin2.tga", 2);
            LaunchMagicCircle(e, "effect\\mjin.tga", 3);
            CircleSparkLayers(e, 0);
            return true;
        } },
    { 652, 652,
        [](CQenEffect& e) {
            // Wave and number both fall on frame 0. Id 653 gives the same number without the
            // sound.
            FollowAndWaveAt(e, 0, "effect\\EF_hit2.wav");
            RedDamageNumber(e, 0xFFFF0000);
            return true;
        } },
    { 653, 653,
        [](CQenEffect& e) {
            RedDamageNumber(e, 0xFFFF0000);
            return true;
        } },
    { 654, 654,
        [](CQenEffect& e) {
            // The helper's name does not fix the colour: this row passes 0xFFFF00FF, whose lowest
            // byte is full as well, where ids 652 and 653 pass 0xFFFF0000.
            RedDamageNumber(e, 0xFFFF00FF);
            return true;
        } },
    { 655, 655,
        [](CQenEffect& e) {
            // The alpha climbs by one per frame and then holds: 0 on frame 0, 150 on frame 150,
            // 200 from frame 200 on. std::min needs both arguments to have one type, so
            // m_frameCount has to stay an int like the literal.
            SetMasterBitWithParam(e, 0x80000, EMasterParam::CopyAlpha, std::min(e.m_frameCount, 200));
            return true;
        } },
    { 656, 656,
        [](CQenEffect& e) {
            // The value falls by 5 per frame: 200 on frame 0, 100 on frame 20, 5 on frame 39. The
            // window matters, because the formula would give 0 on frame 40 and negative numbers
            // after that.
            if (InFrames(e, 0, 39)) {
                SetMasterBitWithParam(e, 0x80000, EMasterParam::CopyAlpha, 200 - 5 * e.m_frameCount);
            }
            return true;
        } },
    { 657, 664, Nothing },
    { 665, 665,
        [](CQenEffect& e) {
            SpawnThunderParticleColumn(e);
            return true;
        } },
    { 666, 666,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\earth_quake.wav");
            LaunchSpriteEffect(e, 31);
            // Three shakes, 35 frames apart. These are exact comparisons, so a changed frame step
            // that jumps over 35 or 70 would lose that shake.
            if (e.m_frameCount == 0 || e.m_frameCount == 35 || e.m_frameCount == 70) {
                ShakeCamera(e);
            }
            return true;
        } },
    { 667, 667,
        [](CQenEffect& e) {
            // A quick fade-in: 8 per frame, so 96 on frame 12 and 192 on frame 24. Frame 25 gives
            // the fixed 200, which is also 8 times 25, so the ramp meets its ceiling without a
            // jump. Changing the slope means moving the 24 as well.
            SetMasterBitWithParam(e, 0x2, EMasterParam::CopyAlpha, e.m_frameCount <= 24 ? 8 * e.m_frameCount : 200);
            return true;
        } },
    { 668, 668,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 1, "effect\\dragonfear.wav");
            // The shake shares frame 1 with the wave so that both start together; frame 0 passes
            // with the layer step alone.
            if (e.m_frameCount == 1) {
                ShakeCamera(e);
            }
            return LayerIgnored(e);
        } },
    { 669, 669,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 1, "effect\\wideb.wav");
            LaunchTintedGlow(e, 1, 255, 0, 0);
            return LayerIgnored(e);
        } },
    { 670, 670, LayerIgnored },
    { 671, 671,
        [](CQenEffect& e) {
            SpawnVariantSwirl(e, "effect\\hanmoon1.tga", 3);
            return true;
        } },
    { 672, 672,
        [](CQenEffect& e) {
            SpawnVariantSwirl(e, "effect\\hanmoon2.tga", 3);
            return true;
        } },
    { 673, 673,
        [](CQenEffect& e) {
            LaunchTintedGlow(e, 2, 0, 0, 255);
            return true;
        } },
    { 674, 674,
        [](CQenEffect& e) {
            SpawnFloatingSymbol(e, "effect\\curse.bmp", 6);
            return true;
        } },
    { 675, 675,
        [](CQenEffect& e) {
            LaunchKyrieGuard(e, "effect\\guardK.tga", 2);
            return true;
        } },
    { 676, 676,
        [](CQenEffect& e) {
            // Inside a string literal ## is just two characters, not token pasting, so both belong
            // to the file name.
            LaunchGlowBillboard(e, "effect\\blast_mine##clock.bmp", 4);
            FollowAndWaveAt(e, 10, "effect\\EF_DecAgility.wav");
            return true;
        } },
    { 677, 677,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 1, "effect\\wideb.wav");
            return LayerIgnored(e);
        } },
    { 678, 678,
        [](CQenEffect& e) {
            LaunchFloatingMotes(e, 2);
            return true;
        } },
    { 679, 679,
        [](CQenEffect& e) {
            LaunchRestartingRingStack(e, "effect\\ring_white.tga", 1);
            return true;
        } },
    { 680, 680,
        [](CQenEffect& e) {
            LaunchRestartingHalo(e, "effect\\pikapika2.bmp", 1);
            return true;
        } },
    { 681, 681,
        [](CQenEffect& e) {
            // The last numbers are not in picture order: 12, 13, 11, 10. Each one is tied to its
            // picture, so sorting the lines is harmless but sorting the numbers is not.
            LaunchGlowBillboard(e, "effect\\구체2.bmp", 12);
            LaunchGlowBillboard(e, "effect\\구체3.bmp", 13);
            LaunchGlowBillboard(e, "effect\\구체4.bmp", 11);
            LaunchGlowBillboard(e, "effect\\구체5.bmp", 10);
            return true;
        } },
    { 682, 686,
        [](CQenEffect& e) {
            // Id 682 gives 32 and id 686 gives 36, carrying on from the 31 that id 666 uses.
            LaunchSpriteEffect(e, std::int8_t(e.m_effectId - 650));
            return true;
        } },
    { 687, 687,
        [](CQenEffect& e) {
            // The first and third textures share variant 4 and the middle one takes 14. Id 688
            // repeats this pattern with its own three textures.
            LaunchMagicCircle(e, "effect\\마법진1-1.bmp", 4);
            LaunchMagicCircle(e, "effect\\마법진1-2.bmp", 14);
            LaunchMagicCircle(e, "effect\\마법진1-3.bmp", 4);
            return true;
        } },
    { 688, 688,
        [](CQenEffect& e) {
            LaunchMagicCircle(e, "effect\\마법진2-1.bmp", 4);
            LaunchMagicCircle(e, "effect\\마법진2-2.bmp", 14);
            LaunchMagicCircle(e, "effect\\마법진2-3.bmp", 4);
            return true;
        } },
    { 689, 691,
        [](CQenEffect& e) {
            // Ids 689, 690 and 691 become 0, 1 and 2; the next value, 3, is used by id 696.
            LaunchTorchAnimation(e, std::uint8_t(e.m_effectId - 689));
            return true;
        } },
    { 692, 692,
        [](CQenEffect& e) {
            LaunchFloatingMotes(e, 3);
            return true;
        } },
    { 693, 693,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\glow01.bmp", 14);
            return true;
        } },
    { 694, 694,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\glow02.bmp", 14);
            return true;
        } },
    { 695, 695,
        [](CQenEffect& e) {
            LaunchMagicCircle(e, "effect\\glow04.bmp", 5);
            CircleSparkLayers(e, 2);
            return true;
        } },
    { 696, 696,
        [](CQenEffect& e) {
            LaunchTorchAnimation(e, 3);
            return true;
        } },
    { 697, 697,
        [](CQenEffect& e) {
            // Each call of the row asks for 80 drifts, so the count weighs directly on the cost
            // per frame. The lambda holds e by reference and must not outlive this call. Id 698
            // differs in the 8 alone.
            Repeat(80, [&] { SpawnSkyDrift(e, 7); });
            return true;
        } },
    { 698, 698,
        [](CQenEffect& e) {
            Repeat(80, [&] { SpawnSkyDrift(e, 8); });
            return true;
        } },
    { 699, 699, LayerIgnored },
};

} // namespace

// The table lives in an unnamed namespace, so this function is the one way for other code to get
// at the rows. The array has static storage and remains valid after the call.
void AddRecipeRows600To699(CRecipeTable& table)
{
    table.Add(kRows600To699);
}
