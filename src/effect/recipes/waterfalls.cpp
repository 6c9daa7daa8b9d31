/*
 * Launches the falling sheets and splash droplets of a waterfall and fills in their parts by hand.
 * LaunchAtStart gates both launchers: past frame 0 it still follows the master but returns null,
 * so they leave before touching a part. LaunchWaterfallOfId turns an id into the three switches
 * and passes the first two on to the splashes, so that the droplets lie along the same axis and
 * width as the sheets.
 */
#include "effect/recipes/waterfalls.h"

#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

constexpr int kFirstWaterfallId = 349;
constexpr int kLastWaterfallId = 356;

// Follows the master and, on frame 0, launches the kind with render flags 5 and the effect's
// duration; null otherwise.
CEffectPrim* LaunchAtStart(CQenEffect& effect, int kind)
{
    recipe::Follow(effect);
    if (effect.m_frameCount != 0) {
        return nullptr;
    }
    CEffectPrim* prim = recipe::LaunchPrim(effect, kind);
    // The launch can yield nothing, and that null goes back to the callers, which treat it like a
    // later frame.
    if (prim) {
        prim->m_renderFlags = 5;
        prim->m_duration = effect.GetDuration();
    }
    return prim;
}

} // namespace

namespace recipe {

void LaunchWaterfall(CQenEffect& effect, std::string_view, std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    CEffectPrim* prim = LaunchAtStart(effect, 79);
    if (!prim) {
        return;
    }
    if (c == 0) {
        SetPrimTextures(*prim, { "effect\\waterfall11.tga", "effect\\waterfall12.tga", "effect\\waterfall13.tga" });
    } else if (c == 1) {
        SetPrimTextures(*prim, { "effect\\waterfall31.tga", "effect\\waterfall32.tga", "effect\\waterfall33.tga" });
    } else {
        // Three slots that stay empty.
        prim->SetTextures({ nullptr, nullptr, nullptr });
    }
    // A value from the map file: converted through the checked rule, kept as its low byte.
    const auto fromMap = static_cast<std::uint8_t>(WholeDegrees(effect.m_msgParam[0]));
    // With four sheets the sizes run 80, 67, 54, 41 and the depths -1, 0, 1, 2, so the sheets
    // never share a plane.
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& sheet = prim->m_part[i];
        const float fi = float(i);
        PartOn(sheet);
        sheet.alpha = std::int16_t(80 + i);
        sheet.bytes[0] = a;
        // Gives 36 to 39 for a full fall and 18 to 21 for a narrow one; any other b leaves the
        // value from the launch.
        if (b == 0) {
            sheet.param = 36 + fi;
        } else if (b == 1) {
            sheet.param = 18 + fi;
        }
        // Only the low byte survives: a converted value of 300 is stored as 44.
        sheet.bytes[2] = fromMap;
        for (std::size_t k = 0; k < 20; ++k) {
            sheet.params[k] = 40.0f * float(k);
        }
        sheet.quad.p[0][2] = fi - 1;
        sheet.size = 80 - 13 * fi;
        sheet.bytes[1] = 0;
    }
}

void LaunchWaterSplash(CQenEffect& effect, std::uint8_t a, std::uint8_t b)
{
    CEffectPrim* prim = LaunchAtStart(effect, 80);
    if (!prim) {
        return;
    }
    // Nine chances in ten for the freeze texture.
    const bool freeze = EffectRand(10) > 0;
    SetPrimTextures(*prim, { freeze ? "effect\\freeze_a_small.bmp" : "effect\\waterp1.tga" });
    prim->m_scale = 4;
    // The droplets' points and the first of their four angles.
    constexpr std::array<std::size_t, 4> kPoint { 2, 0, 3, 1 };
    for (SPrimPart& layer : prim->m_part) {
        layer.state = 1;
        layer.size = 0.05f;
        layer.bytes[11] = a;
        layer.bytes[12] = b;
        layer.param = freeze ? 4.5f : 7.0f;
        layer.bytes[0] = 2;
        // Droplet d fills point kPoint[d] and the angles 4d to 4d + 3, so droplet 3 writes point 1
        // and params 12 to 15.
        for (std::size_t d = 0; d < 4; ++d) {
            // x spans -22 to 22 for a full fall and -11 to 11 for a narrow one.
            float x = b == 0 ? float(EffectRand(45) - 22) : float(EffectRand(23) - 11);
            const float y = float(EffectRand(30));
            float z = float(EffectRand(11) - 5);
            if (a == 1) {
                // The sheet faces the other way.
                std::swap(x, z);
            }
            layer.quad.p[kPoint[d]] = { x, y, z };
            for (std::size_t j = 0; j < 4; ++j) {
                layer.params[4 * d + j] = float(EffectRand(360));
            }
        }
    }
}

void LaunchWaterfallOfId(CQenEffect& effect, int effectId)
{
    if (effectId < kFirstWaterfallId || effectId > kLastWaterfallId) {
        return;
    }
    // Id 354 gives k = 5, so a = 1, b = 0 and c = 1: a turned, full-width fall with the second
    // texture set and 40 splashes.
    const int k = effectId - kFirstWaterfallId;
    const auto a = std::uint8_t(k % 2);
    const auto b = std::uint8_t((k / 2) % 2);
    const auto c = std::uint8_t(k / 4);
    LaunchWaterfall(effect, "", a, b, c);
    const int splashes = b == 0 ? 40 : 20;
    // Each call makes its own frame check, so after frame 0 the loop launches nothing and merely
    // follows the master again.
    for (int i = 0; i < splashes; ++i) {
        LaunchWaterSplash(effect, a, b);
    }
}

} // namespace recipe
