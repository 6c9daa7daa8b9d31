/*
 * Maps effect ids 150 to 299 to the step function that plays each effect. A row holds a first id,
 * a last id and a step; the step takes the running CQenEffect, so all state for an effect travels
 * through that one reference. Rows either name a shared step directly or wrap a helper in a small
 * lambda that supplies the texture, variant number or sound. Wrappers around a layer step return
 * that step's result, while wrappers around launchers and spawners return true.
 * AddRecipeRows150To299 passes the finished array to the recipe table, which has to happen before
 * these ids can be found there.
 */
#include "effect/recipes/actorcopies.h"
#include "effect/recipes/afterimagesounds.h"
#include "effect/recipes/aimedstreaks.h"
#include "effect/recipes/animatedsprites.h"
#include "effect/recipes/auracolumns.h"
#include "effect/recipes/billboards.h"
#include "effect/recipes/castingopeners.h"
#include "effect/recipes/discswirls.h"
#include "effect/recipes/driftinglayers.h"
#include "effect/recipes/flarestreaks.h"
#include "effect/recipes/floatingmotes.h"
#include "effect/recipes/groundfigures.h"
#include "effect/recipes/groundmarkers.h"
#include "effect/recipes/groundrings.h"
#include "effect/recipes/healrings.h"
#include "effect/recipes/hitflashes.h"
#include "effect/recipes/layerrecipes.h"
#include "effect/recipes/linkbeams.h"
#include "effect/recipes/masterrings.h"
#include "effect/recipes/missiles.h"
#include "effect/recipes/particlesprays.h"
#include "effect/recipes/portalclouds.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/recipes/ringcolumns.h"
#include "effect/recipes/ringconelayers.h"
#include "effect/recipes/risingstreaks.h"
#include "effect/recipes/soundcues.h"
#include "effect/recipes/sparksfireworks.h"
#include "effect/recipes/spriteparticles.h"
#include "effect/recipes/spritesparkles.h"
#include "effect/recipes/statusiconcolumn.h"
#include "effect/recipes/thrownobjects.h"
#include "effect/recipes/wavecues.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/recipetable.h"

