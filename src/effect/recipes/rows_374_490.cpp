/*
 * Maps effect ids 374 to 490, plus 1657, to the steps that produce them, and hands that mapping to
 * a recipe table. A step receives one CQenEffect, reads its m_frameCount to decide what is due on
 * that frame, then launches sprites, cues sounds or changes the effect's master. The steps keep no
 * state of their own between runs: progress lives in the frame count, and visible results on the
 * master live in its bits, parameters, tint and pose. Small helpers above the table hold the
 * patterns that several rows share, mainly setting a master bit within a frame window and feeding
 * it a counter.
 */
#include "actor/gameactor.h"
#include "effect/effectrandom.h"
#include "effect/recipes/aimedstreaks.h"
#include "effect/recipes/animatedsprites.h"
#include "effect/recipes/cardletters.h"
#include "effect/recipes/discswirls.h"
#include "effect/recipes/electricarcs.h"
#include "effect/recipes/flarestreaks.h"
#include "effect/recipes/glowdecals.h"
#include "effect/recipes/glowplates.h"
#include "effect/recipes/groundfigures.h"
#include "effect/recipes/hitflashes.h"
#include "effect/recipes/ivytongues.h"
#include "effect/recipes/linkbeams.h"
#include "effect/recipes/masterrings.h"
#include "effect/recipes/particlesprays.h"
#include "effect/recipes/portalclouds.h"
#include "effect/recipes/projectiles.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringcolumns.h"
#include "effect/recipes/ringconelayers.h"
#include "effect/recipes/risingstreaks.h"
#include "effect/recipes/sparksfireworks.h"
#include "effect/recipes/swirldebris.h"
#include "effect/recipes/thrownobjects.h"
#include "effect/recipes/windstorms.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/recipetable.h"
#include "effect/scripted/scripteddurations.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

using namespace recipe;

// Shared by SpawnHaloSet and row 410, so a change here alters the rising halos of rows 377, 386,
// 399 and 400 as well as the facing flare.
constexpr std::string_view kAlphaCenter = "effect\\alpha_center.tga";
constexpr std::string_view kStorm = "effect\\storm2.tga";

// A tint of three random bytes, drawn blue first, then green, then red.
void RandomTint(CQenEffect& e)
{
    // The draws go into named locals because C++ does not fix the order in which call arguments
    // are evaluated. Putting EffectRand directly into the TintMaster call could swap which channel
    // gets which number of the random sequence.
    const int blue = EffectRand(255);
    const int green = EffectRand(255);
    const int red = EffectRand(255);
    TintMaster(e, red, green, blue);
}

// During frames first..last: the bit, and when this effect set it, the parameter.
void FlagWithParam(CQenEffect& e, int first, int last, std::uint32_t bit, EMasterParam param, int value)
{
    // Both ends count. A caller that passes the current frame as `last` gets a window with no end,
    // as rows 415 and 445 do. The value is worked out by the caller before this test, so it may be
    // negative outside the window without reaching the master.
    if (e.m_frameCount >= first && e.m_frameCount <= last) {
        SetMasterBitWithParam(e, bit, param, value);
    }
}

// The bit; when this effect set it and the frame is at most `upTo`, the parameter.
void FlagThenParamUpTo(CQenEffect& e, std::uint32_t bit, int upTo, EMasterParam param, int value)
{
    // The bit is requested on every run, but the parameter is written only up to `upTo`. After
    // that the row writes no further value, so the bit can stay on while the counter rests. The
    // order matters: the forced write must follow a successful SetMasterBit, or it would override
    // a bit this effect did not set.
    if (SetMasterBit(e, bit) && e.m_frameCount <= upTo) {
        ForceMasterBitAndParam(e, bit, param, value);
    }
}

void SpawnHaloSet(CQenEffect& e, int count, std::int8_t mode)
{
    // The index, 0 to count - 1, is passed on so that each halo of the set can be told apart.
    // There is no frame test here; the loop runs each time the row runs.
    for (int i = 0; i < count; ++i) {
        SpawnRisingHalos(e, kAlphaCenter, i, mode);
    }
}

