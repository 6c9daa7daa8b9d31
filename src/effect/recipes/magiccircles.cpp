/*
 * Sets up flat plates and spark layers, each routine launching one primitive on frame 0 through
 * FollowAndLaunchAt. That call returns null when nothing was launched, which ends the routine
 * early. The variant selects size, scale, starting opacity and turn.
 */
#include "effect/recipes/magiccircles.h"

#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/scripted/qeneffect.h"

#include <cmath>
#include <cstddef>

namespace {

// The plate's half-size when the map gives none.
constexpr float kDefaultPlateSize = 40.0f;

// Variants outside the listed cases, 0 and 5 among them, get 30 and ignore the map's value.
float PlateSize(const CQenEffect& effect, std::int8_t variant)
{
    switch (variant) {
    case 2:
    case 3:
        return kDefaultPlateSize;
    case 4:
    case 14:
        // The size comes from the map's effect maker as it stands, fractions included; a map
        // file's value that is no finite size gives the default.
        return std::isfinite(effect.m_msgParam[0]) && effect.m_msgParam[0] > 0 ? effect.m_msgParam[0]
                                                                               : kDefaultPlateSize;
    default:
        return 30.0f;
    }
}

} // namespace

namespace recipe {

void LaunchMagicCircle(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 26, texture);
    if (!prim) {
        return;
    }
    // Values of 110 and above make the plate drawer use the turning angle.
    prim->m_scale = variant == 4 || variant == 14 ? 111.0f : variant == 5 ? 112.0f : 110.0f;
    SPrimPart& plate = prim->m_part[0];
    PartOn(plate);
    plate.param = PlateSize(effect, variant);
    // Three starting looks: nearly opaque at 250, 200 for variants 0 and 2, and a faint 50 at
    // angle 358 for the rest.
    if (variant == 4 || variant == 5 || variant == 14) {
        plate.index = 0;
        plate.alpha = 250;
        plate.params[0] = -0.5f;
    } else if (variant == 0 || variant == 2) {
        plate.index = 0;
        plate.alpha = 200;
        plate.params[0] = -0.5f;
    } else {
        plate.index = 358;
        plate.alpha = 50;
        plate.params[0] = -0.4f;
    }
    // The variant travels on as a float in params[4], beside the scale chosen from it above.
    plate.params[4] = float(variant);
}

void LaunchCircleSparkLayer(CQenEffect& effect, std::string_view texture, std::uint8_t k, std::int8_t variant)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 27, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    for (SPrimPart& layer : prim->m_part) {
        PartOn(layer);
        layer.size = 0.15f;
        layer.param = 1.0f;
        for (std::size_t j = 0; j < 8; ++j) {
            // Each layer draws its own eight angles, so the four do not line up.
            layer.params[j] = float(EffectRand(360));
        }
        for (auto& point : layer.quad.p) {
            // The four points start together, above the origin because smaller y is higher: k = 3
            // gives y = -6.
            point = { 0, -2.0f * float(k), 0 };
        }
        layer.bytes[0] = 1;
        layer.bytes[1] = variant == 2 ? 2 : 0;
    }
}

void LaunchPulsingPlates(CQenEffect& effect, std::string_view texture)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 28, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 4;
    for (std::size_t i = 0; i < 2; ++i) {
        SPrimPart& plate = prim->m_part[i];
        PartOn(plate);
        plate.param = 46;
        plate.alpha = 25;
        plate.params[0] = -1.0f;
        // The pulse phase.
        plate.shortParam = i == 0 ? 0 : 180;
    }
}

} // namespace recipe
