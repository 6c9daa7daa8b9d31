/*
 * Places a set of light cones and a column around the master by copying a fixed table into the
 * parts of one band primitive. The mode chooses both the primitive's kind and its tint. There is
 * no frame test, so a caller that wants one set has to call it once.
 */
#include "effect/recipes/castingcones.h"

#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <array>

namespace {

// The mode that picks the pulsing column.
constexpr std::int8_t kPulsingMode = 33;
constexpr int kMinDuration = 70;

struct SConeLayer {
    std::int16_t alpha;
    std::int16_t arc;
    float spokeLength;
    std::int16_t start;
    std::int16_t tilt;
    float innerRadius;
};
// Three open cones rising at 70, 57 and 45 degrees, then the column.
constexpr std::array<SConeLayer, 4> kConeLayers { {
    { 180, 315, 25, 0, 70, 4.5f },
    { 180, 315, 22, 90, 57, 5.0f },
    { 180, 315, 19, 180, 45, 5.5f },
    { 70, 360, 250, 0, 89, 4.0f },
} };

} // namespace

namespace recipe {

void SpawnCastingCones(CQenEffect& effect, std::string_view texture, std::int8_t mode)
{
    // Comes before the launch so that the primitive gets the raised duration.
    if (effect.GetDuration() < kMinDuration) {
        effect.SetDuration(kMinDuration);
    }
    Follow(effect);
    const bool pulsing = mode == kPulsingMode;
    CEffectPrim* prim = LaunchBandPrim(effect, pulsing ? 25 : 23, texture);
    if (!prim) {
        return;
    }
    // Mode 33 is only a selector, so it must not reach m_scale as a preset number.
    prim->m_scale = pulsing ? 0.0f : float(mode);
    // Table row i describes part i, so the primitive needs at least four parts.
    for (std::size_t i = 0; i < kConeLayers.size(); ++i) {
        const SConeLayer& look = kConeLayers[i];
        SPrimPart& part = prim->m_part[i];
        BandOn(part, look.arc);
        part.alpha = look.alpha;
        part.size = look.spokeLength;
        part.index = look.start;
        part.shortParam = look.tilt;
        part.param = look.innerRadius;
        part.age = 0;
    }
}

} // namespace recipe
