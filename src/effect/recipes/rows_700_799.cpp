/*
 * Supplies the step functions for effect ids 700 to 799 and adds them to a CRecipeTable in one
 * call. A step is run with the effect, compares m_frameCount with fixed frames to time its sounds,
 * and leaves drawing and flashing to shared recipe helpers. Nothing is remembered here between
 * calls, so whatever must happen once is tied to a frame number. Three local helpers serve rows
 * that would otherwise repeat themselves: one joins following, a wave and a layer step, and two
 * build numbered texture names.
 */
#include "effect/recipes/actorcopies.h"
#include "effect/recipes/afterimagesounds.h"
#include "effect/recipes/aimedstreaks.h"
#include "effect/recipes/auracolumns.h"
#include "effect/recipes/billboards.h"
#include "effect/recipes/bubblerings.h"
#include "effect/recipes/columnsorbs.h"
#include "effect/recipes/discswirls.h"
#include "effect/recipes/driftinglayers.h"
#include "effect/recipes/electricarcs.h"
#include "effect/recipes/floatingmotes.h"
#include "effect/recipes/glowdecals.h"
#include "effect/recipes/groundrings.h"
#include "effect/recipes/group3steps.h"
#include "effect/recipes/lightsmotes.h"
#include "effect/recipes/missiles.h"
#include "effect/recipes/particlesprays.h"
#include "effect/recipes/portalclouds.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/ringbands.h"
#include "effect/recipes/ringcolumns.h"
#include "effect/recipes/ringconelayers.h"
#include "effect/recipes/risingstreaks.h"
#include "effect/recipes/spikes.h"
#include "effect/recipes/spriteeffecttable.h"
#include "effect/recipes/spritesparkles.h"
#include "effect/recipes/thrownobjects.h"
#include "effect/recipes/wavecues.h"
#include "effect/recipes/windstorms.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/recipetable.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

using namespace recipe;

// Follows the master on every call, with its wave on frame 1; the clip step's result is
// dropped.
bool FollowWithWaveOnFrameOne(CQenEffect& effect, std::string_view wave)
{
    Follow(effect);
    // The schedule is a list of frame and wave pairs, here with a single entry. Since it is
    // checked on each call, the wave is bound to frame 1 even though the function runs throughout.
    // Callers pass string literals, so the view never points at a temporary.
    PlayScheduledWaves(effect, { { 1, wave } });
    return LayerIgnored(effect);
}

// The ten turning counters of ids 758 to 767, one texture each.
bool CounterGlyph(CQenEffect& effect)
{
    // Holds the longest name with room to spare: for counter 10 it takes 28 bytes plus the
    // terminator, counting three bytes per Hangul syllable. A longer path would be cut off by
    // snprintf rather than run past the end. The buffer is gone once the function returns.
    char name[40];
    // Ids start at 758 but textures at 1, hence 757: id 758 gives 1 and id 767 gives 10. The row's
    // range and this offset have to change together.
    std::snprintf(name, sizeof(name), "effect\\회전카운터%d.tga", effect.m_effectId - 757);
    SpawnSpinningGlyph(effect, name, 0, 0);
    return true;
}

// Thunder ball card 1..6, each starting 4 frames after the one before.
void ThunderBallCard(CQenEffect& effect, int ball)
{
    char name[40];
    // The number is padded to four digits, so ball 1 asks for thunder_ball_0001.bmp.
    std::snprintf(name, sizeof(name), "effect\\thunder_ball_%04d.bmp", ball);
    // The stagger lies in this negative number: ball 1 gets -10, ball 2 gets -14 and ball 6 gets
    // -30, a step of 4 each time. Changing the 6 shifts the whole series, changing the 4 alters
    // its spacing.
    LaunchFlashBillboard(effect, name, -6 - 4 * ball, 3);
}

