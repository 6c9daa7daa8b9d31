/*
 * Launches spark and firework primitives made of many parts and scatters those parts at random. A
 * launcher checks the frame counter, gets its primitive from LaunchSparkPrim or
 * LaunchSparkAtEffect, and then gives each part it uses an age, a place, a size or speed value and
 * style bytes. Negative ages stagger the parts, so one launch does not show everything at once.
 * The burst functions only repeat the single launchers, which do their own frame tests.
 */
#include "effect/recipes/sparksfireworks.h"

#include "3dlib/trigtables.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"

#include <cstddef>
#include <initializer_list>

namespace {

// A spark primitive: render flags 5, the effect's duration, the textures, scale 0; null
// without a world.
CEffectPrim* LaunchSparkPrim(CQenEffect& effect, int kind, std::initializer_list<std::string_view> textures)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kind);
    if (!prim) {
        return nullptr;
    }
    // Assigned outright, so it replaces any render flags the launch set.
    prim->m_renderFlags = 5;
    prim->m_duration = effect.GetDuration();
    recipe::SetPrimTextures(*prim, textures);
    prim->m_scale = 0;
    return prim;
}

// The same placed at the effect.
CEffectPrim* LaunchSparkAtEffect(CQenEffect& effect, int kind, std::initializer_list<std::string_view> textures)
{
    CEffectPrim* prim = LaunchSparkPrim(effect, kind, textures);
    if (prim) {
        prim->m_pos = effect.m_pos;
    }
    return prim;
}

// A spark layer on at that age (a negative age starts it late), fading in from alpha 0.
void SparkOn(SPrimPart& part, int age)
{
    // Resets just these five fields. Position, param, params and bytes are left to the caller, and
    // a caller that wants its own index or spin must set them after this call.
    part.state = 1;
    part.age = age;
    part.alpha = 0;
    part.index = 0;
    part.spin = 0;
}

// The pop sparks' final byte by variant.
std::uint8_t PopSparkStyle(std::int8_t variant)
{
    switch (variant) {
    case 0: return 11;
    case 1:
    case 2: return 1;
    case 3: return 13;
    default: return 0;
    }
}

} // namespace

namespace recipe {

int FireworkStartFrame(std::int8_t variant)
{
    // Variants 0 and 1 have fixed frames; any other variant is itself the frame, so 20 starts on
    // frame 20.
    return variant == 0 ? 35 : variant == 1 ? 0 : variant;
}

void LaunchThunderSparks(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchSparkAtEffect(effect, 59, { "effect\\thunder_center.bmp" });
    if (!prim) {
        return;
    }
    for (SPrimPart& spark : prim->m_part) {
        // Ages run from -10 to -1, so the sparks appear one after another: a draw of 3 gives -7.
        SparkOn(spark, EffectRand(10) - 10);
        spark.param = 0.1f + 0.03f * float(EffectRand(16));
        const float x = effect.m_pos[0] + float(EffectRand(9) - 4);
        const float z = effect.m_pos[2] + float(EffectRand(9) - 4);
        spark.quad.p[0] = { x, effect.m_pos[1], z };
        spark.params[1] = 0.01f * float(EffectRand(10));
        spark.params[2] = 0.2f + 0.01f * float(EffectRand(40));
        spark.bytes[2] = 10;
    }
}

void LaunchBallSparks(CQenEffect& effect, std::string_view, std::int8_t variant)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    // The texture argument is ignored; the variant alone picks the pair, and any value other than
    // 1 or 2 gets the last one.
    CEffectPrim* prim = variant == 1 ? LaunchSparkAtEffect(effect, 59, { "effect\\thunder_ball_0002.bmp", "effect\\thunder_ball_0003.bmp" })
        : variant == 2             ? LaunchSparkAtEffect(effect, 59, { "effect\\meteo_comet_b.bmp", "effect\\meteo_comet_c.bmp" })
                                   : LaunchSparkAtEffect(effect, 59, { "effect\\pok1.tga", "effect\\pok3.tga" });
    if (!prim) {
        return;
    }
    const std::uint8_t style = variant == 0 ? 11 : variant == 1 ? 1 : variant == 2 ? 7 : 0;
    // The sparks gather round the launch vector, although the primitive itself is placed at the
    // effect's position.
    const auto& target = effect.m_launchVec;
    for (SPrimPart& spark : prim->m_part) {
        SparkOn(spark, 0);
        spark.param = 1.2f + 0.08f * float(EffectRand(10));
        // A draw of 0 to 8 less 4 spreads the sparks evenly from -4 to 4 on each horizontal axis.
        const float x = target[0] + float(EffectRand(9) - 4);
        const float z = target[2] + float(EffectRand(9) - 4);
        spark.quad.p[0] = { x, target[1] - 6, z };
        spark.params[2] = 0.1f + 0.01f * float(EffectRand(20));
        spark.bytes[1] = 1;
        spark.bytes[2] = style;
    }
}

