#include "effect/qeneffect.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/wavecues.h"
#include "effect/recipetable.h"

namespace {

using namespace recipe;

constexpr SRecipeRow kRows600To699[] = {
    { 603, 603, ProcessLayerStep },
    { 608, 608,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 45, "_heal_effect.wav");
            return ProcessLayerStep(e);
        } },
    { 609, 609,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 50, "caramel_die.wav");
            return ProcessLayerStep(e);
        } },
    { 635, 635,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\폭염룡.wav");
            return LayerIgnored(e);
        } },
    { 636, 636,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 0, "effect\\빙정락.wav");
            return LayerIgnored(e);
        } },
    { 646, 646, LayerIgnored },
    { 649, 649, LayerIgnored },
    { 668, 668,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 1, "effect\\dragonfear.wav");
            if (e.m_frameCount == 1) {
                ShakeCamera(e);
            }
            return LayerIgnored(e);
        } },
    { 670, 670, LayerIgnored },
    { 677, 677,
        [](CQenEffect& e) {
            FollowAndWaveAt(e, 1, "effect\\wideb.wav");
            return LayerIgnored(e);
        } },
    { 699, 699, LayerIgnored },
};

} // namespace

void AddRecipeRows600To699(CRecipeTable& table)
{
    table.Add(kRows600To699);
}