void VortexWithClouds(CQenEffect& e, std::int8_t variant)
{
    // The variant reaches only the vortex. The two cloud ring calls are the same for every row
    // that comes through here, so changing them affects rows 435, 459, 460, 461, 464 and 465
    // together.
    LaunchStormVortex(e, kStorm, variant);
    LaunchCloudRings(e, 2);
    LaunchCloudRings(e, 3);
}

// On that frame: the master (an actor only) takes the action word and plays the action's
// frame range for 25 ms.
void StrikePose(CQenEffect& e, int frame, int actionWord, int actionFrame)
{
    // An exact match, not a threshold, so the pose is started on one frame and not restarted on
    // the following ones.
    if (e.m_frameCount != frame) {
        return;
    }
    // A master that is not a game actor yields null here and keeps its state; the rest of the
    // effect still runs.
    if (CGameActor* actor = AsGameActor(e.Master())) {
        // The action word is stored before the process state changes, so the actor already carries
        // the new action when SetProcessState runs.
        actor->m_actionKind = actionWord;
        actor->SetProcessState(96, actionFrame, actionFrame, 96, actionFrame, true, 25, false);
    }
}

bool FlyingKick(CQenEffect& e)
{
    FollowAndWaveAt(e, 5, "effect\\T_날라차기.wav");
    // The pose begins on the same frame as the sound cue above, so the two numbers should move
    // together.
    StrikePose(e, 5, 27, 5);
    if (e.m_frameCount == 35) {
        // Thirty frames after the kick pose began, the action goes back to 2, but only if it is
        // still the 27 that StrikePose stored. If something else gave the actor another action in
        // between, that one is left alone.
        if (CGameActor* actor = AsGameActor(e.Master()); actor && actor->m_actionKind == 27) {
            actor->m_actionKind = 2;
        }
    }
    return true;
}

bool CozyMagic(CQenEffect& e)
{
    const int frame = e.m_frameCount;
    FollowAndWaveAt(e, 5, "effect\\T_안락한마법.wav");
    // The bit is requested throughout, while the alpha is written only before frame 400. The limit
    // keeps the falling half of the ramp from going below 1.
    if (SetMasterBit(e, 0x800) && frame < 400) {
        // A ramp up and down that peaks at 200: frame 50 gives 50, frame 199 gives 199, frame 200
        // gives 200, frame 350 gives 50 and frame 399 gives 1. Both halves agree at the turn, so
        // there is no jump.
        ForceMasterBitAndParam(e, 0x800, EMasterParam::CopyAlpha, frame < 200 ? frame : 400 - frame);
    }
    // The two calls differ only in the last argument, giving two ring sets from one texture.
    LaunchSpiralRingSet(e, "effect\\ring_blue.tga", 4, 0);
    LaunchSpiralRingSet(e, "effect\\ring_blue.tga", 4, 1);
    return true;
}

