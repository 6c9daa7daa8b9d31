#include "effect/qeneffect.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/wavecues.h"
#include "effect/recipetable.h"

namespace {

using namespace recipe;

constexpr SRecipeRow kRows300To373[] = {
    { 305, 305,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\p_success.wav");
            return LayerStep(e);
        } },
    { 306, 306,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\p_failed.wav");
            return LayerStep(e);
        } },
    { 311, 311,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\고성방가.wav");
            return LayerStep(e);
        } },
    { 357, 357, Nothing },
    { 371, 372, ProcessLayerStep },
};

} // namespace

void AddRecipeRows300To373(CRecipeTable& table)
{
    table.Add(kRows300To373);
}
