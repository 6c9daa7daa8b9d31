/*
 * Maps the effect ids from 0 to 149 to the routines that play them, as data instead of a long
 * switch. Each row gives a first id, a last id and a handler that takes the effect and returns a
 * bool. The handlers do their work in the recipe routines and keep no state here, so whatever
 * carries over from one frame to the next lives in the effect or in what those routines start. A
 * single function hands the whole array to the table its caller owns, and that call has to come
 * before these ids can be found there.
 */
#include "effect/recipes/billboards.h"
#include "effect/recipes/castingopeners.h"
#include "effect/recipes/chunks.h"
#include "effect/recipes/flashrays.h"
#include "effect/recipes/groundmarkers.h"
#include "effect/recipes/groundrings.h"
#include "effect/recipes/hitflashes.h"
#include "effect/recipes/layerrecipes.h"
#include "effect/recipes/lightcolumns.h"
#include "effect/recipes/masterrings.h"
#include "effect/recipes/missiles.h"
#include "effect/recipes/particlesprays.h"
#include "effect/recipes/projectiles.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/screenbursts.h"
#include "effect/recipes/soundcues.h"
#include "effect/recipes/spikes.h"
#include "effect/recipes/spriteparticles.h"
#include "effect/recipes/spritesparkles.h"
#include "effect/recipes/wavecues.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/recipetable.h"

