#include "effect/qeneffect.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/soundcues.h"
#include "effect/recipetable.h"

namespace {

using namespace recipe;

constexpr SRecipeRow kRows900To999[] = {
    { 926, 926, ProcessLayerLoop },
    { 959, 960, ProcessLayerStep },
    { 964, 967, ProcessLayerStep },
    { 975, 975, ProcessLayerStep },
    { 987, 988, LayerIgnored },
};

} // namespace

void AddRecipeRows900To999(CRecipeTable& table)
{
    table.Add(kRows900To999);
}
