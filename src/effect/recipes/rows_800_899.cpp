/*
 * Maps scripted effect ids 800 to 899 to the steps that draw and sound them. Each row holds a
 * first id, a last id and a handler; the handler reads the id and frame count from the effect it
 * is given and calls the recipe helpers with the textures, variants and counts for that look.
 * Handlers are called again as the frame count moves on, so one-time actions are tied to a frame
 * number. The functions above the table serve rows that share a step or need a calculation, and
 * the function at the end passes the table on for registration.
 */
#include "actor/pc.h"
#include "effect/effectrandom.h"
#include "effect/recipes/actorcopies.h"
#include "effect/recipes/billboards.h"
#include "effect/recipes/bubblerings.h"
#include "effect/recipes/cardletters.h"
#include "effect/recipes/columnsorbs.h"
#include "effect/recipes/discswirls.h"
#include "effect/recipes/electricarcs.h"
#include "effect/recipes/flarestreaks.h"
#include "effect/recipes/glowdecals.h"
#include "effect/recipes/groundfigures.h"
#include "effect/recipes/group3steps.h"
#include "effect/recipes/lightrays.h"
#include "effect/recipes/lightsmotes.h"
#include "effect/recipes/linkbeams.h"
#include "effect/recipes/portalclouds.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/ringbands.h"
#include "effect/recipes/ringcolumns.h"
#include "effect/recipes/ringconelayers.h"
#include "effect/recipes/risingstreaks.h"
#include "effect/recipes/routinesupport.h"
#include "effect/recipes/sparklescloaking.h"
#include "effect/recipes/spikes.h"
#include "effect/recipes/spritefigures.h"
#include "effect/recipes/streaksrays.h"
#include "effect/recipes/thrownobjects.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/recipetable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace {

using namespace recipe;

// Freeze shards and summoned monsters with variants rising from 2 to 8 over the ids of each.
bool FreezeShards(CQenEffect& effect)
{
    // The position in this list gives the variant, not the id itself: 861 is at index 0 and gets
    // 2, 867 is at index 2 and gets 4, 877 is at index 6 and gets 8. The order therefore matters,
    // and the uneven gaps between the ids rule out a plain subtraction.
    constexpr int kIds[] = { 861, 865, 867, 871, 873, 875, 877 };
    // An id that is not in the list leaves the search at the end, which would give 7 + 2 = 9. A
    // table row that names this handler needs its id listed here as well.
    const auto* at = std::find(std::begin(kIds), std::end(kIds), effect.m_effectId);
    SpawnFreezeShards(effect, "effect\\freeze_a.bmp", int(at - std::begin(kIds)) + 2);
    return true;
}

// Halves the distance from 862 to get the variant: 866 gives 2, 872 gives 5 and 878 gives 8. The
// division drops the remainder, so an odd id such as 867 would repeat the 2 of 866; the table
// routes just the even ids from 866 to 878 here. Id 853 asks for variant 0 directly, and the 900
// rows carry on from 9.
bool SummonedMonsters(CQenEffect& effect)
{
    SpawnSummonedMonsters(effect, (effect.m_effectId - 862) / 2);
    return true;
}

// Icon cards i = 0..last, launched on frames 30i + 1.
void IconCards(CQenEffect& effect, int last, std::int16_t iconMode)
{
    // The bound is inclusive, so last is one less than the number of cards: 9 gives ten cards on
    // frames 1, 31 and so on up to 271, and 4 gives five, ending at 121. A negative value gives
    // none.
    for (int i = 0; i <= last; ++i) {
        // The whole set is passed on at every call, and the start frame is what tells one card
        // from the next. It has to fit 16 bits, which holds up to i = 1092, where it reaches
        // 32761.
        SpawnIconCard(effect, "", std::int16_t(30 * i + 1), iconMode);
    }
}

// From frame 61 on, a poisoned player character (health bit 0x1) is locked in a violet tint.
void TintPoisonedPlayer(CQenEffect& effect)
{
    // The cast gives null both when there is no master and when the master is another kind of
    // actor, so the health test is reached for player characters alone.
    auto* pc = dynamic_cast<CPc*>(effect.Master());
    if (pc && (pc->m_healthState & 0x1) != 0) {
        // Both are set again on each call while the health bit holds. A call made after the bit
        // has cleared touches neither the lock nor the colour.
        pc->m_tintLocked = 1;
        pc->SetColor(-1, 255, 128, 255);
    }
}

