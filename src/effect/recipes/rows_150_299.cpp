#include "effect/qeneffect.h"
#include "effect/recipes/hitflashes.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/soundcues.h"
#include "effect/recipes/statusiconcolumn.h"
#include "effect/recipes/wavecues.h"
#include "effect/recipetable.h"

namespace {

using namespace recipe;

constexpr SRecipeRow kRows150To299[] = {
    { 150, 152, ProcessLayerStep },
    { 153, 153, ProcessConcentration },
    { 154, 154, ProcessRefineSuccessSound },
    { 155, 155, ProcessRefineFailSound },
    { 156, 158, ProcessLayerStep },
    { 161, 161, Nothing },
    { 164, 164, [](CQenEffect& e) { ShowStatusIconColumn(e); return true; } },
    { 167, 169, ProcessLayerStep },
    { 180, 180, [](CQenEffect& e) { ProcessHitRingDark(e); return true; } },
    { 181, 182, ProcessLayerStep },
    { 183, 183,
        [](CQenEffect& e) {
            if (e.m_frameCount == 0) {
                ProcessHitFlares(e, 1);
            }
            if (e.m_frameCount == 3 || e.m_frameCount == 7 || e.m_frameCount == 9) {
                ShakeCamera(e, 1);
            }
            return LayerStep(e);
        } },
    { 184, 184, [](CQenEffect& e) { ProcessHitRingDark(e); return true; } },
    { 186, 194, ProcessLayerStep },
    { 197, 197, ProcessLayerStep },
    { 198, 198, Nothing },
    { 199, 199, ProcessLayerStep },
    { 204, 207,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "_heal_effect.wav", -80);
            return ProcessLayerStep(e);
        } },
    { 208, 209,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\흡기.wav", -80);
            return ProcessLayerStep(e);
        } },
    { 210, 210,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "_heal_effect.wav", -80);
            return ProcessLayerStep(e);
        } },
    { 211, 211,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\흡기.wav", -80);
            return ProcessLayerStep(e);
        } },
    { 213, 214, ProcessLayerStep },
    { 234, 234,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\sage_spell breake.wav");
            return ProcessLayerStep(e);
        } },
    { 235, 235, ProcessLayerStep },
    { 245, 245,
        [](CQenEffect& e) {
            PlayScheduledWaves(e, { { 0, "effect\\cru_holy cross.wav" } });
            return ProcessLayerStep(e);
        } },
    { 251, 251, [](CQenEffect& e) { return LayerStep(e, -20); } },
    { 255, 258,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 10, "_enemy_hit_wind1.wav", -150);
            return ProcessLayerStep(e);
        } },
    { 268, 268, ProcessLayerStep },
    { 269, 272,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 6, "effect\\복호격.wav");
            return ProcessLayerStep(e);
        } },
    { 273, 273,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\mon_연환.wav");
            return ProcessLayerStep(e);
        } },
};

} // namespace

void AddRecipeRows150To299(CRecipeTable& table)
{
    table.Add(kRows150To299);
}