namespace {

using namespace recipe;

// Both ends of a range are included: { 150, 152 } covers three ids and { 153, 153 } covers one.
// Ranges ascend and do not overlap, so an id has at most one row here; keep it that way when
// splitting a range. Id 243 has no row at all, whereas 161 and 198 do have one and map to Nothing.
// The lambdas capture nothing, which lets them sit in a constexpr array, so a step that needs
// memory between calls has to keep it in the effect.
constexpr SRecipeRow kRows150To299[] = {
    { 150, 152, ProcessLayerStep },
    { 153, 153, ProcessConcentration },
    { 154, 154, ProcessRefineSuccessSound },
    { 155, 155, ProcessRefineFailSound },
    { 156, 158, ProcessLayerStep },
    { 159, 159, [](CQenEffect& e) { SpawnLockOnMark(e); return true; } },
    { 160, 160, [](CQenEffect& e) { ProcessPartyMarker(e); return true; } },
    { 161, 161, Nothing },
    { 162, 162, [](CQenEffect& e) { ProcessSnowfall(e); return true; } },
    { 163, 163, [](CQenEffect& e) { DropSakuraPetals(e); return true; } },
    { 164, 164, [](CQenEffect& e) { ShowStatusIconColumn(e); return true; } },
    { 165, 165, [](CQenEffect& e) { ProcessChristmasSprite(e); return true; } },
    { 166, 166, [](CQenEffect& e) { ProcessAfterImage(e); return true; } },
    { 167, 169, ProcessLayerStep },
    { 170, 170, ProcessMagnumBreak },
    { 171, 171, [](CQenEffect& e) { SpawnDustPuffs(e); return true; } },
    { 172, 172, [](CQenEffect& e) { SpawnBlackCastingCones(e); return true; } },
    { 173, 173, [](CQenEffect& e) { SpawnRedCastingCones(e); return true; } },
    { 174, 174, [](CQenEffect& e) { SpawnBlueCastingCones(e); return true; } },
    { 175, 175, [](CQenEffect& e) { SpawnYellowCastingCones(e); return true; } },
    { 176, 176, [](CQenEffect& e) { SpawnJaduCastingCones(e); return true; } },
    { 177, 177, [](CQenEffect& e) { SpawnBrownCastingCones(e); return true; } },
    { 178, 178, [](CQenEffect& e) { SpawnWhiteCastingCones(e); return true; } },
    { 179, 179, [](CQenEffect& e) { SpawnPurpleCastingCones(e); return true; } },
    { 180, 180, [](CQenEffect& e) { ProcessHitRingDark(e); return true; } },
    { 181, 182, ProcessLayerStep },
    { 183, 183, PlaySignalledLayer },
    { 184, 184, [](CQenEffect& e) { ProcessHitRingDark(e); return true; } },
    { 185, 185, RunStrLayerAtLaunchPoint },
    { 186, 194, ProcessLayerStep },
    { 195, 195, RunStrLayer },
    { 196, 196, [](CQenEffect& e) { ProcessCurse(e); return true; } },
    { 197, 197, ProcessLayerStep },
    { 198, 198, Nothing },
    { 199, 199, ProcessLayerStep },
    { 200, 200, [](CQenEffect& e) { LaunchRestartingRingStack(e, "effect\\ring_blue.tga", 0); return true; } },
    { 201, 201, [](CQenEffect& e) { LaunchRestartingHalo(e, "effect\\pikapika2.bmp", 0); return true; } },
    { 202, 202, [](CQenEffect& e) { LaunchFloatingMotes(e, 0); return true; } },
    { 203, 203, [](CQenEffect& e) { LaunchWideSuperStreaks(e, 1, 0); return true; } },
    { 204, 207,
        [](CQenEffect& e) {
            // The second argument is the frame the sound belongs to, here the first one. The call
            // has no frame check around it, so the helper is entered every time the step runs and
            // is given the frame to compare against.
            FollowAndWaveAt(e, 0, "_heal_effect.wav", -80);
            // The layer comes last because its result is the row's result; returning true here
            // instead would hide whatever the layer step reports.
            return ProcessLayerStep(e);
        } },
    { 208, 209,
        [](CQenEffect& e) {
            // Same shape as the row before, with another sound. The file name contains Korean
            // characters, so its bytes depend on the encoding this source is saved and built with;
            // a change of encoding changes the path that is passed on.
            FollowAndWaveAt(e, 0, "effect\\흡기.wav", -80);
            return ProcessLayerStep(e);
        } },
    { 210, 210,
        [](CQenEffect& e) {
            // Repeats the body used for 204 to 207. A row can only describe one unbroken range,
            // and 208 to 209 lie in between, so id 210 needs its own row; change both together if
            // they are to stay alike.
            FollowAndWaveAt(e, 0, "_heal_effect.wav", -80);
            return ProcessLayerStep(e);
        } },
    { 211, 211,
        [](CQenEffect& e) {
            // Matches the row for 208 to 209 in the same way, since id 210 separates the two.
            FollowAndWaveAt(e, 0, "effect\\흡기.wav", -80);
            return ProcessLayerStep(e);
        } },
    { 212, 212, [](CQenEffect& e) { ProcessDarkBreath(e); return true; } },
    { 213, 214, ProcessLayerStep },
    { 215, 215, [](CQenEffect& e) { SpawnScreenFlareBurst(e); return true; } },
    { 216, 216, [](CQenEffect& e) { LaunchSparkFan(e, 3); return true; } },
    { 217, 217, [](CQenEffect& e) { LaunchSparkFanWide(e); return true; } },
    { 218, 218, ProcessConcentrationTall },
    { 219, 219, ProcessConcentrationColumn },
    { 220, 220, ProcessTintedAuraRed },
    { 221, 221, [](CQenEffect& e) { LaunchAuraColumn(e, 1.0f, 50); return true; } },
    { 222, 222, [](CQenEffect& e) { LaunchQuadRingColumn(e, "effect\\ring_black.tga"); return true; } },
    { 223, 223, [](CQenEffect& e) { LaunchTurningRings(e, "effect\\ring_white.tga", 2); return true; } },
    { 224, 224, [](CQenEffect& e) { LaunchHealClouds(e); return true; } },
    { 225, 225, [](CQenEffect& e) { LaunchTurningRings(e, "effect\\ring_red.tga", 0); return true; } },
    { 226, 226,
        [](CQenEffect& e) {
            // Two independent launchers make up this effect, and both are called on every step.
            // The order only decides which one is entered first; neither result is used.
            LaunchGrandCrossRings(e, 0, 0);
            LaunchGroundRingPair(e, 0);
            return true;
        } },
    { 227, 227,
        [](CQenEffect& e) {
            // The first of two sounds for this effect. This one is tied to frame 0, and the later
            // one goes through the scheduled list below.
            FollowAndWaveAt(e, 0, "effect\\EF_Bash.wav");
            // The list pairs a frame with a file, so further timed sounds can be added as extra
            // entries without another call.
            PlayScheduledWaves(e, { { 35, "effect\\rog_intimidate.wav" } });
            // The loop makes 20 identical calls, so any difference between the shards has to come
            // from inside LaunchWhiteShards. It has no frame check of its own and therefore runs
            // in full on every step.
            for (int i = 0; i < 20; ++i) {
                LaunchWhiteShards(e, 0);
            }
            return true;
        } },
    { 228, 228, [](CQenEffect& e) { SpawnElementOrbs(e, 0); return true; } },
    { 229, 229,
        [](CQenEffect& e) {
            // The count and the variant number are chosen together: ids 229, 230 and 233 share
            // this helper with 40 calls of variant 0, 60 of variant 1 and 40 of variant 2. The
            // loop index is not passed, so it only sets the density.
            for (int i = 0; i < 40; ++i) {
                SpawnSkyDrift(e, 0);
            }
            return true;
        } },
    { 230, 230,
        [](CQenEffect& e) {
            // Variant 1 is the densest of the three, with half as many calls again as the other
            // two.
            for (int i = 0; i < 60; ++i) {
                SpawnSkyDrift(e, 1);
            }
            return true;
        } },
    { 231, 231, [](CQenEffect& e) { LaunchGrowingRings(e, "effect\\ring_blue.tga", 0); return true; } },
    { 232, 232, [](CQenEffect& e) { LaunchCloudLink(e, 0); return true; } },
    { 233, 233,
        [](CQenEffect& e) {
            // Variant 2 goes back to 40 calls. Its id does not follow directly on 230, because 231
            // and 232 belong to other effects.
            for (int i = 0; i < 40; ++i) {
                SpawnSkyDrift(e, 2);
            }
            return true;
        } },
    { 234, 234,
        [](CQenEffect& e) {
            // No fourth argument is given, unlike the rows that pass -80 or -150, so the helper's
            // default applies to this sound.
            FollowAndWaveAt(e, 0, "effect\\sage_spell breake.wav");
            return ProcessLayerStep(e);
        } },
    { 235, 235, ProcessLayerStep },
    { 236, 236, [](CQenEffect& e) { LaunchTurningRings(e, "effect\\ring_blue.tga", 0); return true; } },
    { 237, 237, [](CQenEffect& e) { LaunchTurningRings(e, "effect\\magic_green.tga", 0); return true; } },
    { 238, 238, [](CQenEffect& e) { LaunchTurningRings(e, "effect\\ring_white.tga", 0); return true; } },
    { 239, 239, [](CQenEffect& e) { SpawnTintedRing(e, "effect\\ring_red.tga", 0); return true; } },
    { 240, 240, [](CQenEffect& e) { SpawnTintedRing(e, "effect\\ring_blue.tga", 0); return true; } },
    { 241, 241, [](CQenEffect& e) { SpawnTintedRing(e, "effect\\magic_green.tga", 0); return true; } },
    { 242, 242, [](CQenEffect& e) { SpawnVariantSwirl(e, "effect\\aaa copy.bmp", 1); return true; } },
    { 244, 244, [](CQenEffect& e) { PlayRodWave(e); return true; } },
    { 245, 245,
        [](CQenEffect& e) {
            // A one-entry schedule at frame 0. Other rows that pair a sound with ProcessLayerStep
            // call FollowAndWaveAt instead, so this id goes through a different helper and the two
            // calls should not be swapped without comparing what they do.
            PlayScheduledWaves(e, { { 0, "effect\\cru_holy cross.wav" } });
            return ProcessLayerStep(e);
        } },
    { 246, 246, StepStrLayerUnshifted },
    { 247, 247, [](CQenEffect& e) { LaunchGrowingRings(e, "effect\\ring_blue.tga", 1); return true; } },
    { 248, 248,
        [](CQenEffect& e) {
            // The ring set is extra decoration around a layer effect: its own result is dropped,
            // and the LayerStep result below decides what the row returns.
            LaunchFadingRingSet(e, "effect\\ring_yellow.tga", 0);
            // Called with the effect alone, so the default second argument is used; the row for id
            // 251 passes -20 explicitly.
            return LayerStep(e);
        } },
    { 249, 249, [](CQenEffect& e) { ThrowSpinningObject(e, "effect\\shield_boomerang.bmp"); return true; } },
    { 250, 250, [](CQenEffect& e) { PlayQuickenLayer(e); return true; } },
    { 251, 251, [](CQenEffect& e) { return LayerStep(e, -20); } },
    { 252, 252, [](CQenEffect& e) { LaunchQuadRingColumn(e, "effect\\ring_yellow.tga"); return true; } },
    { 253, 253,
        [](CQenEffect& e) {
            // Shares its sound and its -80 with ids 208, 209 and 211, but goes on to rings with
            // sparkles instead of a layer, so there is no layer result to return and the row ends
            // with true.
            FollowAndWaveAt(e, 0, "effect\\흡기.wav", -80);
            LaunchHealRingsWithSparkles(e, "effect\\ring_blue.tga", 2);
            return true;
        } },
    { 254, 254, [](CQenEffect& e) { LaunchWideSuperStreaks(e, 4, 0); return true; } },
    { 255, 258,
        [](CQenEffect& e) {
            // All four ids from 255 to 258 use the same frame, 10, and the same -150. An id that
            // needs other timing has to be split off into its own row.
            FollowAndWaveAt(e, 10, "_enemy_hit_wind1.wav", -150);
            return ProcessLayerStep(e);
        } },
    { 259, 259, [](CQenEffect& e) { LaunchGrowingRings(e, "effect\\magic_green.tga", 2); return true; } },
    { 260, 260, [](CQenEffect& e) { LaunchGrowingRings(e, "effect\\ring_red.tga", 3); return true; } },
    { 261, 261, [](CQenEffect& e) { LaunchSlowTurningRings(e, "effect\\ring_yellow.tga", 0); return true; } },
    { 262, 262,
        [](CQenEffect& e) {
            // Ids 262 and 266 share this helper and differ in three places: 20 calls with
            // alpha_center.tga and variant 0 here, against 24 calls with lens1.tga and variant 1
            // there.
            for (int i = 0; i < 20; ++i) {
                LaunchLensFlashes(e, "effect\\alpha_center.tga", 0);
            }
            return true;
        } },
    { 263, 263, [](CQenEffect& e) { LaunchTurningRings(e, "effect\\ring_yellow.tga", 1); return true; } },
    { 264, 264,
        [](CQenEffect& e) {
            // Five calls give the light version of this spark burst; id 275 uses the same helper
            // 20 times and adds a sound.
            for (int i = 0; i < 5; ++i) {
                LaunchTargetSparks(e);
            }
            return true;
        } },
    { 265, 265, [](CQenEffect& e) { ShootSpiritBolt(e); return true; } },
    { 266, 266,
        [](CQenEffect& e) {
            // The number of calls is the only control over density at this level, since texture
            // and variant are the same on each pass.
            for (int i = 0; i < 24; ++i) {
                LaunchLensFlashes(e, "effect\\lens1.tga", 1);
            }
            return true;
        } },
    { 267, 267, [](CQenEffect& e) { SpawnMonsterSkillSprite(e, 0); return true; } },
    { 268, 268, ProcessLayerStep },
    { 269, 272,
        [](CQenEffect& e) {
            // The sound waits for frame 6 while the layer is stepped from the first call, so the
            // two start apart. Ids 269 to 272 share this offset.
            FollowAndWaveAt(e, 6, "effect\\복호격.wav");
            return ProcessLayerStep(e);
        } },
    { 273, 273,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\mon_연환.wav");
            return ProcessLayerStep(e);
        } },
    { 274, 274,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\rog_steal coin.wav");
            // Thirty coins per step call, all with the same bitmap. The sound above stays outside
            // the loop so that it is requested once per step and not once per coin.
            for (int i = 0; i < 30; ++i) {
                LaunchFlyingCoins(e, "effect\\coin_a.bmp");
            }
            return true;
        } },
    { 275, 275,
        [](CQenEffect& e) {
            // Frame 20 delays the sound only; the sparks below are requested from the first step
            // onwards.
            FollowAndWaveAt(e, 20, "effect\\rog_back stap.wav");
            for (int i = 0; i < 20; ++i) {
                LaunchTargetSparks(e);
            }
            return true;
        } },
    { 276, 276,
        [](CQenEffect& e) {
            // Uses LaunchLensGlints, not the LaunchLensFlashes of ids 262 and 266, although the
            // arguments look alike; the variant number 2 is passed to a different function.
            for (int i = 0; i < 20; ++i) {
                LaunchLensGlints(e, "effect\\lens2.tga", 2);
            }
            return true;
        } },
    { 277, 277, [](CQenEffect& e) { SpawnScatterQuads(e, "effect\\ring_blue.tga", 0); return true; } },
    { 278, 278, [](CQenEffect& e) { SpawnFloatingSymbol(e, "effect\\zz.bmp", 1); return true; } },
    { 279, 279, [](CQenEffect& e) { SpawnFloatingSymbol(e, "effect\\pocket.bmp", 3); return true; } },
    { 280, 280, [](CQenEffect& e) { SpawnTwirlCone(e, "effect\\twirl.bmp", 8); return true; } },
    { 281, 281, [](CQenEffect& e) { SpawnFloatingSymbol(e, "", 2); return true; } },
    { 282, 282, [](CQenEffect& e) { SpawnFloatingSymbol(e, "effect\\twirl.bmp", 7); return true; } },
    { 283, 283, [](CQenEffect& e) { SpawnSafelineMarks(e, "effect\\safeline.bmp", 0); return true; } },
    { 284, 284, [](CQenEffect& e) { SpawnFloatingSymbol(e, "", 5); return true; } },
    { 285, 285, [](CQenEffect& e) { SpawnTwirlCone(e, "effect\\twirl.bmp", 4); return true; } },
    { 286, 286, [](CQenEffect& e) { SpawnFloatingSymbol(e, "effect\\melody_b.bmp", 0); return true; } },
    { 287, 287, [](CQenEffect& e) { SpawnScatterQuads(e, "effect\\ring_red.tga", 1); return true; } },
    { 288, 288, [](CQenEffect& e) { SpawnFloatingSymbol(e, "", 8); return true; } },
    { 289, 289, [](CQenEffect& e) { SpawnFloatingSymbol(e, "effect\\idun_apple.bmp", 6); return true; } },
    { 290, 290, [](CQenEffect& e) { SpawnScatterQuads(e, "effect\\ring_red.tga", 0); return true; } },
    { 291, 291, [](CQenEffect& e) { SpawnFloatingSymbol(e, "effect\\melody_a.bmp", 0); return true; } },
    { 292, 292, [](CQenEffect& e) { SpawnScatterQuads(e, "effect\\magic_green.tga", 2); return true; } },
    { 293, 293, [](CQenEffect& e) { SpawnFloatingSymbol(e, "effect\\kiss.bmp", 4); return true; } },
    { 294, 294, [](CQenEffect& e) { SpawnScatterQuads(e, "effect\\safeline.bmp", 4); return true; } },
    { 295, 295, [](CQenEffect& e) { RequestRandomShout(e, 1); return true; } },
    { 296, 296, [](CQenEffect& e) { RequestRandomShout(e, 0); return true; } },
    { 297, 297, [](CQenEffect& e) { LaunchFireworkShells(e); return true; } },
    { 298, 298, [](CQenEffect& e) { ThrowItemIcon(e, "유저인터페이스\\item\\빈병.bmp", 0); return true; } },
    { 299, 299, [](CQenEffect& e) { ThrowItemIcon(e, "유저인터페이스\\item\\빈포션병.bmp", 1); return true; } },
};

} // namespace

// Passes the whole array without a separate count; its bound comes from the initialiser, so adding
// a row above is enough. The array has static storage and outlives the call, which keeps the rows
// valid even if the table refers to them in place.
void AddRecipeRows150To299(CRecipeTable& table)
{
    table.Add(kRows150To299);
}