// A directed beam with its two note sprites.
void BeamWithNotes(CQenEffect& effect, int variant)
{
    // The same variant goes to the beam and to both notes, which keeps the three matched: id 854
    // uses 0 and id 858 uses 1. Id 863 calls the beam alone with 2.
    SpawnDirectedBeam(effect, variant, "effect\\line3.tga");
    LaunchSoundNotes(effect, "effect\\melody_a.bmp", variant);
    LaunchSoundNotes(effect, "effect\\melody_b.bmp", variant);
}

// The whirl's turn of a frame: 954 degrees over frames 0 to 45, none after.
float TurnAroundDegrees(int frame)
{
    // A stretch of frames that turns at one rate. The last frame is inclusive, and a stretch
    // starts right after the end of the one before it, the first at frame 0.
    struct SSpan {
        int last;
        float degrees;
    };
    // The spans must rise by last frame, because the search takes the first that fits. The rate
    // climbs from 12 to 48 and falls back in mirror order, and the frames covered are 8, 8, 5, 5,
    // 7, 5 and 8, so the sum is 96 + 144 + 120 + 240 + 168 + 90 + 96 = 954. Changing a bound or a
    // rate changes that total and with it the final facing, which is now two full turns and 234
    // degrees on.
    constexpr SSpan kSpans[] = { { 7, 12 }, { 15, 18 }, { 20, 24 }, { 25, 48 }, { 32, 24 }, { 37, 18 }, { 45, 12 } };
    for (const SSpan& span : kSpans) {
        // Frame 20 is past 7 and 15 but not past 20, so it gets 24; frame 21 falls to the next
        // span and gets 48.
        if (frame <= span.last) {
            return span.degrees;
        }
    }
    // Reached from frame 46 on, so a caller can keep asking every frame without adding to the
    // total.
    return 0;
}

