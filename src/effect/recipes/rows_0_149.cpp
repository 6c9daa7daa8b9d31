#include "effect/qeneffect.h"
#include "effect/recipes/hitflashes.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/soundcues.h"
#include "effect/recipes/wavecues.h"
#include "effect/recipetable.h"

namespace {

using namespace recipe;

constexpr SRecipeRow kRows0To149[] = {
    { 0, 0, [](CQenEffect& e) { ProcessHitRing(e); return true; } },
    { 1, 1, [](CQenEffect& e) { ProcessHitFlares(e, 0); return true; } },
    { 2, 2, [](CQenEffect& e) { ProcessHitLensBurst(e); return true; } },
    { 3, 3, [](CQenEffect& e) { ProcessHitLens(e); return true; } },
    { 4, 4, [](CQenEffect& e) { ProcessHitCrossFlare(e); return true; } },
    { 5, 5, [](CQenEffect& e) { ProcessHitCrossFlareSmall(e); return true; } },
    { 25, 25, ProcessLayerStep },
    { 29, 29, ProcessLayerStep },
    { 30, 30,
        [](CQenEffect& e) {
            PlayScheduledWaves(e, { { 0, "effect\\magician_thunderstorm.wav" } });
            return LayerStep(e);
        } },
    { 41, 41, ProcessAngelus },
    { 49, 49, ProcessFireHit },
    { 52, 52, ProcessLayerStep },
    { 64, 64, ProcessLayerStep },
    { 65, 65, ProcessInvenomSound },
    { 66, 66, ProcessCure },
    { 67, 67, ProcessProvokeSound },
    { 68, 68, ProcessMvpSound },
    { 69, 69, ProcessSkidTrapSound },
    { 70, 70, ProcessLayerStep },
    { 75, 75, ProcessGloriaSound },
    { 76, 76, ProcessMagnificatSound },
    { 77, 77, ProcessResurrectionSound },
    { 78, 78, ProcessRecoverySound },
    { 81, 81, [](CQenEffect& e) { ProcessRepeatedHitRings(e); return true; } },
    { 83, 83, ProcessSanctuarySound },
    { 84, 84, ProcessImpositioSound },
    { 85, 85, ProcessLexAeternaSound },
    { 87, 87, ProcessLexDivinaSound },
    { 88, 88,
        [](CQenEffect& e) {
            PlayScheduledWaves(e, { { 0, "effect\\priest_suffragium.wav" } });
            return LayerStep(e);
        } },
    { 90, 90, ProcessMeteorSounds },
    { 91, 91, ProcessBenedictio },
    { 92, 92, ProcessMeteorStrikeSound },
    { 95, 95, ProcessQuagmireSound },
    { 96, 96, ProcessFirePillarA },
    { 97, 97, ProcessFirePillarB },
    { 101, 101, ProcessWeaponRepairSound },
    { 102, 102, ProcessFirePillarBlast },
    { 103, 103, ProcessWeaponPerfectionSound },
    { 104, 104, ProcessMaximizePowerSounds },
    { 105, 105, Nothing },
    { 106, 106, ProcessBlastMine },
    { 107, 107, ProcessClaymoreTrap },
    { 108, 108, ProcessFreezingTrap },
    { 109, 110, ProcessLayerStep },
    { 111, 111,
        [](CQenEffect& e) {
            PlayScheduledWaves(e, { { 0, "effect\\hunter_springtrap.wav" } });
            return LayerStep(e);
        } },
    { 112, 112, ProcessKyrieEleisonSound },
    { 113, 113, ProcessMagnusSound },
    { 120, 120, [](CQenEffect& e) { ProcessCloakingDim(e); return true; } },
    { 124, 124, ProcessPoisonReactSound },
    { 126, 126, ProcessLayerStep },
    { 127, 127, ProcessPoisonReactSound },
    { 129, 129,
        [](CQenEffect& e) {
            PlayScheduledWaves(e, { { 10, "effect\\assasin_venomsplasher.wav" } });
            return LayerStep(e);
        } },
    { 131, 131, ProcessAutoCounter },
    { 133, 134, ProcessLayerUntilDone },
    { 135, 135, ProcessLayerStep },
    { 136, 136, LayerIgnored },
    { 139, 139, ProcessLayerStep },
    { 141, 141, ProcessLayerStep },
    { 143, 144, ProcessLayerStep },
    { 145, 145, ProcessLayerLoop },
    { 146, 149, ProcessLayerStep },
};

} // namespace

void AddRecipeRows0To149(CRecipeTable& table)
{
    table.Add(kRows0To149);
}