// The ranges follow one another without gap or overlap, and ids that need just a layer step name
// LayerIgnored or ProcessLayerStep directly. A row over several ids does not have to tell them
// apart: 715-716 and 747-748 treat both of their ids alike, while 713-714 and others work out a
// variant from m_effectId.
constexpr SRecipeRow kRows700To799[] = {
    { 700, 700,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\구체12.bmp", 12);
            LaunchGlowBillboard(e, "effect\\구체3.bmp", 13);
            LaunchGlowBillboard(e, "effect\\구체14.bmp", 11);
            LaunchGlowBillboard(e, "effect\\구체15.bmp", 10);
            return true;
        } },
    { 701, 701,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\glow11.bmp", 15);
            return true;
        } },
    { 702, 702,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\glow12b .bmp", 14);
            return true;
        } },
    { 703, 703,
        [](CQenEffect& e) {
            SpawnRisingBeams(e, "effect\\alpha_upper.tga", 0);
            LaunchFloatingMotes(e, 4);
            return true;
        } },
    { 704, 706, LayerIgnored },
    { 707, 707,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 37);
            return true;
        } },
    { 708, 708,
        [](CQenEffect& e) {
            // Unlike the rows built on FollowWithWaveOnFrameOne, this one does not call Follow,
            // and its wave is due on frame 0.
            PlayScheduledWaves(e, { { 0, "effect\\wizard_stormgust.wav" } });
            return LayerIgnored(e);
        } },
    { 709, 709, LayerIgnored },
    { 710, 710,
        [](CQenEffect& e) {
            // One texture is launched twice, with 16 and with 17, over a different one with 18. Id
            // 712 has the same build with glow03.bmp and mote variant 7, so a change to the
            // arrangement usually concerns both rows.
            LaunchGlowBillboard(e, "effect\\b.bmp", 18);
            LaunchGlowBillboard(e, "effect\\glow02.bmp", 16);
            LaunchGlowBillboard(e, "effect\\glow02.bmp", 17);
            LaunchFloatingMotes(e, 5);
            return true;
        } },
    { 711, 711,
        [](CQenEffect& e) {
            SpawnWaterfall(e, 0, 10, 10);
            Repeat(2, [&] { LaunchFloatingMotes(e, 6); });
            return true;
        } },
    { 712, 712,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\b.bmp", 18);
            LaunchGlowBillboard(e, "effect\\glow03.bmp", 16);
            LaunchGlowBillboard(e, "effect\\glow03.bmp", 17);
            LaunchFloatingMotes(e, 7);
            return true;
        } },
    { 713, 714,
        [](CQenEffect& e) {
            // Id 713 gives 0 and id 714 gives 1.
            SpawnWhiteLightBurst(e, e.m_effectId - 713);
            return true;
        } },
    { 715, 716,
        [](CQenEffect& e) {
            SpawnLayeredVeil(e, "effect\\ring_blue.tga", 10);
            SpawnLayeredVeil(e, "effect\\ring_blue.tga", 11);
            return true;
        } },
    { 717, 717, ProcessLayerStep },
    { 718, 718,
        [](CQenEffect& e) {
            ProcessRedRing(e, 1);
            // Three bursts are requested per call of the row, after a single red ring step.
            Repeat(3, [&] { SpawnRingBurst(e, "effect\\ring_white.tga", 11); });
            return true;
        } },
    { 719, 719,
        [](CQenEffect& e) {
            LaunchCloudBurst(e, "effect\\cloud11.tga", 12);
            return true;
        } },
    { 720, 720,
        [](CQenEffect& e) {
            // Id 733 is the same blink with the colour 155, 155, 255; the final 1 is common to
            // both.
            SonicWaveBlink(e, { 205, 205, 0 }, 1);
            return true;
        } },
    { 721, 721, LayerIgnored },
    { 722, 722,
        [](CQenEffect& e) {
            // The variant numbers of ProcessDetecting do not follow the ids: 7 here, 8 for id 724,
            // 2 for 725, 3 for 778, 4 for 780 and 5 for 786. Look through all of these rows before
            // giving out a new one.
            ProcessDetecting(e, 7);
            return LayerIgnored(e);
        } },
    { 723, 723,
        [](CQenEffect& e) {
            Follow(e);
            PlayScheduledWaves(e, { { 0, "hundred.wav" } });
            SpawnMonsterSkillSprite(e, 12);
            return true;
        } },
    { 724, 724,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 1, "effect\\wl_siennaexecrate.wav");
            ProcessDetecting(e, 8);
            return true;
        } },
    { 725, 725,
        [](CQenEffect& e) {
            ProcessDetecting(e, 2);
            return true;
        } },
    { 726, 726,
        [](CQenEffect& e) {
            // The wave is held back to frame 10, while the card and the snowfall are requested
            // from the first call on.
            FollowAndWaveAt(e, 10, "effect\\t_에너지방출.wav");
            SpawnFreezeCard(e, "effect\\freeze_a.bmp");
            SpawnSnowfall(e, "", 1);
            return true;
        } },
    { 727, 727, [](CQenEffect& e) { return FollowWithWaveOnFrameOne(e, "crimson_r.wav"); } },
    { 728, 728, [](CQenEffect& e) { return FollowWithWaveOnFrameOne(e, "hell_in.wav"); } },
    { 729, 730,
        [](CQenEffect& e) {
            // Id 729 gives 38 and id 730 gives 39, directly after the 37 used by id 707.
            LaunchSpriteEffect(e, std::int8_t(e.m_effectId - 691));
            return true;
        } },
    { 731, 731, LayerIgnored },
    { 732, 732,
        [](CQenEffect& e) {
            ProcessIceWall(e);
            return true;
        } },
    { 733, 733,
        [](CQenEffect& e) {
            SonicWaveBlink(e, { 155, 155, 255 }, 1);
            return true;
        } },
    { 734, 734, [](CQenEffect& e) { return FollowWithWaveOnFrameOne(e, "chainlight.wav"); } },
    { 735, 738,
        [](CQenEffect& e) {
            // Ids 735 to 738 become orb variants 10 to 13.
            SpawnElementOrbs(e, std::uint8_t(e.m_effectId - 725));
            return true;
        } },
    { 739, 739,
        [](CQenEffect& e) {
            // Ids 739 to 743 take entries 53, 52, 51, 54 and 50. No single offset yields that
            // order, which is why they stand as five rows instead of one range.
            LaunchSpriteEffect(e, 53);
            return true;
        } },
    { 740, 740,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 52);
            return true;
        } },
    { 741, 741,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 51);
            return true;
        } },
    { 742, 742,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 54);
            return true;
        } },
    { 743, 743,
        [](CQenEffect& e) {
            LaunchSpriteEffect(e, 50);
            return true;
        } },
    { 744, 744,
        [](CQenEffect& e) {
            ProcessCloakingDim(e);
            return true;
        } },
    { 745, 745, [](CQenEffect& e) { return FollowWithWaveOnFrameOne(e, "aimed.wav"); } },
    { 746, 746, [](CQenEffect& e) { return FollowWithWaveOnFrameOne(e, "arrowstorm.wav"); } },
    { 747, 748, [](CQenEffect& e) { return FollowWithWaveOnFrameOne(e, "lauagnus.wav"); } },
    { 749, 749,
        [](CQenEffect& e) {
            // The same as FollowWithWaveOnFrameOne without a sound: the effect follows on each
            // call and then runs its layer step.
            Follow(e);
            return LayerIgnored(e);
        } },
    { 750, 750,
        [](CQenEffect& e) {
            // Designated initializers have to keep the order in which the fields are declared, and
            // fields left out take their defaults. The flash comes first because the next line
            // returns, handing on the result of ProcessConcentration.
            FlashMaster(e, 10, 40, { .color = { 155, 155, 255 }, .colorOnAllFrames = true });
            return ProcessConcentration(e);
        } },
    { 751, 751,
        [](CQenEffect& e) {
            ProcessFireBallVolley(e);
            return true;
        } },
    { 752, 752,
        [](CQenEffect& e) {
            SpawnPaleAfterimages(e);
            return true;
        } },
    { 753, 753,
        [](CQenEffect& e) {
            PlayScheduledWaves(e, { { 1, "effect\\샤프슈팅.wav" } });
            SpawnRisingMotes(e, "effect\\white02.bmp", 1);
            // Id 796 launches a vortex with this same texture but passes 10 instead of 8.
            LaunchStormVortex(e, "effect\\storm2.tga", 8);
            return true;
        } },
    { 754, 754,
        [](CQenEffect& e) {
            LaunchPulseRings(e);
            // The result of the ring launch is what the row returns, so it has to come last; a
            // step placed after it would never run.
            return LaunchIceWallRings(e, "effect\\alpha_down.tga", 0);
        } },
    { 755, 755,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\마법진1-3.bmp", 19);
            return true;
        } },
    { 756, 756, ProcessTintedAuraYellow },
    { 757, 757,
        [](CQenEffect& e) {
            SpawnRepeatingRings(e, "effect\\emp shock.tga", 0);
            return true;
        } },
    { 758, 767, CounterGlyph },
    { 768, 768,
        [](CQenEffect& e) {
            // Passes frames 0 and 30 to the flash and switches on pulseCopy, an option that ids
            // 777, 779 and 791 also use with other colours and frames.
            FlashMaster(e, 0, 30, { .color = { 255, 0, 255 }, .pulseCopy = true });
            return true;
        } },
    { 769, 769,
        [](CQenEffect& e) {
            FallingKickWaves(e);
            return true;
        } },
    { 770, 770,
        [](CQenEffect& e) {
            // One wave is played four times, ten frames apart, on frames 1, 11, 21 and 31. This
            // takes FollowAndWaveOn, which accepts a list of frames, where FollowAndWaveAt takes
            // one.
            FollowAndWaveOn(e, { 1, 11, 21, 31 }, "effect\\복호격.wav");
            // Eight icons are launched with the same 5.0f and 0 that id 627 uses for its four. The
            // launch stands outside any frame test, so the helper is called eight times per call
            // of the row.
            for (const std::string_view icon :
                { "유저인터페이스\\item\\루드라의활.bmp", "유저인터페이스\\item\\아트로스의흉기.bmp",
                    "유저인터페이스\\item\\모닝스타.bmp", "유저인터페이스\\item\\바스타드소드.bmp",
                    "유저인터페이스\\item\\글레이브.bmp", "유저인터페이스\\item\\블레이드휩.bmp",
                    "유저인터페이스\\item\\드래곤슬레이어.bmp", "유저인터페이스\\item\\배틀액스.bmp" }) {
                LaunchFlyingIcons(e, icon, 5.0f, 0);
            }
            return true;
        } },
    { 771, 771,
        [](CQenEffect& e) {
            // Both waves start on the same frame and are heard together. A single test covers
            // them, so they cannot drift apart when the frame is changed.
            if (e.m_frameCount == 1) {
                PlayWaveAtListener(e, "effect\\assasin_enchantpoison.wav");
                PlayWaveAtListener(e, "effect\\EF_PoisonAttack.wav");
            }
            return true;
        } },
    { 772, 772,
        [](CQenEffect& e) {
            ProcessPoisonAttack(e, 1);
            return true;
        } },
    { 773, 773,
        [](CQenEffect& e) {
            LaunchTurningRings(e, "effect\\ring_purple.tga", 1);
            return true;
        } },
    { 774, 774,
        [](CQenEffect& e) {
            ThrowSpinningObject(e, "유저인터페이스\\item\\배틀액스.bmp");
            return true;
        } },
    { 775, 775,
        [](CQenEffect& e) {
            // The helper gets a condition instead of a fixed value, so the master's action is
            // looked up whenever the condition is evaluated. It holds for actions 0 and 2 and
            // fails for all others.
            BeginSpellSpin(e, [](const CQenEffect& effect) {
                // One lookup serves both comparisons, so they judge the same action.
                const int action = MasterAction(effect);
                return action == 0 || action == 2;
            });
            return true;
        } },
    { 776, 776,
        [](CQenEffect& e) {
            // This sound on frame 45 is all the row does. Id 637 plays the same wave on frame 10
            // alongside a sprite.
            if (e.m_frameCount == 45) {
                PlayWaveAtListener(e, "effect\\데스페라도.wav");
            }
            return true;
        } },
    { 777, 777,
        [](CQenEffect& e) {
            FlashMaster(e, 0, 60, { .color = { 155, 155, 255 }, .pulseCopy = true });
            // Id 779 matches this row in flash, colour and frames; the 3 it passes here in place
            // of 2 is the whole difference.
            SpawnSoulChangeSparks(e, 2);
            return true;
        } },
    { 778, 778,
        [](CQenEffect& e) {
            ProcessDetecting(e, 3);
            return true;
        } },
    { 779, 779,
        [](CQenEffect& e) {
            FlashMaster(e, 0, 60, { .color = { 155, 155, 255 }, .pulseCopy = true });
            SpawnSoulChangeSparks(e, 3);
            return true;
        } },
    { 780, 780,
        [](CQenEffect& e) {
            ProcessDetecting(e, 4);
            return true;
        } },
    { 781, 781,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 5, "effect\\MAGNETICFIELD.wav");
            // The two launches differ in the last argument alone, 0 and 180. Id 794 also asks for
            // a pair, but through SpawnElectricRings with 0 and 1, so the numbers cannot be
            // carried over.
            LaunchElectricRingsEarly(e, 0, 0);
            LaunchElectricRingsEarly(e, 0, 180);
            return true;
        } },
    { 782, 782,
        [](CQenEffect& e) {
            LaunchPowerSwordGuard(e, "effect\\성체강복.tga");
            FlashMaster(e, 10, 30, { .color = { 250, 250, 0 } });
            return true;
        } },
    { 783, 783,
        [](CQenEffect& e) {
            SpawnTwirlCone(e, "effect\\slash01.tga", 8);
            return true;
        } },
    { 784, 784,
        [](CQenEffect& e) {
            SpawnTwirlCone(e, "effect\\썬더스톰파티클.tga", 8);
            return true;
        } },
    { 785, 785,
        [](CQenEffect& e) {
            // The last number selects the form of the motes along with the picture: 1 for id 753,
            // 2 here and 3 for id 793.
            SpawnRisingMotes(e, "유저인터페이스\\item\\스패너.bmp", 2);
            return true;
        } },
    { 786, 786,
        [](CQenEffect& e) {
            FlashMaster(e, 10, 90, { .color = { 250, 250, 250 } });
            ProcessDetecting(e, 5);
            LaunchGlowBillboard(e, "effect\\target3.bmp", 21);
            return true;
        } },
    { 787, 787,
        [](CQenEffect& e) {
            LaunchRedTorchTowardTarget(e, 0);
            return true;
        } },
    { 788, 788,
        [](CQenEffect& e) {
            // Ids 788, 789 and 790 share the number 22 and differ in the picture, so a change to
            // how 22 behaves reaches all three.
            LaunchGlowBillboard(e, "effect\\베놈_상태.bmp", 22);
            return true;
        } },
    { 789, 789,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\빙결_상태.bmp", 22);
            return true;
        } },
    { 790, 790,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\발화_상태.bmp", 22);
            return true;
        } },
    { 791, 791,
        [](CQenEffect& e) {
            // The wave comes on frame 0, six frames ahead of the first frame given to the flash.
            // The snow below depends on neither and is requested three times per call.
            if (e.m_frameCount == 0) {
                PlayWaveAtListener(e, "ice_titan_attack.wav");
            }
            FlashMaster(e, 6, 40, { .color = { 0, 0, 255 }, .pulseCopy = true });
            Repeat(3, [&] { SpawnSnowDrift(e, 0); });
            return true;
        } },
    { 792, 792,
        [](CQenEffect& e) {
            ProcessIllusionClones(e);
            return true;
        } },
    { 793, 793,
        [](CQenEffect& e) {
            SpawnRisingMotes(e, "effect\\white02.bmp", 3);
            return true;
        } },
    { 794, 794,
        [](CQenEffect& e) {
            if (e.m_frameCount == 0) {
                PlayWaveAtListener(e, "effect\\INFRAREDSCAN.wav");
            }
            SpawnElectricRings(e, 0, 0);
            SpawnElectricRings(e, 0, 1);
            return true;
        } },
    { 795, 795, ProcessFirePillarBlast },
    { 796, 796,
        [](CQenEffect& e) {
            LaunchStormVortex(e, "effect\\storm2.tga", 10);
            SpawnSingleMote(e, "effect\\white01.bmp", 0);
            return true;
        } },
    { 797, 797,
        [](CQenEffect& e) {
            if (e.m_frameCount == 0) {
                PlayWaveAtListener(e, "effect\\wl_siennaexecrate.wav");
            }
            LaunchSpriteEffect(e, 60);
            return true;
        } },
    { 798, 798,
        [](CQenEffect& e) {
            // Sixteen requests go out on each call of the row, as there is no frame test around
            // them.
            Repeat(16, [&] { LaunchWhiteShards(e, 2); });
            return true;
        } },
    { 799, 799,
        [](CQenEffect& e) {
            // Sound and flash share their starting frame, 6; moving one means moving the other.
            if (e.m_frameCount == 6) {
                PlayWaveAtListener(e, "effect\\wl_stasis.wav");
            }
            FlashMaster(e, 6, 40, { .color = { 0, 0, 255 } });
            // Runs from 1 to 6 inclusive to match the texture numbers; starting at 0 would ask for
            // thunder_ball_0000.bmp. All six cards are handed over on each call, so their
            // staggered start rests entirely on the offset that ThunderBallCard works out, not on
            // this loop.
            for (int ball = 1; ball <= 6; ++ball) {
                ThunderBallCard(e, ball);
            }
            return true;
        } },
};

} // namespace

void AddRecipeRows700To799(CRecipeTable& table)
{
    // Passes the whole array at once, so a new row needs no change here. Being constexpr at
    // namespace scope, the rows are constant and exist for the whole run.
    table.Add(kRows700To799);
}
