/*
 * Builds one kind-29 primitive when the effect's counter is 0 and fills it completely at that
 * moment. LaunchFloatingMotes first follows the master and wraps the counter, then asks the
 * variant helpers for texture, height, visible parts and motion code, while FillMotes places the
 * motes and draws their angles. Nothing carries over between calls here except the effect's own
 * counter.
 */
#include "effect/recipes/floatingmotes.h"

#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace {

// Where each mote keeps its offset (a point of the part's quad) and its four angles (from this
// spoke on), for motes A, B, C and D in turn.
constexpr std::array<std::size_t, 4> kMotePoint { 2, 0, 3, 1 };
constexpr std::array<std::size_t, 4> kMoteAngles { 0, 4, 8, 12 };
// Variant 4's fixed heights of motes A..D.
constexpr std::array<float, 4> kStackedHeights { -40, -50, -60, -70 };

std::string_view MoteTexture(std::uint8_t variant)
{
    if (variant == 3) {
        return "effect\\ghost.bmp";
    }
    return variant == 0 ? "effect\\freezing_circle.bmp" : "effect\\whitelight.tga";
}

float MoteHeight(std::uint8_t variant)
{
    if (variant == 3) {
        return 3.2f;
    }
    return variant == 0 || variant == 2 || variant == 7 ? 0.8f : 2.4f;
}

bool PartShown(std::uint8_t variant, std::size_t k)
{
    if (variant == 3) {
        return k == 0;
    }
    return variant == 7 || variant == 8 ? k < 2 : true;
}

std::uint8_t MotionCode(std::uint8_t variant)
{
    switch (variant) {
    case 1: return 1;
    case 3: return 11;
    case 4: return 14;
    case 5:
    case 7:
    case 8: return 15;
    case 6: return 16;
    default: return 0;
    }
}

void FillMotes(SPrimPart& part, std::uint8_t variant)
{
    for (const std::size_t point : kMotePoint) {
        std::array<float, 3>& mote = part.quad.p[point];
        if (variant == 3) {
            // EffectRand(n) yields 0 to n-1, so x and z fall between -8 and 6 here, and x between
            // -17 and 17 for variant 6.
            mote[0] = float(EffectRand(15) - 8);
            mote[2] = float(EffectRand(15) - 8);
        } else if (variant == 6) {
            mote[0] = float(EffectRand(35) - 17);
            mote[2] = 0;
        } else {
            mote[0] = 0;
            mote[2] = 0;
        }
    }
    for (std::size_t m = 0; m < kMotePoint.size(); ++m) {
        float& y = part.quad.p[kMotePoint[m]][1];
        // Drawn for every variant, even where a fixed height replaces it just below.
        y = float(EffectRand(100));
        if (variant == 4) {
            // Heights go by mote, not by quad point: mote A, stored in point 2, gets -40 and mote
            // B, in point 0, gets -50.
            y = kStackedHeights[m];
        } else if (variant == 5 || variant == 7) {
            y = 0;
        } else if (variant == 6) {
            y = float(-40 - EffectRand(40));
        }
    }
    // Blocks starting at 0, 4, 8 and 12 fill params 0 to 15 without overlap.
    for (const std::size_t first : kMoteAngles) {
        for (std::size_t i = 0; i < 4; ++i) {
            part.params[first + i] = float(EffectRand(360));
        }
    }
}

} // namespace

namespace recipe {

void LaunchFloatingMotes(CQenEffect& effect, std::uint8_t variant)
{
    Follow(effect);
    // Must come before the frame test, so that the test sees the counter after any wrap.
    EndlessWrap(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchBandPrim(effect, 29, MoteTexture(variant));
    if (!prim) {
        return;
    }
    prim->m_scale = variant == 2 ? 7 : 0;
    const std::uint8_t code = MotionCode(variant);
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& part = prim->m_part[k];
        // A part that is not shown still gets its full data below; only its state differs.
        part.state = PartShown(variant, k) ? 1 : 0;
        part.size = variant == 3 ? 0.6f : 0.15f;
        part.param = MoteHeight(variant);
        FillMotes(part, variant);
        part.bytes[0] = code;
        // Variants 5, 7 and 8 share code 15, so byte 5 carries the variant to tell them apart.
        if (code == 15) {
            std::fill_n(part.bytes.begin() + 1, 4, std::uint8_t(0));
            part.bytes[5] = variant;
        }
    }
}

} // namespace recipe