// Each row holds the first id, the last id and the step. A row that spans several ids runs one
// step for all of them, and the step must read m_effectId if they are to differ, as 475 to 484 do.
// Ids 374 to 490 are each covered once, in rising order; 1657 stands at the end, outside that run.
constexpr SRecipeRow kRows374To490[] = {
    { 374, 374,
        [](CQenEffect& e) {
            // Two veils from the same texture, told apart by the index 0 or 1.
            SpawnLayeredVeil(e, "effect\\alpha_down.tga", 0);
            SpawnLayeredVeil(e, "effect\\alpha_down.tga", 1);
            return true;
        } },
    { 375, 375, [](CQenEffect& e) { SetMasterBit(e, 0x8); return true; } },
    { 376, 376,
        [](CQenEffect& e) {
            LaunchWhiteStreakBurst(e, 2);
            FlagAndTint(e, 10, 20, 0x8, 255, 120, 50);
            return true;
        } },
    { 377, 377,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 5, "effect\\mon_맹룡과강.wav");
            SpawnHaloSet(e, 8, 2);
            // The bit is requested only from frame 5, where the sound is cued, to frame 35; the
            // halos are not tied to this window.
            if (e.m_frameCount >= 5 && e.m_frameCount <= 35) {
                SetMasterBit(e, 0x1);
            }
            return true;
        } },
    { 378, 378,
        [](CQenEffect& e) {
            LaunchParticleSwirlToTarget(e);
            FlagAndTint(e, 55, 65, 0x1, 100, 100, 255);
            return true;
        } },
    { 379, 379,
        [](CQenEffect& e) {
            // The limit protects the subtraction below: red and green go from 205 on frame 0 to 5
            // on frame 200, and would turn negative from frame 206. Blue stays at 255, so the
            // master shifts from pale to deep blue.
            if (e.m_frameCount <= 200) {
                TintMaster(e, 205 - e.m_frameCount, 205 - e.m_frameCount, 255);
            }
            return true;
        } },
    { 380, 380,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 25, "effect\\매직 크래쉬.wav");
            // A single shake, on the first frame of the flicker window below.
            if (e.m_frameCount == 30) {
                ShakeCamera(e);
            }
            if (e.m_frameCount >= 30 && e.m_frameCount <= 60) {
                SetMasterBit(e, 0x1);
                // A new colour is drawn on every frame of the window, which makes the master
                // flicker. Each run takes three numbers from EffectRand.
                RandomTint(e);
            }
            return true;
        } },
    { 381, 381,
        [](CQenEffect& e) {
            LaunchGlowBillboard(e, "effect\\thunder_center.bmp", 0);
            // Eighty calls each time the row runs, so the cost of LaunchOrbitHalos counts heavily
            // here.
            for (int i = 0; i < 80; ++i) {
                LaunchOrbitHalos(e, "effect\\white02.bmp");
            }
            return true;
        } },
    { 382, 382, [](CQenEffect& e) { SetMasterBit(e, 0x4); return true; } },
    { 383, 383,
        [](CQenEffect& e) {
            LaunchParticleSwirlBurst(e, 0);
            // Red and green fall by 2 a frame across the 50 to 80 passed below: 150 at frame 50,
            // 90 at frame 80. With blue fixed at 250 the tint grows bluer. Moving the window later
            // needs care, since the level becomes negative after frame 125.
            const int level = 2 * (125 - e.m_frameCount);
            FlagAndTint(e, 50, 80, 0x8, level, level, 250);
            return true;
        } },
    { 384, 384,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\소울 체인지.wav");
            LaunchLinkBeam(e);
            return true;
        } },
    { 385, 385, [](CQenEffect& e) { FlagAndTint(e, 40, 70, 0x1, 200, 150, 50); return true; } },
    { 386, 386,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\hunter_detecting.wav");
            SpawnHaloSet(e, 12, 3);
            return true;
        } },
    { 387, 387,
        [](CQenEffect& e) {
            const int frame = e.m_frameCount;
            if (frame == 30) {
                ShakeCamera(e);
            }
            // Frames 30 to 54 make 25 turns of 30 each, starting with the camera shake.
            if (frame >= 30 && frame <= 54) {
                TurnActorMaster(e, 30);
            }
            // Blinks in step with tens of frames: the bit is requested on 30 to 34, not on 35 to
            // 39, again on 40 to 44, then on 50 alone, because the window closes there.
            if (frame >= 30 && frame <= 50 && frame % 10 < 5) {
                SetMasterBit(e, 0x1);
            }
            return true;
        } },
    { 388, 388,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 30, "effect\\샤프슈팅.wav");
            LaunchStreakVolley(e);
            return true;
        } },
    { 389, 389,
        [](CQenEffect& e) {
            LaunchCloudRings(e, 0);
            FollowAndWaveAt(e, 0, "effect\\윈드워크.wav");
            FlagAndTint(e, 5, 25, 0x1, 220, 250, 220);
            return true;
        } },
    { 390, 390,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\black_overthrust.wav");
            // The sound is an addition to the common layer step, whose result is passed back as
            // the row's own. Row 391 uses the same step without a sound.
            return LayerIgnored(e);
        } },
    { 391, 391, LayerIgnored },
    { 392, 392,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\kyrie_guard.wav");
            // A grey flicker with a cycle of six frames: three at 100, then three at 250. The 30
            // frames from 0 to 29 hold exactly five whole cycles.
            const int level = e.m_frameCount % 6 < 3 ? 100 : 250;
            FlagAndTint(e, 0, 29, 0x8, level, level, level);
            return LayerIgnored(e);
        } },
    { 393, 393,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 30, "effect\\애로우 발칸.wav");
            LaunchStreakShower(e);
            return true;
        } },
    { 394, 394,
        [](CQenEffect& e) {
            // Five calls, with 0, 9, 18, 27 and 36. The end value is included, so `<` in place of
            // `<=` would drop one tongue.
            for (int angle = 0; angle <= 36; angle += 9) {
                LaunchIvyTongues(e, "effect\\fire_ivy.bmp", angle, 1);
            }
            return true;
        } },
    { 395, 395,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\소울 체인지.wav");
            LaunchWideLinkBeam(e);
            return true;
        } },
    { 396, 396,
        [](CQenEffect& e) {
            // Both bits and the pink tint are asked for on every run, with no frame window, so
            // they last as long as the row keeps running.
            SetMasterBit(e, 0x1);
            SetMasterBit(e, 0x8);
            TintMaster(e, 255, 89, 182);
            return true;
        } },
    { 397, 397, [](CQenEffect& e) { LaunchRestartingRingStack(e, "effect\\ring_blue.tga", 0); return true; } },
    { 398, 398, [](CQenEffect& e) { LaunchRestartingHalo(e, "effect\\pikapika2.bmp", 0); return true; } },
    { 399, 399,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\헤드 크러쉬.wav");
            SpawnHaloSet(e, 6, 4);
            FlagAndTint(e, 20, 50, 0x8, 255, 255, 200);
            return true;
        } },
    { 400, 400,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 22, "effect\\비트 조인트.wav");
            SpawnHaloSet(e, 6, 5);
            FlagAndTint(e, 20, 50, 0x8, 255, 255, 255);
            return true;
        } },
    { 401, 401,
        [](CQenEffect& e) {
            const int frame = e.m_frameCount;
            // Holds on frames 20, 30, 40, 50 and 60, giving five beats.
            if (frame >= 20 && frame <= 60 && frame % 10 == 0) {
                // The cue frame is the current frame, so it matches on every beat that passes the
                // test above. A fixed number would fit only one of the five.
                FollowAndWaveAt(e, frame, "effect\\EF_NapalmBeat.wav");
                ProcessHitFlares(e, 0);
            }
            return true;
        } },
    { 402, 402,
        [](CQenEffect& e) {
            LaunchCloudRings(e, 1);
            FlagAndTint(e, 5, 65, 0x1, 250, 250, 200);
            return true;
        } },
    { 403, 403,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 25, "effect\\swordman_provoke.wav");
            // Redraws the colour on each frame up to 60. Unlike row 380, no master bit goes with
            // it.
            if (e.m_frameCount <= 60) {
                RandomTint(e);
            }
            return true;
        } },
    { 404, 404, [](CQenEffect& e) { SpawnVariantSwirl(e, "effect\\spiderweb.tga", 2); return true; } },
    { 405, 405, [](CQenEffect& e) { SpawnGlowDisc(e, "effect\\ring_white.tga", 2); return true; } },
    { 406, 407, LayerIgnored },
    { 408, 408,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\EF_Blessing.wav");
            // The same five steps as row 394, 0 to 36 by nines, but through LaunchFireIvy.
            for (int angle = 0; angle <= 36; angle += 9) {
                LaunchFireIvy(e, "effect\\fire_ivy.bmp", angle);
            }
            return true;
        } },
    { 409, 409,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\메테오 어썰트.wav");
            FlagAndTint(e, 0, 10, 0x1, 255, 0, 255);
            // Eight slashes, 45 degrees apart, from 0 to 315. 360 is left out because it would
            // repeat the first direction. The largest value fits std::int16_t easily.
            for (int angle = 0; angle < 360; angle += 45) {
                LaunchPurpleSlash(e, std::int16_t(angle));
            }
            return true;
        } },
    { 410, 410, [](CQenEffect& e) { LaunchFacingFlare(e, kAlphaCenter); return true; } },
    { 411, 411, [](CQenEffect& e) { LaunchFireworksBurst(e, 0); return true; } },
    { 412, 412, [](CQenEffect& e) { ShootIvyBolt(e); return true; } },
    { 413, 413,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 5, "effect\\T_내려찍기.wav");
            // The counter is counted from the start of the window: 0 on frame 17, 33 on frame 50.
            // If the first frame changes, the 17 being subtracted must change with it.
            FlagWithParam(e, 17, 50, 0x20, EMasterParam::EffectCounter, e.m_frameCount - 17);
            return true;
        } },
    { 414, 414,
        [](CQenEffect& e) {
            // Runs at double speed, from 0 on frame 0 to 34 on frame 17.
            FlagWithParam(e, 0, 17, 0x40, EMasterParam::EffectCounter, 2 * e.m_frameCount);
            return true;
        } },
    { 415, 415,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 17, "effect\\EF_hit2.wav");
            FollowAndWaveAt(e, 25, "effect\\EF_hit4.wav");
            // Passing the current frame as the last one leaves the window open at the end. The
            // counter is 0 on frame 30 and keeps growing for as long as the row runs.
            FlagWithParam(e, 30, e.m_frameCount, 0x80, EMasterParam::EffectCounter, e.m_frameCount - 30);
            return true;
        } },
    { 416, 416, [](CQenEffect& e) { SpawnTargetArc(e, "effect\\emp shock.tga"); return true; } },
    { 417, 417,
        [](CQenEffect& e) {
            // The counter follows the frame up to 14 and is then no longer written, while the bit
            // is still requested.
            FlagThenParamUpTo(e, 0x100, 14, EMasterParam::EffectCounter, e.m_frameCount);
            return true;
        } },
    { 418, 418, [](CQenEffect& e) { LaunchSuperStreaks(e, 2, 2); return true; } },
    { 419, 419, [](CQenEffect& e) { SetMasterBit(e, 0x200); return true; } },
    { 420, 420,
        [](CQenEffect& e) {
            // Shrinks step by step: the index equals the frame until 45, then stays unwritten. Row
            // 421 uses that same 45 as its fixed value.
            FlagThenParamUpTo(e, 0x10, 45, EMasterParam::ShrinkIndex, e.m_frameCount);
            return true;
        } },
    { 421, 421,
        [](CQenEffect& e) {
            // The duration is looked up by this row's own id, so the number here must follow if
            // the row is ever copied to another id.
            WindBack(e, GetScriptedEffectDuration(421) - 1);
            // Holds the index at the end point of row 420, so the master appears fully shrunk at
            // once instead of passing through 0 to 44.
            SetMasterBitWithParam(e, 0x10, EMasterParam::ShrinkIndex, 45);
            return true;
        } },
    { 422, 422,
        [](CQenEffect& e) {
            // The counterpart of row 420 with its own bit and the grow index. Row 423 holds the
            // final 45 directly.
            FlagThenParamUpTo(e, 0x400, 45, EMasterParam::GrowIndex, e.m_frameCount);
            return true;
        } },
    { 423, 423, [](CQenEffect& e) { SetMasterBitWithParam(e, 0x400, EMasterParam::GrowIndex, 45); return true; } },
    { 424, 424,
        [](CQenEffect& e) {
            // Rises with the frame and then holds: 120 on frame 120, 200 on frame 200 and on every
            // later one. Row 488 uses the same bit and parameter but comes back down.
            SetMasterBitWithParam(e, 0x800, EMasterParam::CopyAlpha, std::min(e.m_frameCount, 200));
            return true;
        } },
    { 425, 425,
        [](CQenEffect& e) {
            if (e.m_frameCount >= 30) {
                // Written without first asking SetMasterBit, which FlagThenParamUpTo does. The
                // counter is 0 on frame 30 and has no upper limit here.
                ForceMasterBitAndParam(e, 0x1000, EMasterParam::EffectCounter, e.m_frameCount - 30);
            }
            return true;
        } },
    { 426, 426,
        [](CQenEffect& e) {
            SetMasterBitWithParam(e, 0x2000, EMasterParam::EffectCounter, e.m_frameCount);
            return true;
        } },
    { 427, 427,
        [](CQenEffect& e) {
            // The counter has a head start of 50, so it covers 50 to 199 over frames 0 to 149.
            FlagThenParamUpTo(e, 0x800, 149, EMasterParam::EffectCounter, e.m_frameCount + 50);
            return true;
        } },
    { 428, 428, [](CQenEffect& e) { LaunchWhiteStreaks(e, 0); return true; } },
    { 429, 429, [](CQenEffect& e) { LaunchDelayedWhiteStreaks(e, 3); return true; } },
    { 430, 430, [](CQenEffect& e) { LaunchWhiteStreaksAway(e, 3); return true; } },
    { 431, 431, [](CQenEffect& e) { LaunchWhiteStreaks(e, 3); return true; } },
    { 432, 432,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 25, "effect\\T_전기.wav");
            LaunchElectricRingsLate(e, 0, 0);
            // The second ring call differs from the first only in its last argument, 180 in place
            // of 0.
            LaunchElectricRingsLate(e, 0, 180);
            return true;
        } },
    { 433, 433, [](CQenEffect& e) { LaunchElectricArcs(e, 0, 0); return true; } },
    { 434, 434, [](CQenEffect& e) { LaunchWhiteStreaks(e, 1); return true; } },
    { 435, 435,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 5, "effect\\T_회오리차기.wav");
            VortexWithClouds(e, 0);
            // The turning stops after frame 47, while the vortex call above keeps being made.
            if (e.m_frameCount <= 47) {
                TurnActorMaster(e, 30);
            }
            return true;
        } },
    { 436, 436, [](CQenEffect& e) { LaunchWhiteDisc(e, "effect\\white02.bmp"); return true; } },
    { 437, 437,
        [](CQenEffect& e) {
            SpawnScreenRings(e, "effect\\ring_blue.tga");
            LaunchWhiteDisc(e, "effect\\white02.bmp");
            return true;
        } },
    { 438, 438,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\T_마법반사.wav");
            SpawnCloudRings(e, "effect\\cloud11.tga");
            return true;
        } },
    { 439, 439,
        [](CQenEffect& e) {
            // Four rounds of two calls, one for each mode, make eight calls per run.
            for (int i = 0; i < 4; ++i) {
                SpawnRandomLineStreaks(e, 0);
                SpawnRandomLineStreaks(e, 1);
            }
            return true;
        } },
    { 440, 440,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\아숨프티오.wav");
            return LayerIgnored(e);
        } },
    { 441, 441, [](CQenEffect& e) { CastBlueRingWave(e); return true; } },
    { 442, 442,
        [](CQenEffect& e) {
            // Keeps just the low eight bits, so the value wraps: frame 255 gives 255, frame 256
            // gives 0 and frame 300 gives 44.
            SetMasterBitWithParam(e, 0x8000, EMasterParam::FrameLowByte, e.m_frameCount & 0xFF);
            return true;
        } },
    { 443, 443, Nothing },
    { 444, 444,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\T_효과음1.wav");
            LaunchBlueSigil(e, 0);
            LaunchBlueSigil(e, 45);
            return true;
        } },
    { 445, 445,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 30, "effect\\T_회피2.wav");
            // Subtracts 35 and not 36, so the first value written is 1, on frame 36. The window
            // has no end.
            FlagWithParam(e, 36, e.m_frameCount, 0x10000, EMasterParam::EffectCounter, e.m_frameCount - 35);
            return true;
        } },
    { 446, 446,
        [](CQenEffect& e) {
            SetMasterBitWithParam(e, 0x20000, EMasterParam::FlashCounter, e.m_frameCount & 0xFF);
            // Starts part of the way in: 11 on frame 0, 35 on frame 24. Row 466 reaches the same
            // 35 on the same bit, but starts from 0. The low byte above goes to a different
            // parameter, so the two counters do not clash.
            FlagWithParam(e, 0, 24, 0x40, EMasterParam::EffectCounter, e.m_frameCount + 11);
            return true;
        } },
    { 447, 447, [](CQenEffect& e) { LaunchFootprint(e, "effect\\foot_l2.tga", 1); return true; } },
    { 448, 448, [](CQenEffect& e) { LaunchFootprint(e, "effect\\foot_r2.tga", 1); return true; } },
    { 449, 449,
        [](CQenEffect& e) {
            // The flash counter climbs from 0 to 50 and is then left unwritten while the bit is
            // still requested.
            FlagThenParamUpTo(e, 0x4000, 50, EMasterParam::FlashCounter, e.m_frameCount);
            return true;
        } },
    { 450, 450,
        [](CQenEffect& e) {
            LaunchGrandCrossRings(e, 0, 1);
            LaunchGroundRingPair(e, 1);
            return true;
        } },
    { 451, 451, [](CQenEffect& e) { LaunchSoulBolts(e, 1); return true; } },
    { 452, 452, [](CQenEffect& e) { SpawnPlasmaBlast(e, 1); return true; } },
    { 453, 453, [](CQenEffect& e) { LaunchStopSprite(e, 0); return true; } },
    { 454, 454, [](CQenEffect& e) { LaunchBlackSpellRings(e, 0); return true; } },
    { 455, 455, [](CQenEffect& e) { LaunchWideSuperStreaks(e, 2, 1); return true; } },
    { 456, 456, [](CQenEffect& e) { SpawnSoulChangeSparks(e, 0); return true; } },
    { 457, 457, FlyingKick },
    { 458, 458,
        [](CQenEffect& e) {
            SetMasterBitWithParam(e, 0x2000, EMasterParam::EffectCounter, e.m_frameCount);
            return true;
        } },
    { 459, 459,
        [](CQenEffect& e) {
            VortexWithClouds(e, 1);
            // Like row 435 but turning by 14 a frame instead of 30, and until frame 50.
            if (e.m_frameCount <= 50) {
                TurnActorMaster(e, 14);
            }
            return true;
        } },
    { 460, 460,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 5, "ice_titan_attack.wav");
            VortexWithClouds(e, 6);
            return true;
        } },
    { 461, 461, [](CQenEffect& e) { VortexWithClouds(e, 3); return true; } },
    { 462, 462,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 15, "effect\\T_회피.wav");
            LaunchFireworkGlitterBurst(e, 1);
            return true;
        } },
    { 463, 463,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 15, "effect\\T_회피.wav");
            // The pose falls on frame 15, the frame of the sound cue. This is all that separates
            // the row from 462.
            StrikePose(e, 15, 37, 2);
            LaunchFireworkGlitterBurst(e, 1);
            return true;
        } },
    { 464, 464,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\REVERBERATION.wav");
            VortexWithClouds(e, 11);
            return true;
        } },
    { 465, 465, [](CQenEffect& e) { VortexWithClouds(e, 2); return true; } },
    { 466, 466,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 5, "effect\\T_돌려차기.wav");
            // The counter runs from 0 on frame 14 to 35 on frame 49.
            FlagWithParam(e, 14, 49, 0x40, EMasterParam::EffectCounter, e.m_frameCount - 14);
            return true;
        } },
    { 467, 467, [](CQenEffect& e) { SpawnIconCard(e, "effect\\hanmoon1.tga", 0, 0); return true; } },
    { 468, 468, [](CQenEffect& e) { SpawnIconCard(e, "effect\\hanmoon2.tga", 0, 0); return true; } },
    { 469, 469, [](CQenEffect& e) { SpawnIconCard(e, "effect\\hanmoon3.tga", 0, 0); return true; } },
    { 470, 470, [](CQenEffect& e) { SpawnIconCard(e, "effect\\hanmoon4.tga", 0, 0); return true; } },
    { 471, 471, [](CQenEffect& e) { SpawnIconCard(e, "effect\\hanmoon7.tga", 0, 0); return true; } },
    { 472, 472, [](CQenEffect& e) { SpawnIconCard(e, "effect\\hanmoon5.tga", 0, 0); return true; } },
    { 473, 473, [](CQenEffect& e) { SpawnIconCard(e, "effect\\hanmoon6.tga", 0, 0); return true; } },
    { 474, 474, [](CQenEffect& e) { SetMasterBit(e, 0x2); return true; } },
    { 475, 484,
        [](CQenEffect& e) {
            // Turns the id into a pillar number from 1 to 10: 475 gives 1 and 484 gives 10.
            // Extending the row's range extends these numbers too.
            SpawnLightPillar(e, std::uint8_t(e.m_effectId - 474));
            return true;
        } },
    { 485, 485, [](CQenEffect& e) { LaunchSuperStreaks(e, 2, 1); return true; } },
    { 486, 486, [](CQenEffect& e) { LaunchSuperStreaks(e, 2, 0); return true; } },
    { 487, 487, [](CQenEffect& e) { SpawnBlackRingPair(e, "effect\\ring_black.tga"); return true; } },
    { 488, 488, CozyMagic },
    { 489, 490, Nothing },
    { 1657, 1657, [](CQenEffect& e) { SpawnGroundDustPuffs(e); return true; } },
};

} // namespace

void AddRecipeRows374To490(CRecipeTable& table)
{
    // The whole array goes over in one call, so a new row needs only an entry above. As a constant
    // at namespace scope, the array exists for the whole run of the program.
    table.Add(kRows374To490);
}