// Both ends of a range belong to the row, and the rows rise without gap or overlap, so each id
// from 800 to 899 has exactly one; 837 and 855 hold their place with Nothing. Keep this when
// splitting or joining rows, above all where a handler subtracts a base from the id. The lambdas
// capture nothing, so anything that must last from one frame to the next has to live outside them.
constexpr SRecipeRow kRows800To899[] = {
    { 800, 800,
        [](CQenEffect& e) {
            Repeat(3, [&] { SpawnRingBurst(e, "effect\\ring_red.tga", 3); });
            return true;
        } },
    { 801, 801,
        [](CQenEffect& e) {
            ProcessIceBolt(e, 3);
            return true;
        } },
    { 802, 802,
        [](CQenEffect& e) {
            // The equality test ties the sound to a single frame, while the two veil calls stand
            // outside it and run on every call.
            if (e.m_frameCount == 6) {
                PlayWaveAtListener(e, "effect\\wl_whiteimprison.wav");
            }
            SpawnLayeredVeil(e, "effect\\alpha_down.tga", 20);
            SpawnLayeredVeil(e, "effect\\alpha_down.tga", 21);
            return true;
        } },
    { 803, 803,
        [](CQenEffect& e) {
            IconCards(e, 9, 0);
            return true;
        } },
    { 804, 804,
        [](CQenEffect& e) {
            TetraVortexShakes(e);
            return true;
        } },
    { 805, 805,
        [](CQenEffect& e) {
            if (e.m_frameCount == 0) {
                PlayWaveAtListener(e, "effect\\EF_BeginSpell.wav");
            }
            // Marks two frames out of every five: 0 and 1, then 5 and 6, then 10 and 11.
            if (e.m_frameCount % 5 < 2) {
                MarkMaster(e, 0x1);
            }
            // Separate statements fix the order of the three draws as blue, green, red. Drawn
            // inside the call to TintMaster, they could come in any order, since C++ does not fix
            // the order in which arguments are evaluated, and the same random sequence could then
            // give different colours.
            const int blue = EffectRand(256);
            const int green = EffectRand(256);
            const int red = EffectRand(256);
            TintMaster(e, red, green, blue);
            SpawnPulseRings(e, 25, "effect\\ring_white.tga", 0);
            SpawnPulseRings(e, 45, "effect\\ring_white.tga", 0);
            return true;
        } },
    { 806, 806,
        [](CQenEffect& e) {
            LaunchRocketPunch(e);
            return true;
        } },
    { 807, 807,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\EF_Bash.wav");
            PlayScheduledWaves(e, { { 35, "effect\\rog_intimidate.wav" } });
            Repeat(20, [&] { LaunchWhiteShards(e, 3); });
            return true;
        } },
    { 808, 808,
        [](CQenEffect& e) {
            IconCards(e, 4, 2);
            return true;
        } },
    { 809, 809,
        [](CQenEffect& e) {
            ProcessCloaking(e);
            return true;
        } },
    { 810, 810,
        [](CQenEffect& e) {
            PlayScheduledWaves(e, { { 25, "effect\\triangle.wav" } });
            Repeat(10, [&] { LaunchWhiteShards(e, 4); });
            return true;
        } },
    { 811, 811,
        [](CQenEffect& e) {
            SpawnFrostPillar(e, "effect\\freezing_stick.bmp", 0);
            return true;
        } },
    { 812, 812,
        [](CQenEffect& e) {
            // Options left out of the braces keep their defaults, and the named ones must follow
            // the order in which their struct declares them.
            FlashMaster(e, 6, 60, { .color = { 0, 0, 0 }, .bodyBit = false });
            // The tint starts on the frame after the 60 given to the flash. It also runs later
            // within the frame, so what it sets comes after whatever the flash step did.
            if (e.m_frameCount >= 61) {
                TintPoisonedPlayer(e);
            }
            ProcessDetecting(e, 6);
            return true;
        } },
    { 813, 818,
        [](CQenEffect& e) {
            // Ids 813 to 818 become variants 0 to 5. Id 864 uses variant 6 of the same helper.
            SpawnRisingSparkles(e, e.m_effectId - 813);
            // Passes on the result of this call, where the neighbouring rows return a fixed true.
            return LayerIgnored(e);
        } },
    { 819, 819,
        [](CQenEffect& e) {
            LaunchCloudLink(e, 2);
            return true;
        } },
    { 820, 820,
        [](CQenEffect& e) {
            // One call covers all four frames, 1, 11, 21 and 31. Id 869 uses the same frames and
            // sound.
            FollowAndWaveOn(e, { 1, 11, 21, 31 }, "effect\\복호격.wav");
            // Pairs an icon with its speed. The view does not own its text; that holds up here
            // because the names are string literals, which last for the whole run.
            struct SIcon {
                std::string_view name;
                float speed;
            };
            // Seven icons go out at speed 5 and one, the seventh in the list, at 4; that
            // difference is why the speed sits beside the name.
            for (const SIcon& icon : { SIcon { "유저인터페이스\\item\\갈색반지.bmp", 5.0f },
                     SIcon { "유저인터페이스\\item\\금반지.bmp", 5.0f },
                     SIcon { "유저인터페이스\\item\\금방울.bmp", 5.0f },
                     SIcon { "유저인터페이스\\item\\꽃반지.bmp", 5.0f },
                     SIcon { "유저인터페이스\\item\\낡은펜던트.bmp", 5.0f },
                     SIcon { "유저인터페이스\\item\\눈구슬반지.bmp", 5.0f },
                     SIcon { "유저인터페이스\\item\\상자.bmp", 4.0f },
                     SIcon { "유저인터페이스\\item\\수제초콜렛.bmp", 5.0f } }) {
                LaunchFlyingIcons(e, icon.name, icon.speed, 1);
            }
            return true;
        } },
    { 821, 821,
        [](CQenEffect& e) {
            SpawnWaterColumn(e, 0);
            return true;
        } },
    { 822, 822,
        [](CQenEffect& e) {
            SpawnVariantSwirl(e, "effect\\twirl.bmp", 4);
            SpawnRepeatingShockRings(e, 0);
            return true;
        } },
    { 823, 823,
        [](CQenEffect& e) {
            MarkMaster(e, 0x100000);
            return true;
        } },
    { 824, 824,
        [](CQenEffect& e) {
            ProcessHallucinationClone(e);
            return true;
        } },
    { 825, 825,
        [](CQenEffect& e) {
            if (e.m_frameCount == 1) {
                PlayWaveAtListener(e, "effect\\dimension.wav");
            }
            LaunchCloudBurst(e, "effect\\cloud11.tga", 13);
            SpawnVariantSwirl(e, "effect\\구체15.bmp", 4);
            SpawnRepeatingShockRings(e, 0);
            return true;
        } },
    { 826, 826,
        [](CQenEffect& e) {
            LaunchBlackSpellRings(e, 2);
            return true;
        } },
    { 827, 827,
        [](CQenEffect& e) {
            SpawnTextureColumn(e, "", 0, 0);
            SpawnRepeatingShockRings(e, 1);
            return true;
        } },
    { 828, 828,
        [](CQenEffect& e) {
            SpawnVariantSwirl(e, "effect\\bbbb.bmp", 4);
            SpawnRepeatingShockRings(e, 2);
            return true;
        } },
    { 829, 829,
        [](CQenEffect& e) {
            // The three columns differ only in their last argument, which steps by 120 and so
            // divides 360 evenly. Four columns would need steps of 90.
            SpawnTextureColumn(e, "", 1, 0);
            SpawnTextureColumn(e, "", 1, 120);
            SpawnTextureColumn(e, "", 1, 240);
            SpawnRepeatingShockRings(e, 2);
            return true;
        } },
    { 830, 830,
        [](CQenEffect& e) {
            if (e.m_frameCount == 1) {
                PlayWaveAtListener(e, "effect\\EF_BeginSpell.wav");
            }
            SpawnWaterTopRings(e, 45, "", 1);
            SpawnWaterTopRings(e, 25, "", 0);
            return true;
        } },
    { 831, 831,
        [](CQenEffect& e) {
            SpawnSpellRings(e, 45, "", 0);
            SpawnCircleFlash(e, "effect\\cir0002.bmp", 3);
            return true;
        } },
    { 832, 832,
        [](CQenEffect& e) {
            BubbleFlash(e, { 5, 5, 255 });
            SpawnBubbleArcs(e, "effect\\ring_white.tga", 0);
            return true;
        } },
    { 833, 833,
        [](CQenEffect& e) {
            SpawnThunderOrbs(e, 3);
            return true;
        } },
    { 834, 834,
        [](CQenEffect& e) {
            LaunchGreenMagicSquare(e, 0);
            LaunchGreenMagicSquare(e, 45);
            return true;
        } },
    { 835, 835,
        [](CQenEffect& e) {
            StreakBurstWithGlow(e, {});
            return true;
        } },
    { 836, 836,
        [](CQenEffect& e) {
            Repeat(4, [&] {
                SpawnImpactStreaks(e, 10, "effect\\throw.bmp");
                SpawnImpactStreaks(e, 11, "effect\\throw.bmp");
            });
            return true;
        } },
    { 837, 837, Nothing },
    { 838, 838,
        [](CQenEffect& e) {
            SpawnTextureColumn(e, "", 2, 0);
            return true;
        } },
    { 839, 839,
        [](CQenEffect& e) {
            SpawnTwinTextureColumn(e, "effect\\W_Comp_00.tga", "effect\\W_Comp_24.tga", 0);
            return true;
        } },
    { 840, 845,
        [](CQenEffect& e) {
            // Ids 840 to 845 become variants 3 to 8, for example 840 - 837 = 3. The narrowing cast
            // loses nothing, as the values stay far below 127.
            SpawnSpellRings(e, 45, "", std::int8_t(e.m_effectId - 837));
            return true;
        } },
    { 846, 846,
        [](CQenEffect& e) {
            Repeat(40, [&] { SpawnWeatherParticles(e, 0, 0); });
            return true;
        } },
    { 847, 847,
        [](CQenEffect& e) {
            FlashMaster(e, 4, 90, { .color = { 255, 89, 182 } });
            SpawnFallingSparkles(e, 1);
            return true;
        } },
    { 848, 848,
        [](CQenEffect& e) {
            FlashMaster(e, 4, 90, { .color = { 182, 89, 255 } });
            SpawnFallingSparkles(e, 2);
            return true;
        } },
    { 849, 849,
        [](CQenEffect& e) {
            SpawnStrikeLight(e, "effect\\whitelight.tga", 0);
            return true;
        } },
    { 850, 850,
        [](CQenEffect& e) {
            LaunchLightRays(e, "effect\\whitelight.tga", 2);
            return true;
        } },
    { 851, 851,
        [](CQenEffect& e) {
            SpawnMavkaSprites(e, 0);
            return true;
        } },
    { 852, 852,
        [](CQenEffect& e) {
            SpawnMavkaSprites(e, 2);
            return true;
        } },
    { 853, 853,
        [](CQenEffect& e) {
            SpawnSummonedMonsters(e, 0);
            return true;
        } },
    { 854, 854,
        [](CQenEffect& e) {
            BeamWithNotes(e, 0);
            return true;
        } },
    { 855, 855, Nothing },
    { 856, 856,
        [](CQenEffect& e) {
            SpawnNoteSwirl(e, "effect\\melody_a.bmp", 0);
            return true;
        } },
    { 857, 857,
        [](CQenEffect& e) {
            SpawnDebrisSwirl(e, "effect\\번개1.bmp", 0);
            return true;
        } },
    { 858, 858,
        [](CQenEffect& e) {
            BeamWithNotes(e, 1);
            return true;
        } },
    { 859, 859,
        [](CQenEffect& e) {
            SpawnSpinningGlyph(e, "effect\\priest_spell.bmp", 1, 0);
            return true;
        } },
    { 860, 860,
        [](CQenEffect& e) {
            SpawnNoteSwirl(e, "effect\\melody_a.bmp", 1);
            return true;
        } },
    { 861, 861, FreezeShards },
    { 862, 862,
        [](CQenEffect& e) {
            SpawnSpinningGlyph(e, "effect\\priest_spell.bmp", 2, 0);
            return true;
        } },
    { 863, 863,
        [](CQenEffect& e) {
            SpawnDirectedBeam(e, 2, "effect\\line3.tga");
            return true;
        } },
    { 864, 864,
        [](CQenEffect& e) {
            // Repeats the flash and falling sparkles of id 848 and adds rising sparkles, so a
            // change to the look of one may be wanted in the other.
            FlashMaster(e, 4, 90, { .color = { 182, 89, 255 } });
            SpawnFallingSparkles(e, 2);
            SpawnRisingSparkles(e, 6);
            return true;
        } },
    { 865, 865, FreezeShards },
    { 866, 866, SummonedMonsters },
    { 867, 867, FreezeShards },
    { 868, 868, SummonedMonsters },
    { 869, 869,
        [](CQenEffect& e) {
            FollowAndWaveOn(e, { 1, 11, 21, 31 }, "effect\\복호격.wav");
            Repeat(2, [&] {
                LaunchFlyingIcons(e, "effect\\melody_a.bmp", 6.0f, 1);
                LaunchFlyingIcons(e, "effect\\melody_b.bmp", 6.0f, 1);
            });
            return true;
        } },
    { 870, 870, SummonedMonsters },
    { 871, 871, FreezeShards },
    { 872, 872, SummonedMonsters },
    { 873, 873, FreezeShards },
    { 874, 874, SummonedMonsters },
    { 875, 875, FreezeShards },
    { 876, 876, SummonedMonsters },
    { 877, 877, FreezeShards },
    { 878, 878, SummonedMonsters },
    { 879, 879,
        [](CQenEffect& e) {
            SpawnSpinningGlyph(e, "effect\\kiss2.bmp", 2, 0);
            return true;
        } },
    { 880, 880,
        [](CQenEffect& e) {
            SpawnBubbleRings(e, 45, "", 1);
            SpawnBubbleRings(e, 25, "", 1);
            return true;
        } },
    { 881, 881,
        [](CQenEffect& e) {
            LaunchRestartingHalo(e, "effect\\emp shock.tga", 2);
            LaunchRestartingHalo(e, "effect\\cir0002.bmp", 3);
            return true;
        } },
    { 882, 882,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 10, "effect\\LG_EXEEDBREAK.wav");
            Repeat(40, [&] { SpawnSphereGather(e, "effect\\alpha_center.tga", 0); });
            return true;
        } },
    { 883, 883,
        [](CQenEffect& e) {
            SpawnEpiTreeColumn(e, "effect\\ef_epitree.tga", 30);
            LaunchPulseRings(e);
            LaunchIceWallRings(e, "effect\\alpha_down.tga", 1);
            return true;
        } },
    { 884, 884,
        [](CQenEffect& e) {
            SpawnHaloRings(e, "effect\\white02.bmp");
            return true;
        } },
    { 885, 885,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 5, "effect\\mon_맹룡과강.wav");
            // The inclusive bound gives eight calls, and the index 0 to 7 is the one argument that
            // differs between them.
            for (int i = 0; i <= 7; ++i) {
                SpawnRisingHalos(e, "effect\\alpha_center.tga", i, 6);
            }
            return true;
        } },
    { 886, 886,
        [](CQenEffect& e) {
            GhostCopies(e, { 0, 0, 255 });
            LaunchTurningRings(e, "effect\\ring_blue.tga", 3);
            return true;
        } },
    { 887, 887,
        [](CQenEffect& e) {
            LaunchWhiteStreakBurst(e, 8);
            return true;
        } },
    { 888, 888,
        [](CQenEffect& e) {
            LaunchElectricRingsMid(e, 0, 0);
            LaunchElectricRingsMid(e, 0, 180);
            return true;
        } },
    { 889, 889,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 5, "effect\\mon_맹룡과강.wav");
            // Simplified effects cut the calls from 20 to 6. The setting is read again on every
            // call, so a change while the effect runs counts from the next one.
            Repeat(SimplifiedEffects() ? 6 : 20, [&] { LaunchLensFlashes(e, "effect\\alpha_center.tga", 2); });
            return true;
        } },
    { 890, 890,
        [](CQenEffect& e) {
            // Passes the step for this frame, not a running angle. The 954 degrees come out only
            // if each frame count from 0 to 45 is handled once.
            SpinActorMaster(e, TurnAroundDegrees(e.m_frameCount));
            return true;
        } },
    { 891, 891,
        [](CQenEffect& e) {
            LaunchFireballVolley(e);
            return true;
        } },
    { 892, 892,
        [](CQenEffect& e) {
            SpawnDustCloudsSmall(e);
            return true;
        } },
    { 893, 893,
        [](CQenEffect& e) {
            // Each round makes one call for either variant, so the two stay equal in number: four
            // of each per call of the handler.
            Repeat(4, [&] {
                SpawnLineStreaks(e, 0);
                SpawnLineStreaks(e, 1);
            });
            return true;
        } },
    { 894, 894,
        [](CQenEffect& e) {
            // Following starts on frame 3 alone, while the billboard call is made on every frame.
            // Id 905 is built the same way and differs in the last billboard argument, 10 in place
            // of 4.
            if (e.m_frameCount == 3) {
                Follow(e);
            }
            LaunchFlashBillboard(e, "effect\\explosive_1_128.bmp", 0, 4);
            return true;
        } },
    { 895, 895,
        [](CQenEffect& e) {
            SpawnCentreRays(e, "effect\\alpha_center.tga");
            return true;
        } },
    { 896, 896,
        [](CQenEffect& e) {
            SpawnShockRaysTall(e, "effect\\shockwave_c.bmp");
            return true;
        } },
    { 897, 897,
        [](CQenEffect& e) {
            SpawnShockRaysWide(e, "effect\\shockwave_c.bmp");
            return true;
        } },
    { 898, 898,
        [](CQenEffect& e) {
            SpawnShockRaysFlat(e, "effect\\shockwave_c.bmp");
            return true;
        } },
    { 899, 899,
        [](CQenEffect& e) {
            Repeat(6, [&] { SpawnRingBurst(e, "effect\\ring_blue.tga", 12); });
            return true;
        } },
};

} // namespace

// The one way to reach the rows from outside, as the array is local to this file. The array is
// built at compile time, so it is ready however early registration runs.
void AddRecipeRows800To899(CRecipeTable& table)
{
    table.Add(kRows800To899);
}
