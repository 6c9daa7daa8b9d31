#include "effect/qeneffect.h"
#include "effect/recipes/reciperows.h"
#include "effect/recipes/wavecues.h"
#include "effect/recipetable.h"

namespace {

using namespace recipe;

// Follows the master on every call, with its wave on frame 1; the clip step's result is
// dropped.
bool FollowWithWaveOnFrameOne(CQenEffect& effect, std::string_view wave)
{
    Follow(effect);
    PlayScheduledWaves(effect, { { 1, wave } });
    return LayerIgnored(effect);
}

// The kick's wave, sounding lower as it falls: 5 - frame up to frame 50, then -50.
bool FallingKickWaves(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    if (frame >= 5 && frame <= 65 && (frame - 5) % 15 == 0) {
        Follow(effect);
        PlayWaveAtListener(effect, "effect\\T_날라차기.wav", frame <= 50 ? float(5 - frame) : -50.0f);
    }
    return true;
}

constexpr SRecipeRow kRows700To799[] = {
    { 704, 706, LayerIgnored },
    { 708, 708,
        [](CQenEffect& e) {
            PlayScheduledWaves(e, { { 0, "effect\\wizard_stormgust.wav" } });
            return LayerIgnored(e);
        } },
    { 709, 709, LayerIgnored },
    { 717, 717, ProcessLayerStep },
    { 721, 721, LayerIgnored },
    { 727, 727, [](CQenEffect& e) { return FollowWithWaveOnFrameOne(e, "crimson_r.wav"); } },
    { 728, 728, [](CQenEffect& e) { return FollowWithWaveOnFrameOne(e, "hell_in.wav"); } },
    { 731, 731, LayerIgnored },
    { 734, 734, [](CQenEffect& e) { return FollowWithWaveOnFrameOne(e, "chainlight.wav"); } },
    { 744, 744, [](CQenEffect& e) { ProcessCloakingDim(e); return true; } },
    { 745, 745, [](CQenEffect& e) { return FollowWithWaveOnFrameOne(e, "aimed.wav"); } },
    { 746, 746, [](CQenEffect& e) { return FollowWithWaveOnFrameOne(e, "arrowstorm.wav"); } },
    { 747, 748, [](CQenEffect& e) { return FollowWithWaveOnFrameOne(e, "lauagnus.wav"); } },
    { 749, 749,
        [](CQenEffect& e) {
            Follow(e);
            return LayerIgnored(e);
        } },
    { 769, 769, FallingKickWaves },
    { 771, 771,
        [](CQenEffect& e) {
            if (e.m_frameCount == 1) {
                PlayWaveAtListener(e, "effect\\assasin_enchantpoison.wav");
                PlayWaveAtListener(e, "effect\\EF_PoisonAttack.wav");
            }
            return true;
        } },
    { 776, 776,
        [](CQenEffect& e) {
            if (e.m_frameCount == 45) {
                PlayWaveAtListener(e, "effect\\데스페라도.wav");
            }
            return true;
        } },
    { 795, 795, ProcessFirePillarBlast },
};

} // namespace

void AddRecipeRows700To799(CRecipeTable& table)
{
    table.Add(kRows700To799);
}