namespace {

using namespace recipe;

// Both ids of a row are inclusive, so the last row serves the four ids 146 to 149. Rows stand in
// ascending order without overlap; keep it so when splitting a range. Id 19 has no row, whereas
// 105 has one that names Nothing. A handler named directly passes its own result on, while a
// lambda drops its routine's result, supplies fixed arguments such as the 0 of ProcessIceBolt, and
// reports true. Some routines serve several ids: ProcessPoisonAttack runs for 20 and 125 with the
// same argument, and ProcessPoisonReactSound for 124 and 127, so a change to either shows in both
// effects.
constexpr SRecipeRow kRows0To149[] = {
    { 0, 0, [](CQenEffect& e) { ProcessHitRing(e); return true; } },
    { 1, 1, [](CQenEffect& e) { ProcessHitFlares(e, 0); return true; } },
    { 2, 2, [](CQenEffect& e) { ProcessHitLensBurst(e); return true; } },
    { 3, 3, [](CQenEffect& e) { ProcessHitLens(e); return true; } },
    { 4, 4, [](CQenEffect& e) { ProcessHitCrossFlare(e); return true; } },
    { 5, 5, [](CQenEffect& e) { ProcessHitCrossFlareSmall(e); return true; } },
    { 6, 6, [](CQenEffect& e) { ProcessBlueRings(e); return true; } },
    { 7, 7, [](CQenEffect& e) { ProcessHeal(e); return true; } },
    { 8, 8, [](CQenEffect& e) { SpawnYellowRingMotes(e); return true; } },
    { 9, 9, [](CQenEffect& e) { ProcessYellowRingBurst(e); return true; } },
    { 10, 10, ProcessCoinBurst },
    { 11, 11, [](CQenEffect& e) { ProcessEndure(e); return true; } },
    { 12, 12, [](CQenEffect& e) { ProcessBeginSpellYellowRings(e); return true; } },
    { 13, 13, ProcessGlassWall },
    { 14, 14, [](CQenEffect& e) { ProcessHealColumns(e); return true; } },
    { 15, 15, [](CQenEffect& e) { LaunchSoulBolts(e, 0); return true; } },
    { 16, 16, [](CQenEffect& e) { ProcessBash(e); return true; } },
    { 17, 17, [](CQenEffect& e) { ProcessMagnumBreakBurst(e); return true; } },
    { 18, 18, [](CQenEffect& e) { SpawnStealSparks(e); return true; } },
    { 20, 20, [](CQenEffect& e) { ProcessPoisonAttack(e, 0); return true; } },
    { 21, 21, [](CQenEffect& e) { ProcessDetoxication(e); return true; } },
    { 22, 22, [](CQenEffect& e) { ProcessSightSpiralShadowed(e); return true; } },
    { 23, 23, RunStrLayer },
    { 24, 24, [](CQenEffect& e) { ProcessFireBall(e); return true; } },
    { 25, 25, ProcessLayerStep },
    { 26, 26, [](CQenEffect& e) { ProcessIceArrows(e); return true; } },
    { 27, 27, [](CQenEffect& e) { ProcessIceBolt(e, 0); return true; } },
    { 28, 28, [](CQenEffect& e) { ProcessFrostDiver(e); return true; } },
    { 29, 29, ProcessLayerStep },
    { 30, 30, PlayThunderStormLayer },
    { 31, 31, [](CQenEffect& e) { ProcessFireArrow(e); return true; } },
    { 32, 32, [](CQenEffect& e) { ProcessNapalmBurst(e); return true; } },
    { 33, 33, [](CQenEffect& e) { ProcessSpiralSparkles(e); return true; } },
    { 34, 34, [](CQenEffect& e) { SpawnTeleportRing(e); return true; } },
    { 35, 35, [](CQenEffect& e) { ProcessReadyPortal(e); return true; } },
    { 36, 36, [](CQenEffect& e) { ProcessBlueRingColumns(e); return true; } },
    { 37, 37, [](CQenEffect& e) { ProcessIncAgility(e); return true; } },
    { 38, 38, [](CQenEffect& e) { ProcessDecAgility(e); return true; } },
    { 39, 39, [](CQenEffect& e) { ProcessAqua(e); return true; } },
    { 40, 40, ProcessSignumCrucis },
    { 41, 41, ProcessAngelus },
    { 42, 42, [](CQenEffect& e) { ProcessBlessing(e); return true; } },
    { 43, 43, [](CQenEffect& e) { ProcessIncAgiDex(e); return true; } },
    { 44, 44, [](CQenEffect& e) { ProcessChimneySmoke(e); return true; } },
    { 45, 45, [](CQenEffect& e) { ProcessWanderingSpark(e); return true; } },
    { 46, 46, [](CQenEffect& e) { ProcessSandDrift(e); return true; } },
    { 47, 47, [](CQenEffect& e) { SpawnTorchSprite(e); return true; } },
    { 48, 48, [](CQenEffect& e) { SpawnPondRipples(e); return true; } },
    { 49, 49, ProcessFireHit },
    { 50, 50, [](CQenEffect& e) { ProcessFireRing(e); return true; } },
    { 51, 51, [](CQenEffect& e) { ProcessIceBurst(e); return true; } },
    { 52, 52, ProcessLayerStep },
    { 53, 53, [](CQenEffect& e) { ProcessPoisonHit(e); return true; } },
    { 54, 54, [](CQenEffect& e) { ProcessBeginSpellBlue(e); return true; } },
    { 55, 55, [](CQenEffect& e) { ProcessBeginSpellYellowTint(e); return true; } },
    { 56, 56, [](CQenEffect& e) { ProcessBeginSpellGreen(e); return true; } },
    { 57, 57, [](CQenEffect& e) { ProcessBeginSpellYellow(e); return true; } },
    { 58, 58, [](CQenEffect& e) { ProcessBeginSpellWhiteRings(e); return true; } },
    { 59, 59, [](CQenEffect& e) { ProcessBeginSpellViolet(e); return true; } },
    { 60, 60, [](CQenEffect& e) { ProcessLockOnMarker(e); return true; } },
    { 61, 61, [](CQenEffect& e) { SpawnBlueRingPulse(e); return true; } },
    { 62, 62, [](CQenEffect& e) { ProcessSightRasher(e); return true; } },
    { 63, 63, [](CQenEffect& e) { ProcessBigExplosion(e); return true; } },
    { 64, 64, ProcessLayerStep },
    { 65, 65, ProcessInvenomSound },
    { 66, 66, ProcessCure },
    { 67, 67, ProcessProvokeSound },
    { 68, 68, ProcessMvpSound },
    { 69, 69, ProcessSkidTrapSound },
    { 70, 70, ProcessLayerStep },
    { 71, 71, [](CQenEffect& e) { ProcessSlowOrbit(e); return true; } },
    { 72, 72, [](CQenEffect& e) { SpawnSpiralMotes(e); return true; } },
    { 73, 73, [](CQenEffect& e) { ProcessBlueRingPair(e); return true; } },
    { 74, 74, [](CQenEffect& e) { ProcessIceWallBlocks(e); return true; } },
    { 75, 75, ProcessGloriaSound },
    { 76, 76, ProcessMagnificatSound },
    { 77, 77, ProcessResurrectionSound },
    { 78, 78, ProcessRecoverySound },
    { 79, 79, [](CQenEffect& e) { ProcessEarthSpikeIce(e, 0); return true; } },
    { 80, 80, [](CQenEffect& e) { LaunchSpearVolley(e); return true; } },
    { 81, 81, [](CQenEffect& e) { ProcessRepeatedHitRings(e); return true; } },
    { 82, 82, [](CQenEffect& e) { SpawnBashFlare(e); return true; } },
    { 83, 83, ProcessSanctuarySound },
    { 84, 84, ProcessImpositioSound },
    { 85, 85, ProcessLexAeternaSound },
    { 86, 86, ProcessAspersio },
    { 87, 87, ProcessLexDivinaSound },
    { 88, 88, PlaySuffragiumLayer },
    { 89, 89, SpawnStormGustShards },
    { 90, 90, ProcessMeteorSounds },
    { 91, 91, ProcessBenedictio },
    { 92, 92, ProcessMeteorStrikeSound },
    { 93, 93, [](CQenEffect& e) { LaunchThunderBall(e, 0); return true; } },
    { 94, 94, [](CQenEffect& e) { SpawnPlasmaBlast(e, 0); return true; } },
    { 95, 95, ProcessQuagmireSound },
    { 96, 96, ProcessFirePillarA },
    { 97, 97, ProcessFirePillarB },
    { 98, 98, [](CQenEffect& e) { ProcessAdrenalineRush(e); return true; } },
    { 99, 99, [](CQenEffect& e) { ProcessFlasher(e); return true; } },
    { 100, 100, [](CQenEffect& e) { ProcessRemoveTrap(e); return true; } },
    { 101, 101, ProcessWeaponRepairSound },
    { 102, 102, ProcessFirePillarBlast },
    { 103, 103, ProcessWeaponPerfectionSound },
    { 104, 104, ProcessMaximizePowerSounds },
    { 105, 105, Nothing },
    { 106, 106, ProcessBlastMine },
    { 107, 107, ProcessClaymoreTrap },
    { 108, 108, ProcessFreezingTrap },
    { 109, 110, ProcessLayerStep },
    { 111, 111, PlaySpringTrapLayer },
    { 112, 112, ProcessKyrieEleisonSound },
    { 113, 113, ProcessMagnusSound },
    { 114, 114, [](CQenEffect& e) { ProcessVioletCross(e); return true; } },
    { 115, 115, [](CQenEffect& e) { ProcessBlitzBeat(e); return true; } },
    { 116, 116, [](CQenEffect& e) { SpawnWaterSplash(e); return true; } },
    { 117, 117, [](CQenEffect& e) { LaunchWaterBall(e); return true; } },
    { 118, 118, [](CQenEffect& e) { ProcessFireIvy(e); return true; } },
    { 119, 119, [](CQenEffect& e) { ProcessDetecting(e, 0); return true; } },
    { 120, 120, [](CQenEffect& e) { ProcessCloakingDim(e); return true; } },
    { 121, 121, [](CQenEffect& e) { ProcessStoneCurse(e); return true; } },
    { 122, 122, [](CQenEffect& e) { SpawnForwardRedRing(e); return true; } },
    { 123, 123, [](CQenEffect& e) { ProcessFrostDiverPath(e); return true; } },
    { 124, 124, ProcessPoisonReactSound },
    { 125, 125, [](CQenEffect& e) { ProcessPoisonAttack(e, 0); return true; } },
    { 126, 126, ProcessLayerStep },
    { 127, 127, ProcessPoisonReactSound },
    { 128, 128, [](CQenEffect& e) { ProcessStoneCurseCast(e); return true; } },
    { 129, 129, PlayVenomSplashLayer },
    { 130, 130, [](CQenEffect& e) { PlayQuickenLayer(e); return true; } },
    { 131, 131, ProcessAutoCounter },
    { 132, 132, [](CQenEffect& e) { ProcessOrbitingStones(e); return true; } },
    { 133, 134, ProcessLayerUntilDone },
    { 135, 135, ProcessLayerStep },
    { 136, 136, LayerIgnored },
    { 137, 137, [](CQenEffect& e) { ProcessGreenCross(e); return true; } },
    { 138, 138, [](CQenEffect& e) { ProcessRedRing(e, 0); return true; } },
    { 139, 139, ProcessLayerStep },
    { 140, 140, [](CQenEffect& e) { ProcessYellowRingPulse(e); return true; } },
    { 141, 141, ProcessLayerStep },
    { 142, 142, [](CQenEffect& e) { ProcessEarthSpike(e); return true; } },
    { 143, 144, ProcessLayerStep },
    { 145, 145, ProcessLayerLoop },
    { 146, 149, ProcessLayerStep },
};

} // namespace

// The rows sit in an unnamed namespace, so other source files cannot name them and this function
// is their way into a table. It only adds: it neither creates nor clears the table, which belongs
// to the caller and must outlive the call. Rows for other id ranges come from functions of the
// same shape, and a range moved between them has to leave one array when it enters the other, or
// two rows would claim the same id.
void AddRecipeRows0To149(CRecipeTable& table)
{
    // The whole array goes over at once, so a new row needs no change here. Being a constexpr
    // array at namespace scope, it exists for the whole run of the program, and its rows stay
    // valid however long the table is in use.
    table.Add(kRows0To149);
}
