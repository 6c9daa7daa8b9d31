/*
 * Launches healing effects from two building blocks: tilted ring bands on one primitive and bursts
 * of rising sparkle points on another. The public routines follow the master, use the frame
 * counter to decide what is due and let the variant pick sizes, counts and sounds. The helpers
 * copy those choices into the primitive's parts. In both helpers the parts are switched off first
 * and then the used ones switched on, so that order must be kept.
 */
#include "effect/recipes/healrings.h"

#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace {

constexpr std::string_view kHealWave = "_heal_effect.wav";
constexpr int kRandomStart = -1;

// One ring band of a column: radius, start angle (kRandomStart: 0..359), height, tilt and the
// frame from which kind 60 fades it out.
struct SBand {
    float radius;
    int start;
    float height;
    std::int16_t tilt;
    std::int16_t fade;
};

// Age and alpha start at 0, so a band comes in from invisible. The random start angle is drawn
// here, once for each band that asks for it, so bands of one column do not line up.
void SetBand(SPrimPart& part, const SBand& band)
{
    recipe::BandOn(part, 360);
    part.age = 0;
    part.alpha = 0;
    part.size = band.radius;
    part.index = std::int16_t(band.start == kRandomStart ? EffectRand(360) : band.start);
    part.param = band.height;
    part.shortParam = band.tilt;
    part.yaw = band.fade;
}

void LaunchColumn(CQenEffect& effect, std::string_view texture, float scale, std::initializer_list<SBand> bands)
{
    CEffectPrim* prim = recipe::LaunchBandPrim(effect, 60, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = scale;
    recipe::LayersOff(*prim);
    std::size_t k = 0;
    // Bands fill the parts from 0 upwards and the index is not checked, so a list may hold no more
    // bands than the primitive has parts.
    for (const SBand& band : bands) {
        SetBand(prim->m_part[k++], band);
    }
}

// A sparkle primitive: `layers` points of size base + 0.1 (rand % sizeSpan), spread by
// rand % (2 spread + 1) - spread about the effect, rising at rise + 0.01 (rand % riseSpan).
struct SSparkle {
    bool twoTextures = true;
    float size = 2.0f;
    int sizeSpan = 10;
    float rise = 0.4f;
    int riseSpan = 40;
    int spread = 6;
    float dy = 0;
    std::size_t layers = 4;
    std::uint8_t code = 11;
};

void LaunchSparkle(CQenEffect& effect, const SSparkle& look)
{
    CEffectPrim* prim = recipe::LaunchBandPrim(effect, 59, "effect\\pok1.tga");
    if (!prim) {
        return;
    }
    // The launch has already set the first texture; this replaces it with the pair, and the
    // texture count byte written below follows the same switch.
    if (look.twoTextures) {
        recipe::SetPrimTextures(*prim, { "effect\\pok1.tga", "effect\\pok3.tga" });
    }
    prim->m_scale = 0;
    prim->m_pos = effect.m_pos;
    recipe::LayersOff(*prim);
    for (std::size_t k = 0; k < look.layers; ++k) {
        SPrimPart& part = prim->m_part[k];
        part.state = 1;
        part.age = 0;
        part.param = look.size + 0.1f * float(EffectRand(look.sizeSpan));
        part.params[8] = 0;
        part.alpha = 0;
        // The span is made odd so that the middle is included and both sides are equal: a spread
        // of 6 draws 0 to 12 and gives -6 to 6. The points are placed at absolute positions, so
        // they are fixed from the effect's place at launch.
        const float x = effect.m_pos[0] + float(EffectRand(2 * look.spread + 1) - look.spread);
        const float z = effect.m_pos[2] + float(EffectRand(2 * look.spread + 1) - look.spread);
        part.quad.p[0] = { x, effect.m_pos[1] + look.dy, z };
        part.index = 0;
        part.params[1] = 0;
        part.params[2] = look.rise + 0.01f * float(EffectRand(look.riseSpan));
        part.spin = 0;
        part.bytes[0] = 0;
        part.bytes[1] = look.twoTextures ? 1 : 0;
        part.bytes[2] = look.code;
        part.params[7] = 0;
    }
}

// Frame 0 is shut out because it belongs to the rings. Period 6 with remainder 0 and last 50 gives
// eight bursts, on 6, 12 and so on to 48; period 9 with remainder 2 gives six, on 2, 11, 20, 29,
// 38 and 47.
bool SparkleFrame(int frame, int period, int remainder, int last)
{
    return frame > 0 && frame <= last && frame % period == remainder;
}

} // namespace

