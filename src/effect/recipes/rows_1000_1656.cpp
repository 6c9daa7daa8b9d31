#include "actor/gameactor.h"
#include "effect/qeneffect.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/soundcues.h"
#include "effect/recipes/wavecues.h"
#include "effect/recipetable.h"

namespace {

using namespace recipe;

// The clip sits 5 above the master's mount height (0 for a master that is not an actor).
bool LayerAboveMount(CQenEffect& effect)
{
    const auto* actor = dynamic_cast<const CGameActor*>(effect.Master());
    const int mountHeight = actor ? actor->GetMountHeightOffsetInt() : 0;
    return LayerStep(effect, float(-5 - mountHeight));
}

constexpr SRecipeRow kRows1000To1656[] = {
    { 1006, 1006, LayerIgnored },
    { 1015, 1015,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\p_success.wav");
            return ProcessLayerStep(e);
        } },
    { 1016, 1018,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\p_failed.wav");
            return ProcessLayerStep(e);
        } },
    { 1019, 1021, ProcessLayerStep },
    { 1029, 1029, ProcessLayerStep },
    { 1031, 1031, ProcessLayerStep },
    { 1033, 1033, ProcessLayerStep },
    { 1040, 1040, [](CQenEffect& e) { return LayerStep(e, 40); } },
    { 1042, 1042, ProcessFullThrottle },
    { 1043, 1043,
        [](CQenEffect& e) {
            PlayScheduledWaves(e, { { 0, "effect\\sr_flashcombo.wav" } });
            return LayerStep(e);
        } },
    { 1044, 1044, ProcessLuxAnimaSound },
    { 1046, 1046, ProcessElementalShieldSound },
    { 1047, 1047, ProcessOffertorium },
    { 1048, 1048, [](CQenEffect& e) { return LayerStep(e, 0); } },
    { 1049, 1049, ProcessIllusionDopingSound },
    { 1050, 1050, [](CQenEffect& e) { return LayerStep(e, -25); } },
    { 1055, 1055, ProcessLayerStep },
    { 1057, 1057, LayerAboveMount },
    { 1132, 1132,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\mon_금강불괴.wav");
            return true;
        } },
};

} // namespace

void AddRecipeRows1000To1656(CRecipeTable& table)
{
    table.Add(kRows1000To1656);
}
