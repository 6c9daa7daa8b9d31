#include "effect/qeneffect.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/wavecues.h"
#include "effect/recipetable.h"

namespace {

using namespace recipe;

constexpr SRecipeRow kRows491To599[] = {
    { 491, 492, LayerIgnored },
    { 507, 508, LayerIgnored },
    { 563, 563,
        [](CQenEffect& e) {
            if (e.m_frameCount >= 0 && e.m_frameCount <= 99 && e.m_frameCount % 5 == 0) {
                ShakeCamera(e);
            }
            return true;
        } },
    { 565, 565,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\h_moonlight_1.wav");
            return ProcessLayerStep(e);
        } },
    { 566, 566,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\h_moonlight_2.wav");
            return ProcessLayerStep(e);
        } },
    { 567, 567,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\h_moonlight_3.wav");
            return ProcessLayerStep(e);
        } },
    { 568, 568,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "levelup.wav");
            return ProcessLayerStep(e);
        } },
    { 569, 569, ProcessLayerStep },
    { 593, 598,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "_heal_effect.wav");
            return ProcessLayerStep(e);
        } },
};

} // namespace

void AddRecipeRows491To599(CRecipeTable& table)
{
    table.Add(kRows491To599);
}