namespace recipe {

void LaunchHealRingsWithSparkles(CQenEffect& effect, std::string_view texture, std::uint8_t variant)
{
    Follow(effect);
    const int frame = effect.m_frameCount;
    const std::int16_t fade = variant != 0 ? 40 : 60;
    if (frame == 0) {
        const float inner = variant != 0 ? 18 : 12;
        // Two wide bands stand half a turn apart and two narrow, more tilted ones start at random
        // angles. Variant 2 gets this column alone, at a smaller scale, without the wave or
        // sparkles.
        LaunchColumn(effect, texture, variant == 2 ? 4.0f : 9.0f,
            { { 60, 0, 4.6f, 90, fade }, { 60, 180, 5.0f, 90, fade }, { inner, kRandomStart, 5.0f, 50, fade },
                { inner, kRandomStart, 5.2f, 48, fade } });
        if (variant < 2) {
            PlayWaveAtEffect(effect, kHealWave);
        }
    }
    if (variant < 2 && SparkleFrame(frame, 6, 0, 50)) {
        LaunchSparkle(effect, { .rise = variant == 0 ? 0.4f : 0.6f });
    }
    // From here on the extras are for variant 1 only: a second column one frame after the first,
    // and larger sparkles on frames that never meet the other series, since both are counted
    // separately.
    if (variant != 1) {
        return;
    }
    if (frame == 1) {
        LaunchColumn(effect, "effect\\alpha_down.tga", 9.0f,
            { { 90, 0, 4.2f, 90, 40 }, { 90, 90, 4.3f, 90, 40 }, { 10, kRandomStart, 5.3f, 46, 30 },
                { 10, kRandomStart, 5.4f, 44, 30 } });
    }
    if (SparkleFrame(frame, 9, 2, 50)) {
        LaunchSparkle(effect, { .size = 2.4f });
    }
}

void LaunchHealRingPairWithSparkles(CQenEffect& effect, std::string_view texture, std::uint8_t variant)
{
    Follow(effect);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        CEffectPrim* prim = LaunchBandPrim(effect, 60, texture);
        if (prim) {
            prim->m_scale = variant == 0 ? 9.0f : variant == 1 ? 5.0f : 1.0f;
            LayersOff(*prim);
            // Both angles are drawn before the variant is looked at, so they take the same two
            // random numbers for each variant.
            const int first = EffectRand(360);
            const int second = EffectRand(360);
            // These zeros remain for a variant above 1, which gives bands without radius or
            // height.
            SBand lower { 0, first, 0, 90, 0 };
            if (variant == 0) {
                lower = { 40, first, 4.6f, 90, 60 };
            } else if (variant == 1) {
                // Radius falls between 40 and 59 and height between 4.5 and 4.995, so repeated
                // casts differ a little.
                const float radius = float(40 + EffectRand(20));
                lower = { radius, first, 4.5f + 0.005f * float(EffectRand(100)), 90, 30 };
            }
            // Copying the finished lower band gives the pair the same radius, tilt and fade,
            // including a random radius. Only the start angle and a height 0.2 greater set the
            // upper one apart.
            SBand upper = lower;
            upper.start = second;
            upper.height = variant == 0 ? 4.8f : variant == 1 ? lower.height + 0.2f : 0;
            SetBand(prim->m_part[0], lower);
            SetBand(prim->m_part[1], upper);
        }
        PlayWaveAtEffect(effect, kHealWave);
    }
    // Variant 0 gets eight bursts up to frame 48, variant 1 four up to frame 24; higher variants
    // pass this test but match neither branch below.
    if (!SparkleFrame(frame, 6, 0, variant == 0 ? 50 : 25)) {
        return;
    }
    if (variant == 0) {
        LaunchSparkle(effect, { .twoTextures = false, .rise = 0.3f });
    } else if (variant == 1) {
        LaunchSparkle(effect, {});
    }
}

void LaunchSparkleShower(CQenEffect& effect, std::uint8_t variant)
{
    Follow(effect);
    // Frame 0 counts here, and there is no last frame, so bursts come for as long as the effect is
    // processed.
    if (effect.m_frameCount % 4 != 0) {
        return;
    }
    SSparkle look { .rise = 0.2f, .riseSpan = 20, .dy = -6 };
    // Variant 2 spreads two points over -9 to 9 with sizes 2.0 to 3.0. The others keep the default
    // of four points, held within -3 to 3, with sizes 1.5 to 2.4.
    if (variant == 2) {
        look.size = 2.0f;
        look.sizeSpan = 11;
        look.spread = 9;
        look.layers = 2;
    } else {
        look.size = 1.5f;
        look.spread = 3;
    }
    look.code = variant == 0 || variant == 2 ? 11 : variant == 3 ? 18 : 1;
    LaunchSparkle(effect, look);
}

} // namespace recipe