void LaunchPopSparks(CQenEffect& effect, std::string_view, std::int8_t variant)
{
    Follow(effect);
    const int first = variant == 2 ? 40 : 0;
    const int frame = effect.m_frameCount;
    // One primitive on every fourth frame of an 81-frame window, both ends included, which makes
    // 21 launches. Variant 2 runs from frame 40 to 120, the others from 0 to 80.
    if (frame < first || frame > first + 80 || (frame - first) % 4 != 0) {
        return;
    }
    CEffectPrim* prim = LaunchSparkAtEffect(effect, 59, { "effect\\pok1.tga", "effect\\pok3.tga" });
    if (!prim) {
        return;
    }
    for (SPrimPart& spark : prim->m_part) {
        SparkOn(spark, 0);
        spark.param = 2.0f + 0.1f * float(EffectRand(10));
        const float x = effect.m_pos[0] + float(EffectRand(11) - 5);
        const float z = effect.m_pos[2] + float(EffectRand(11) - 5);
        spark.quad.p[0] = { x, effect.m_pos[1] - 6, z };
        spark.params[2] = 0.1f + 0.01f * float(EffectRand(20));
        spark.bytes[1] = 1;
        spark.bytes[2] = PopSparkStyle(variant);
    }
}

void LaunchFireworkPops(CQenEffect& effect, std::string_view texture, std::int16_t angle, std::int8_t variant)
{
    // An exact match, so each call site launches on a single frame and calls on other frames cost
    // nothing.
    if (effect.m_frameCount != FireworkStartFrame(variant)) {
        return;
    }
    CEffectPrim* prim = LaunchSparkPrim(effect, 94, { texture });
    if (!prim) {
        return;
    }
    for (SPrimPart& pop : prim->m_part) {
        // Each call fills a quarter circle beginning at the given angle: 270 with a draw of 50
        // gives 320. The remainder brings sums of 360 and more back into range.
        const int a = (angle + EffectRand(90)) % 360;
        pop.state = 1;
        // The hop's direction, kept as the 16-bit tilt the kind reads.
        pop.shortParam = std::int16_t(a);
        pop.quad.p[2] = { 4.0f * GetCos(a), 0, 4.0f * GetSin(a) };
        pop.quad.p[0][1] = -4;
        pop.age = -EffectRand(11);
        pop.param = 2.5f + 0.2f * float(EffectRand(11));
        pop.size = 0.03f;
        pop.alpha = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            pop.params[j] = float(EffectRand(360));
        }
    }
}

void LaunchArcFlash(CQenEffect& effect, std::string_view texture)
{
    Follow(effect);
    // The same frame that FireworkStartFrame gives for variant 0, but written separately, so a
    // change to one does not move the other.
    if (effect.m_frameCount != 35) {
        return;
    }
    CEffectPrim* prim = LaunchSparkPrim(effect, 95, { texture });
    if (!prim) {
        return;
    }
    // All layers go off first, then part 0 alone is turned on.
    LayersOff(*prim);
    SPrimPart& arc = prim->m_part[0];
    SparkOn(arc, 0);
    arc.param = 22;
    // The position is split over two points: x and z go into p[0], the height into p[2].
    arc.quad.p[0][0] = effect.m_pos[0];
    arc.quad.p[0][2] = effect.m_pos[2];
    arc.quad.p[2][1] = effect.m_pos[1] - 8;
    // Set after SparkOn, which would otherwise put index and spin back to 0.
    arc.index = std::int16_t(EffectRand(360));
    arc.spin = 135;
    arc.bytes[2] = 2;
}

