/*
 * Maps effect ids 300 to 373 to their step functions and adds them to the recipe table. Steps
 * receive the running CQenEffect and combine launchers, sounds, tints and layer steps, with
 * arguments fixed per id. Where a helper takes no frame number, the step compares the effect's
 * frame count itself, as the heart figure and the camera shake do. The result is either true or
 * whatever the last helper returns. One row also recolours the effect's master, which may be
 * absent.
 */
#include "actor/abletomakeeffect.h"
#include "effect/recipes/afterimagesounds.h"
#include "effect/recipes/aimedstreaks.h"
#include "effect/recipes/animatedsprites.h"
#include "effect/recipes/cardletters.h"
#include "effect/recipes/discswirls.h"
#include "effect/recipes/driftinglayers.h"
#include "effect/recipes/flarestreaks.h"
#include "effect/recipes/floatingmotes.h"
#include "effect/recipes/glowdecals.h"
#include "effect/recipes/glowplates.h"
#include "effect/recipes/groundfigures.h"
#include "effect/recipes/healrings.h"
#include "effect/recipes/ivytongues.h"
#include "effect/recipes/lightsmotes.h"
#include "effect/recipes/portalclouds.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringcolumns.h"
#include "effect/recipes/ringconelayers.h"
#include "effect/recipes/risingstreaks.h"
#include "effect/recipes/singlesprites.h"
#include "effect/recipes/sparksfireworks.h"
#include "effect/recipes/spritesparkles.h"
#include "effect/recipes/thrownobjects.h"
#include "effect/recipes/waterfalls.h"
#include "effect/recipes/wavecues.h"
#include "effect/recipes/windstorms.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/recipetable.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace {

using namespace recipe;

// Shared by ids 307, 322, 323 and 324, which differ only in the variant they pass: 0, 1, 2 and 10.
// Changing the path here changes all four. The view points at a string literal, so it stays valid
// for the whole run.
constexpr std::string_view kCloud = "effect\\cloud11.tga";

// The outline of a heart in twenty camera-facing rings, on frame 0.
bool HeartOfRings(CQenEffect& e)
{
    // The step is entered again on later frames, and those calls return true without doing
    // anything. Without this check each of them would launch another twenty rings.
    if (e.m_frameCount != 0) {
        return true;
    }
    // The 0 has to match the frame tested above: this line is reached on no other frame, so a
    // later number could not come due here.
    FollowAndWaveAt(e, 0, "effect\\EF_BeginSpell.wav");
    // Points run once round the outline, from the notch at z 9.99 past a lobe peaking at 12.96 to
    // the tip at -16.2 and back up the other side. Every coordinate is a whole multiple of 0.27,
    // for example 9.99 = 37 * 0.27, so one factor resizes the figure. The halves are not exact
    // mirrors: each positive x is 0.27 further out than its partner, as with -3.51 and 3.78.
    constexpr std::pair<float, float> kHeart[] = { { 0, 9.99f }, { -3.51f, 11.88f }, { -7.83f, 12.96f },
        { -12.42f, 11.34f }, { -15.12f, 7.02f }, { -15.39f, 1.62f }, { -13.77f, -3.24f }, { -10.8f, -7.02f },
        { -6.75f, -10.26f }, { -2.7f, -12.69f }, { 0, -16.2f }, { 2.97f, -12.69f }, { 7.02f, -10.26f },
        { 11.07f, -7.02f }, { 14.04f, -3.24f }, { 15.66f, 1.62f }, { 15.39f, 7.02f }, { 12.69f, 11.34f },
        { 8.1f, 12.96f }, { 3.78f, 11.88f } };
    // Each pair becomes the x and z offset of one ring. All rings share a texture and are launched
    // in the same step, so the outline appears whole and is not drawn point by point.
    for (const auto& [x, z] : kHeart) {
        LaunchCameraRing(e, "effect\\ring_red.tga", x, z);
    }
    return true;
}

