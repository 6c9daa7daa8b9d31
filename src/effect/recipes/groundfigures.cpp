/*
 * Launches flat figures made of one primitive each, with parts spaced evenly by angle.
 * LaunchFigure makes the primitive and switches its parts off, but unlike a frame-0 helper it does
 * not look at the counter, so each routine or its caller decides when to launch. The two magic
 * squares share LaunchSquare and differ in texture, scale, radius and timing.
 */
#include "effect/recipes/groundfigures.h"

#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <array>
#include <cstddef>

namespace {

// The figure's primitive with every part off, or null without a world.
CEffectPrim* LaunchFigure(CQenEffect& effect, int kind, std::string_view texture)
{
    // No frame test here: each call makes a new primitive, so callers must limit how often they
    // get this far.
    CEffectPrim* prim = recipe::LaunchBandPrim(effect, kind, texture);
    if (prim) {
        recipe::LayersOff(*prim);
    }
    return prim;
}

// Four quarter-turned parts of a magic square of that size.
void LaunchSquare(CQenEffect& effect, std::string_view texture, float scale, float radius, std::int16_t angle)
{
    CEffectPrim* prim = LaunchFigure(effect, 75, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = scale;
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& part = recipe::PartOn(prim->m_part[k]);
        part.size = radius;
        // An angle of 30 puts the four parts at 30, 120, 210 and 300.
        part.index = std::int16_t(angle + 90 * int(k));
        part.alpha = 0;
        part.param = 2.0f;
        part.params[0] = 1.0f;
        part.bytes[0] = 0;
    }
}

} // namespace

namespace recipe {

void LaunchGroundRingPair(CQenEffect& effect, std::uint8_t variant)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchFigure(effect, 37, variant != 0 ? "effect\\ring_black.tga" : "effect\\ring_yellow.tga");
    if (!prim) {
        return;
    }
    prim->m_scale = 1.0f;
    for (std::size_t k = 0; k < 2; ++k) {
        SPrimPart& part = recipe::PartOn(prim->m_part[k]);
        part.size = 60;
        // The two rings start at 0 and 90.
        part.index = std::int16_t(90 * k);
        part.alpha = 0;
        part.params[0] = 24.0f;
        part.params[1] = 3.2f;
        part.params[2] = 0;
    }
}

void LaunchGrandCrossRings(CQenEffect& effect, std::int16_t layerAlpha, std::uint8_t variant)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    // Played before the launch, so it sounds even if no primitive can be made.
    PlayWaveAtEffect(effect, "effect\\cru_grand cross.wav");
    CEffectPrim* prim = LaunchFigure(effect, 34, variant != 0 ? "effect\\ring_black.tga" : "effect\\ring_white.tga");
    if (!prim) {
        return;
    }
    prim->m_scale = variant != 0 ? 12 : 1;
    constexpr std::array<std::int16_t, 4> kStarts { 180, 90, 0, 270 };
    // Row k belongs to the same part as entry k of the start angles, so the two tables must be
    // reordered together. Both have four entries, which is also the highest part count the loop
    // below can serve.
    constexpr std::array<std::array<std::uint8_t, 2>, 4> kEnds { { { 23, 23 }, { 23, 233 }, { 233, 233 }, { 233, 23 } } };
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& part = recipe::PartOn(prim->m_part[k]);
        part.spin = 90;
        part.size = 120;
        // The caller's value is used as given, for all parts alike.
        part.alpha = layerAlpha;
        part.param = 19.9f;
        part.shortParam = 90;
        part.bytes[4] = variant;
        part.index = kStarts[k];
        part.bytes[0] = kEnds[k][0];
        part.bytes[1] = kEnds[k][1];
    }
}

void LaunchMagicTargetMark(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    if (CEffectPrim* prim = LaunchFigure(effect, 112, "effect\\magic_target.tga")) {
        recipe::PartOn(prim->m_part[0]).index = 0;
    }
}

bool LaunchGreenMagicSquare(CQenEffect& effect, std::int16_t angle)
{
    Follow(effect);
    // The square appears on frame 5 alone; the other frames only follow the master and return the
    // step result.
    if (effect.m_frameCount == 5) {
        LaunchSquare(effect, "effect\\magic_green.tga", 9.0f, 2.0f, angle);
    }
    // With a non-zero angle the result is true and LayerStep is not called. When several squares
    // are launched at different angles for one effect, only the call with angle 0 therefore does
    // the stepping.
    return angle != 0 || LayerStep(effect, 0);
}

void LaunchBlueMagicSquare(CQenEffect& effect, std::int16_t angle)
{
    Follow(effect);
    // Launches on every call whatever the frame, so the caller must choose the frame.
    LaunchSquare(effect, "effect\\magic_blue.tga", 4.0f, 1.5f, angle);
}

void LaunchRestartingHalo(CQenEffect& effect, std::string_view texture, std::uint8_t variant)
{
    Follow(effect);
    // Runs before the frame test, which lets the halo start again once the counter has wrapped to
    // 0.
    EndlessWrap(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchFigure(effect, 28, texture);
    if (!prim) {
        return;
    }
    prim->m_renderFlags = 13;
    // Variant 0 and anything above 3 share the scale 4.
    switch (variant) {
    case 1: prim->m_scale = 15; break;
    case 2: prim->m_scale = 17; break;
    case 3: prim->m_scale = 18; break;
    default: prim->m_scale = 4; break;
    }
    for (std::size_t k = 0; k < 2; ++k) {
        SPrimPart& part = recipe::PartOn(prim->m_part[k]);
        part.param = variant == 3 ? 24 : 15;
        // Places the two parts opposite each other, at 0 and 180.
        part.shortParam = std::int16_t(180 * k);
        part.alpha = 200;
        part.params[0] = -1.0f;
    }
}

} // namespace recipe