void LaunchFireworkGlitter(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    if (effect.m_frameCount != FireworkStartFrame(variant)) {
        return;
    }
    CEffectPrim* prim = LaunchSparkPrim(effect, 96, { texture });
    if (!prim) {
        return;
    }
    LayersOff(*prim);
    // Variant 1 writes parts 0 to 3, so the primitive must hold at least four parts.
    const std::size_t layers = variant == 0 ? 1 : variant == 1 ? 4 : 0;
    const float reach = variant == 0 ? 2.5f : 3.5f;
    for (std::size_t i = 0; i < layers; ++i) {
        SPrimPart& glitter = prim->m_part[i];
        SparkOn(glitter, -EffectRand(26));
        glitter.quad.p[2][1] = -float(EffectRand(8));
        const int a = EffectRand(360);
        // One angle for both axes puts each glitter on a circle of radius 2.5 or 3.5.
        glitter.quad.p[2][0] = reach * GetCos(a);
        glitter.quad.p[2][2] = reach * GetSin(a);
        for (std::size_t j = 0; j < 4; ++j) {
            glitter.params[j] = float(EffectRand(360));
        }
        if (variant == 0) {
            // Sizes run from 0.10 to 0.25 here and from 0.08 to 0.13 in the other branch, so
            // variant 0 has the larger glitter.
            glitter.size = 0.1f + 0.01f * float(EffectRand(16));
            glitter.param = 3.0f + 0.1f * float(EffectRand(11));
            glitter.bytes[0] = 1;
        } else {
            glitter.size = 0.08f + 0.005f * float(EffectRand(11));
            glitter.param = 2.0f + 0.05f * float(EffectRand(11));
            glitter.bytes[0] = 2;
        }
    }
}

void LaunchFireworkGlitterBurst(CQenEffect& effect, std::int8_t variant)
{
    // Each pass makes its own primitive with new random values. On the start frame that gives 30
    // glitters for variant 0 and 120 for variant 1, four to a primitive.
    for (int i = 0; i < 30; ++i) {
        LaunchFireworkGlitter(effect, "effect\\whitelight.tga", variant);
    }
}

void LaunchFireworksBurst(CQenEffect& effect, std::int8_t variant)
{
    LaunchFireworkGlitterBurst(effect, variant);
    // Four quarters with four textures each give 16 pop primitives on the start frame. The second
    // texture is listed twice, so it appears twice as often.
    for (int quarter = 0; quarter < 4; ++quarter) {
        const auto angle = std::int16_t(90 * quarter);
        for (const std::string_view pop :
            { "effect\\peong1.tga", "effect\\peong2.tga", "effect\\peong3.tga", "effect\\peong2.tga" }) {
            LaunchFireworkPops(effect, pop, angle, variant);
        }
    }
}

void LaunchFireworkShells(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchSparkPrim(effect, 52, { "effect\\pok1.tga", "effect\\pok3.tga", "effect\\pok2.tga" });
    // Moves the effect itself, before the null test, so the shift stays even when the launch
    // fails. The shells below read the shifted position, so this line has to come before the loop.
    effect.m_pos[0] -= 15;
    if (!prim) {
        return;
    }
    for (SPrimPart& shell : prim->m_part) {
        shell.state = 1;
        // Ages from -349 to -300 hold the shells back for a long time and spread their starts over
        // 50 frames.
        shell.age = -300 - EffectRand(50);
        shell.index = std::int16_t(EffectRand(360));
        // All corners begin at the same point.
        for (auto& point : shell.quad.p) {
            point = effect.m_pos;
        }
        shell.alpha = 0;
        shell.size = 2.0f;
        shell.bytes[0] = std::uint8_t(EffectRand(5));
        shell.bytes[1] = 0;
        shell.bytes[3] = 0;
        // One of 0, 20, 40 or 60.
        shell.bytes[2] = std::uint8_t(20 * EffectRand(4));
        shell.param = 0.4f + 0.004f * float(EffectRand(100));
        shell.spin = std::int16_t(EffectRand(360));
        shell.shortParam = std::int16_t(EffectRand(360));
    }
}

void LaunchTargetSparks(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchSparkAtEffect(effect, 45, { "effect\\thunder_center.bmp" });
    if (!prim) {
        return;
    }
    const auto& target = effect.m_launchVec;
    // The primitive stays at the effect while the offset carries the target, which the sparks are
    // also placed around.
    prim->m_offset = target;
    for (SPrimPart& spark : prim->m_part) {
        // Ages run from -40 to -31, later than the thunder sparks: a draw of 3 gives -37.
        SparkOn(spark, EffectRand(10) - 40);
        spark.param = 0.1f + 0.05f * float(EffectRand(16));
        spark.quad.p[0] = { target[0], target[1] - 8, target[2] };
        spark.params[1] = 0.75f + 0.01f * float(EffectRand(50));
        // Ranges from -1.00 to 0.99, so it can take either sign.
        spark.params[2] = 0.01f * float(EffectRand(200)) - 1.0f;
        spark.bytes[2] = 2;
    }
}

} // namespace recipe