// The ranges run from 300 to 373 without a gap or an overlap. Ids 349 to 356 share one row because
// the step passes e.m_effectId on, leaving LaunchWaterfallOfId to tell the eight apart. Id 368
// passes the current frame count to FlagAndTint where other rows pass a constant, so that argument
// grows as the effect runs.
constexpr SRecipeRow kRows300To373[] = {
    { 300, 300,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "apocalips_attack.wav");
            // The two calls differ only in their last argument, 30 and 60, and together form the
            // effect; both are made on every step.
            SpawnShockwaveCross(e, 30);
            SpawnShockwaveCross(e, 60);
            return true;
        } },
    { 301, 301, [](CQenEffect& e) { PlayFireworkWave(e); return true; } },
    { 302, 302, [](CQenEffect& e) { LaunchDemonstrationSprite(e); return true; } },
    { 303, 303,
        [](CQenEffect& e) {
            // Both streak variants are requested on every step, outside the frame check that
            // follows.
            SpawnSlashStreaks(e, 0);
            SpawnSlashStreaks(e, 1);
            // ShakeCamera takes no frame number, so the check is needed to keep the camera from
            // being shaken on every step.
            if (e.m_frameCount == 44) {
                ShakeCamera(e);
                // The number repeats the frame tested above. If the moment of impact moves, both
                // have to change together, or the sound and the shake no longer agree.
                FollowAndWaveAt(e, 44, "effect\\연주붕격.wav");
            }
            // Stays outside the frame 44 check so that the helper sees every step and can apply
            // its own limits, 20 and 120.
            FlagAndTint(e, 20, 120, 0x8, 255, 255, 150);
            return true;
        } },
    { 304, 304, [](CQenEffect& e) { LaunchLevelTeleportRings(e, "effect\\Magic_Violet.tga", 0); return true; } },
    { 305, 305,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\p_success.wav");
            // Uses LayerStep, not the ProcessLayerStep of ids 371 and 372, and returns its result
            // so that the layer decides what the row reports.
            return LayerStep(e);
        } },
    { 306, 306,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\p_failed.wav");
            return LayerStep(e);
        } },
    { 307, 307, [](CQenEffect& e) { LaunchCloudBurst(e, kCloud, 0); return true; } },
    { 308, 308, [](CQenEffect& e) { ThrowItemIcon(e, "유저인터페이스\\item\\돌.bmp", 2); return true; } },
    { 309, 309, [](CQenEffect& e) { LaunchHealSparkle(e); return true; } },
    { 310, 310,
        [](CQenEffect& e) {
            // Twenty identical calls on each step; there is no frame check at this level.
            for (int i = 0; i < 20; ++i) {
                LaunchThunderSparks(e);
            }
            return true;
        } },
    { 311, 311,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\고성방가.wav");
            return LayerStep(e);
        } },
    { 312, 312, [](CQenEffect& e) { LaunchHealRingPairWithSparkles(e, "effect\\alpha_down.tga", 0); return true; } },
    { 313, 313, [](CQenEffect& e) { LaunchHealRingsWithSparkles(e, "effect\\ring_white.tga", 0); return true; } },
    { 314, 314, [](CQenEffect& e) { LaunchTeleportRings(e, "effect\\ring_purple.tga"); return true; } },
    { 315, 315, [](CQenEffect& e) { return LaunchGlassWallRings(e, "effect\\alpha_down.tga"); } },
    { 316, 316, [](CQenEffect& e) { LaunchReadyPortal(e); return true; } },
    { 317, 317, [](CQenEffect& e) { LaunchSummonPortal(e, 0); return true; } },
    { 318, 318, [](CQenEffect& e) { SpawnGlowDisc(e, "effect\\ring_red.tga", 0); return true; } },
    { 319, 319, [](CQenEffect& e) { SpawnGlowDisc(e, "effect\\alpha_down.tga", 1); return true; } },
    { 320, 320, [](CQenEffect& e) { LaunchHealRingPairWithSparkles(e, "effect\\alpha_down.tga", 1); return true; } },
    { 321, 321, [](CQenEffect& e) { LaunchParticleFountain(e, "effect\\ring_blue.tga", 0); return true; } },
    { 322, 322, [](CQenEffect& e) { LaunchCloudBurst(e, kCloud, 1); return true; } },
    { 323, 323, [](CQenEffect& e) { LaunchCloudBurst(e, kCloud, 2); return true; } },
    { 324, 324, [](CQenEffect& e) { LaunchCloudBurst(e, kCloud, 10); return true; } },
    { 325, 325, [](CQenEffect& e) { LaunchHealRingsWithSparkles(e, "effect\\ring_white.tga", 1); return true; } },
    { 326, 326, [](CQenEffect& e) { LaunchFootprint(e, "effect\\foot_l_b.tga", 0); return true; } },
    { 327, 327, [](CQenEffect& e) { LaunchFootprint(e, "effect\\foot_r_b.tga", 0); return true; } },
    { 328, 328, [](CQenEffect& e) { CastAsuraGlyphs(e, 0); return true; } },
    { 329, 329, [](CQenEffect& e) { LaunchCloudStreaks(e); return true; } },
    { 330, 330, [](CQenEffect& e) { LaunchWhiteStreakBurst(e, 0); return true; } },
    { 331, 331, [](CQenEffect& e) { SpawnRisingMotes(e, "effect\\white02.bmp", 0); return true; } },
    { 332, 332, [](CQenEffect& e) { SpawnRisingMotes(e, "effect\\white02.bmp", 1); return true; } },
    { 333, 333, [](CQenEffect& e) { DropMapleLeaves(e); return true; } },
    { 334, 334, [](CQenEffect& e) { SpawnLightPillar(e, 0); return true; } },
    { 335, 335, [](CQenEffect& e) { LaunchPoisonPlate(e, 0); return true; } },
    { 336, 336, [](CQenEffect& e) { LaunchKyrieGuard(e, "effect\\guardK.tga", 0); return true; } },
    { 337, 337,
        [](CQenEffect& e) {
            // A pair of squares from the same launcher, separated only by the second argument, 0
            // against 45. Equal values would make the two calls identical.
            LaunchGreenMagicSquare(e, 0);
            LaunchGreenMagicSquare(e, 45);
            return true;
        } },
    { 338, 338,
        [](CQenEffect& e) {
            // The counter is passed on, so the calls are distinct: 0, 1, 2 and 3. Raising the
            // limit would hand LaunchAngelSprite an index that no row uses at present.
            for (std::int8_t i = 0; i < 4; ++i) {
                LaunchAngelSprite(e, i);
            }
            return true;
        } },
    { 339, 339, [](CQenEffect& e) { LaunchShockRings(e, "effect\\ring_yellow.tga"); return true; } },
    { 340, 340, [](CQenEffect& e) { SpawnFlatDisc(e, "effect\\white02.bmp"); return true; } },
    { 341, 341, [](CQenEffect& e) { LaunchSummonPortal(e, 3); return true; } },
    { 342, 342, [](CQenEffect& e) { LaunchBeginSpellRings(e, "effect\\ring_red.tga"); return true; } },
    { 343, 343, HeartOfRings },
    { 344, 344, [](CQenEffect& e) { LaunchPortalRings(e); return true; } },
    { 345, 345, [](CQenEffect& e) { LaunchWingPlate(e, "effect\\wing003.bmp"); return true; } },
    { 346, 346,
        [](CQenEffect& e) {
            // The upper bound is included, giving five calls at 0, 9, 18, 27 and 36. Writing <
            // instead of <= would drop the last one.
            for (int angle = 0; angle <= 36; angle += 9) {
                LaunchIvyTongues(e, "effect\\blue_ivy.bmp", angle, 0);
            }
            return true;
        } },
    { 347, 347,
        [](CQenEffect& e) {
            for (int i = 0; i < 50; ++i) {
                SpawnWeddingSparkles(e, "effect\\white02.bmp", 0);
            }
            return true;
        } },
    { 348, 348,
        [](CQenEffect& e) {
            // The billboard is launched outside the loop, so it is requested once per step against
            // 80 halos.
            LaunchGlowBillboard(e, "effect\\thunder_center.bmp", 0);
            for (int i = 0; i < 80; ++i) {
                LaunchOrbitHalos(e, "effect\\white02.bmp");
            }
            return true;
        } },
    { 349, 356, [](CQenEffect& e) { LaunchWaterfallOfId(e, e.m_effectId); return true; } },
    { 357, 357, Nothing },
    { 358, 358, [](CQenEffect& e) { LaunchGhostBatSprites(e, 0); return true; } },
    { 359, 359, [](CQenEffect& e) { LaunchGhostBatSprites(e, 1); return true; } },
    { 360, 360, [](CQenEffect& e) { LaunchGhostBatSprites(e, 2); return true; } },
    { 361, 361,
        [](CQenEffect& e) {
            // Three parts with separate timing: the sound is tied to frame 20, the tint gets its
            // own limits of 0 and 10, and the wave is requested on every step.
            FollowAndWaveAt(e, 20, "effect\\기공포.wav");
            FlagAndTint(e, 0, 10, 0x1, 255, 0, 255);
            LaunchSonicWave(e, 0);
            return true;
        } },
    { 362, 362, [](CQenEffect& e) { LaunchFloatingMotes(e, 1); return true; } },
    { 363, 363, [](CQenEffect& e) { LaunchValentineSprite(e, 0); return true; } },
    { 364, 364, [](CQenEffect& e) { LaunchValentineSprite(e, 1); return true; } },
    { 365, 365,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 3, "effect\\프레셔.wav");
            // The icon and the flash are separate launchers that share only the effect; the sound
            // above is tied to frame 3, shortly after the start.
            LaunchTossedIcon(e, "effect\\cross_old.bmp", 0);
            LaunchFlashBillboard(e, "effect\\explosive_1_128.bmp", -28, 0);
            return true;
        } },
    { 366, 366,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 22, "effect\\세크리파이스.wav");
            // The limit is included, so i takes the five values 0 to 4 and each call gets its own
            // index.
            for (int i = 0; i <= 4; ++i) {
                SpawnRisingHalos(e, "effect\\alpha_center.tga", i, 0);
            }
            // The tint starts from 20 and the sound from 22, so shifting one without the other
            // changes how they line up.
            FlagAndTint(e, 20, 40, 0x8, 255, 200, 200);
            return true;
        } },
    { 367, 367, [](CQenEffect& e) { CastDoubleRingWave(e); return true; } },
    { 368, 368, [](CQenEffect& e) { FlagAndTint(e, 0, e.m_frameCount, 0x1, 255, 100, 100); return true; } },
    { 369, 369,
        [](CQenEffect& e) {
            PlayScheduledWaves(e, { { 0, "effect\\knight_twohandquicken.wav" } });
            // Master() can return null, and only the recolouring depends on it; the sound and the
            // layer go on without a master.
            if (CAbleToMakeEffect* master = e.Master()) {
                // There is no frame check, so the colour is set again on every step for as long as
                // a master is present.
                master->SetColor(-1, 255, 255, 160);
            }
            // Reached with or without a master, and its result is what the row returns.
            return LayerIgnored(e);
        } },
    { 370, 370, [](CQenEffect& e) { SpawnFloatingSymbol(e, "effect\\cross_old.bmp", 9); return true; } },
    { 371, 372, ProcessLayerStep },
    { 373, 373, [](CQenEffect& e) { SpawnChimneySmoke(e); return true; } },
};

} // namespace

// Adds the rows as one array, whose size follows from the initialiser. The array has static
// storage, so it remains valid after this call returns.
void AddRecipeRows300To373(CRecipeTable& table)
{
    table.Add(kRows300To373);
}
