#include "effect/qeneffect.h"
#include "effect/recipes/hitflashes.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipetable.h"

namespace {

using namespace recipe;

constexpr SRecipeRow kRows374To490[] = {
    { 390, 390,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\black_overthrust.wav");
            return LayerIgnored(e);
        } },
    { 391, 391, LayerIgnored },
    { 401, 401,
        [](CQenEffect& e) {
            const int frame = e.m_frameCount;
            if (frame >= 20 && frame <= 60 && frame % 10 == 0) {
                FollowAndWaveAt(e, frame, "effect\\EF_NapalmBeat.wav");
                ProcessHitFlares(e, 0);
            }
            return true;
        } },
    { 406, 407, LayerIgnored },
    { 440, 440,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\아숨프티오.wav");
            return LayerIgnored(e);
        } },
    { 443, 443, Nothing },
    { 489, 490, Nothing },
};

} // namespace

void AddRecipeRows374To490(CRecipeTable& table)
{
    table.Add(kRows374To490);
}
