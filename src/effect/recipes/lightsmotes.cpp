/*
 * Seeds the parts of one primitive per launch with random start values and leaves their movement
 * to the primitive's kind. Each routine gates itself on the effect's frame counter, so it can be
 * called on every frame and returns early when nothing is due. LaunchOne gives most of them the
 * same flags, lifetime and single texture, while snow, rising motes and weather set these
 * themselves for a second texture or another scale. LaunchNotes and LaunchDust hold the bodies of
 * paired routines that differ only in a settings record. Apart from weather, the routines follow
 * the master before testing the frame, so calls that launch nothing still follow it.
 */
#include "effect/recipes/lightsmotes.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The quad points in the order the wandering and falling kinds fill them, each with its four
// angles at params[4 * order].
constexpr std::array<int, 4> kPointOrder { 2, 0, 3, 1 };

// A whole number from -half..half.
float RandomAround(int half)
{
    // The range 2 * half + 1 counts both ends and zero: for half = 3 the draw is 0..6 and the
    // result -3..3.
    return float(EffectRand(2 * half + 1) - half);
}

// The common start of the one-texture kinds. A failed launch comes back as null, and callers must
// test for it before they touch a part.
CEffectPrim* LaunchOne(CQenEffect& effect, int kind, std::string_view texture)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kind);
    if (!prim) {
        return nullptr;
    }
    prim->m_renderFlags = 5;
    prim->m_duration = effect.GetDuration();
    prim->m_scale = 0;
    recipe::SetPrimTextures(*prim, { texture });
    return prim;
}

// A mote part: on, at `point`, with its rise speed and its colour mode.
void MoteOn(SPrimPart& part, const std::array<float, 3>& point, float height, float rise, std::uint8_t mode)
{
    part.state = 1;
    part.age = 0;
    part.alpha = 0;
    part.index = 0;
    part.spin = 0;
    // This value does not move the start point: callers fold the vertical offset into `point` and
    // pass a small number here, such as 1.5 to 2.0 for snow.
    part.param = height;
    part.quad.p[0] = point;
    part.params[1] = 0;
    part.params[7] = 0;
    part.params[8] = 0;
    part.params[2] = rise;
    part.bytes[0] = 0;
    part.bytes[1] = 1;
    part.bytes[2] = mode;
}

// What tells the two note routines apart: the primitive's kind, and whether four parts or only
// part 0 are filled. allLayers also picks the smaller sizes and the full-circle random turns.
struct SNotes {
    int kind;
    bool allLayers;
};

void LaunchNotes(CQenEffect& effect, std::string_view texture, int variant, const SNotes& notes)
{
    recipe::Follow(effect);
    const int frame = effect.m_frameCount;
    if (frame != 0 && frame != 10 && frame != 20) {
        return;
    }
    CEffectPrim* prim = LaunchOne(effect, notes.kind, texture);
    if (!prim) {
        return;
    }
    // The heading is taken once per launch and shared by its layers; only the random turns below
    // spread them.
    const int heading = recipe::DirToTarget(effect);
    const std::size_t layers = notes.allLayers ? 4 : 1;
    for (std::size_t i = 0; i < layers; ++i) {
        SPrimPart& part = prim->m_part[i];
        part.state = 1;
        part.age = 0;
        part.shortParam = std::int16_t(heading);
        if (notes.allLayers) {
            // Four layers get sizes of 0.4 to 0.42, a single one 0.8 to 1.0. Variant 3 widens the
            // range of param from 3.0..5.0 to 1.0..5.0, and only with four layers.
            part.size = 0.4f + 0.001f * float(EffectRand(21));
            part.param = variant == 3 ? 1.0f + 0.1f * float(EffectRand(41)) : 3.0f + 0.1f * float(EffectRand(21));
        } else {
            part.size = 0.8f + 0.01f * float(EffectRand(21));
            part.param = 3.0f + 0.1f * float(EffectRand(21));
        }
        // Draws anew on each call, so the four uses in the row below are independent: any whole
        // degree for four layers, -45..45 for a single one.
        const auto turn = [&] {
            return notes.allLayers ? float(EffectRand(360)) : RandomAround(45);
        };
        const float a = float(heading);
        // Two groups of five: the plain heading, two randomly turned headings and two half turns.
        // Braces evaluate from left to right, which keeps the order of the random draws fixed.
        const std::array<float, 10> row { a, a + turn(), a + turn(), 180, 180, a, a + turn(), a + turn(), 180, 180 };
        for (std::size_t k = 0; k < row.size(); ++k) {
            // The sums can leave the circle: a heading of 350 with a turn of 45 makes 395, hence
            // the wrap.
            part.params[k] = recipe::Wrap360(row[k]);
        }
        part.params[12] = 0;
        part.params[13] = 0;
        part.quad.p[0] = { 0, -5, 0 };
        part.quad.p[2] = { 0, -5, 0 };
        part.bytes[0] = std::uint8_t(variant); // the kind's mode byte
    }
}

// Start values of the two dust sizes. The offset on x and z is -spread + step * (0..99): 3 and
// 0.06 give -3..2.94, while 15 and 0.3 give -15..14.7, so step has to grow with spread to keep the
// cloud centred.
struct SDust {
    float spread;
    float step;
    bool randomBackOff;
    float heightBase;
    float heightStep;
    float wobble;
};

void LaunchDust(CQenEffect& effect, const SDust& dust)
{
    recipe::Follow(effect);
    // The waves are due on frames 10 and 20, which launch nothing, so this call has to stand
    // before the frame test.
    recipe::PlayScheduledWaves(effect, { { 10, "effect\\EF_hit2.wav" }, { 20, "effect\\EF_hit4.wav" } });
    if (effect.m_frameCount != 0 && effect.m_frameCount != 1) {
        return;
    }
    CEffectPrim* prim = LaunchOne(effect, 69, "effect\\cloud11.tga");
    if (!prim) {
        return;
    }
    prim->m_offset = effect.m_launchVec;
    const std::array<float, 3>& at = effect.m_pos;
    for (SPrimPart& part : prim->m_part) {
        part.state = 1;
        // Ages start anywhere from -19 to 0, so the puffs of one launch need not share an age.
        part.age = -EffectRand(20);
        part.index = std::int16_t(recipe::DirToTarget(effect));
        part.alpha = 0;
        float x = at[0] - dust.spread + dust.step * float(EffectRand(100));
        float z = at[2] - dust.spread + dust.step * float(EffectRand(100));
        // Either 0 to 14.85 units, drawn for each puff, or a fixed 100.
        const float backOff = dust.randomBackOff ? 0.15f * float(EffectRand(100)) : 100.0f;
        part.params[1] = backOff;
        // Subtracting moves the start against the heading: with a heading of 0 and a back-off of
        // 100, x drops by 100 and z stays. The heading is read back from part.index, which must
        // therefore be set first.
        x -= backOff * GetCos(part.index);
        z -= backOff * GetSin(part.index);
        part.quad.p[0] = { x, at[1], z };
        part.quad.p[1] = { x, at[1], z };
        part.size = 0.25f;
        part.params[0] = 8.0f + 0.04f * float(EffectRand(100));
        // Gives 20 to 39.8 with the small settings and 100 to 149.5 with the large ones.
        part.param = dust.heightBase + dust.heightStep * float(EffectRand(100));
        part.params[4] = dust.wobble;
    }
}

// The map's colour code: a float taken as an unsigned whole number (negative or NaN as 0),
// kept to its last six digits.
std::uint32_t ColourCode(float value)
{
    // The negated test also catches NaN, since comparing NaN with 0 is false; `value <= 0` would
    // let it through.
    if (!(value > 0)) {
        return 0;
    }
    // The cap comes before the cast because converting a double beyond the 32-bit range is
    // undefined. Infinity lands on 4294967295 and so gives 967295.
    const double whole = std::trunc(std::min(double(value), 4294967295.0));
    return std::uint32_t(whole) % 1000000u;
}

} // namespace

namespace recipe {

void SpawnWhiteLightBurst(CQenEffect& effect, int variant)
{
    Follow(effect);
    EndlessWrap(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchOne(effect, 130, "effect\\whitelight.tga");
    if (!prim) {
        return;
    }
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& part = prim->m_part[i];
        // Variant 1 shows only the first part; the others are filled all the same but stay at
        // state 0.
        part.state = variant == 1 && i > 0 ? 0 : 1;
        part.size = 0.15f;
        part.param = 2.4f;
        for (std::size_t order = 0; order < kPointOrder.size(); ++order) {
            std::array<float, 3>& point = part.quad.p[std::size_t(kPointOrder[order])];
            point = { RandomAround(20), 0, RandomAround(20) };
            // In variant 1 the first point filled, quad point 2, sits at the centre. The random
            // draws above have been made by then, so their number is the same for every variant.
            if (variant == 1 && order == 0) {
                point = { 0, 0, 0 };
            }
            // The angles follow the filling order, not the point's index: order 1 is quad point 0
            // with params 4 to 7.
            for (std::size_t k = 0; k < 4; ++k) {
                part.params[4 * order + k] = float(EffectRand(360));
            }
        }
        part.bytes[0] = std::uint8_t(variant); // the kind's mode byte
        for (std::size_t k = 1; k <= 14; ++k) {
            part.bytes[k] = 0;
        }
        // Byte 5 lies inside the range just cleared, so it has to be set after the loop.
        part.bytes[5] = variant == 2 ? 10 : 8;
    }
}

void LaunchMelodyNotes(CQenEffect& effect, std::string_view texture, int variant)
{
    LaunchNotes(effect, texture, variant, { 170, true });
}

void LaunchSoundNotes(CQenEffect& effect, std::string_view texture, int variant)
{
    LaunchNotes(effect, texture, variant, { 155, false });
}

void SpawnDebrisSwirl(CQenEffect& effect, std::string_view texture, int)
{
    Follow(effect);
    if (effect.m_frameCount >= 1000 || !IsDue(effect.m_frameCount, 10)) {
        return;
    }
    CEffectPrim* prim = LaunchOne(effect, 157, texture);
    if (!prim) {
        return;
    }
    for (SPrimPart& part : prim->m_part) {
        part.state = 1;
        part.size = 2.5f + 0.01f * float(EffectRand(51));
        part.param = 7.0f + 0.1f * float(EffectRand(31));
        part.spin = std::int16_t(EffectRand(360));
        part.params[0] = float(EffectRand(33));
        // Only the height of point 0 is written, -80 to -60; its x and z stay as the launch left
        // them.
        part.quad.p[0][1] = -80.0f + float(EffectRand(21));
        part.bytes[0] = std::uint8_t(EffectRand(3));
    }
}

void SpawnStrikeLight(CQenEffect& effect, std::string_view texture, int variant)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchOne(effect, 151, texture);
    if (!prim) {
        return;
    }
    SPrimPart& part = prim->m_part[0];
    part.state = 1;
    part.param = 2.5f;
    for (std::size_t k = 0; k < 4; ++k) {
        part.params[k] = float(EffectRand(360));
    }
    // The launch float is kept here as it came, while the id that names the actor goes through
    // SetPartTargetId below.
    part.params[10] = effect.m_launchVec[1];
    part.params[13] = part.params[14] = part.params[15] = 0;
    part.quad.p[1][0] = 5;
    part.quad.p[2] = { -30, -40, 0 };
    part.bytes[0] = std::uint8_t(variant); // 0: effect 850 on the actor, else 932
    const std::uint32_t exact = effect.m_launchAid[1];
    // An exact id of 0 means the launch carried none, and the float's whole number stands in.
    // Negatives are raised to 0 before the cast, as -1 would turn into the id 4294967295.
    prim->SetPartTargetId(0, exact != 0 ? exact : std::uint32_t(std::max(0, WholeDegrees(effect.m_launchVec[1]))));
}

void SpawnWeatherParticles(CQenEffect& effect, int, int)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    Follow(effect);
    CEffectPrim* prim = LaunchPrim(effect, 150);
    if (!prim) {
        return;
    }
    prim->m_renderFlags = 5;
    prim->m_duration = effect.GetDuration();
    // One draw decides for the whole primitive: about one launch in ten uses the drop texture, and
    // the same choice sets param below.
    const bool drop = EffectRand(10) == 0;
    SetPrimTextures(*prim, { drop ? "effect\\waterp1.tga" : "effect\\freeze_a_small.bmp" });
    prim->m_scale = 4;
    // The floor is stored in the effect itself, so later reads of this parameter see it too, and
    // scale below does not fall under 1.
    if (effect.m_msgParam[0] < 10) {
        effect.m_msgParam[0] = 10;
    }
    const int spread = WholeDegrees(effect.m_msgParam[0]);
    // A spread of 10 is the unit size: 25 gives 2.5, which stretches the start box and param
    // alike.
    const float scale = float(spread) / 10.0f;
    const int wind = WholeDegrees(effect.m_msgParam[1]) % 360;
    const std::uint32_t colour = ColourCode(effect.m_msgParam[2]);
    const float cosWind = GetCos(wind);
    const float sinWind = GetSin(wind);
    for (SPrimPart& part : prim->m_part) {
        part.spin = std::int16_t(wind);
        part.shortParam = std::int16_t(spread); // the tilt field carries the spread
        // Splits six decimal digits into three pairs: 123456 becomes 12, 34 and 56. Each pair is
        // at most 99 and fits a byte.
        part.bytes[10] = std::uint8_t(colour / 10000);
        part.bytes[11] = std::uint8_t(colour / 100 % 100);
        part.bytes[12] = std::uint8_t(colour % 100);
        part.state = 1;
        part.size = 0.05f;
        part.param = (drop ? 7.0f : 4.5f) * scale;
        for (std::size_t order = 0; order < kPointOrder.size(); ++order) {
            // The start box before scaling is -22..22 wide, 0..29 in y and -5..5 deep.
            const float x = float(EffectRand(45) - 22) * scale;
            const float y = float(EffectRand(30)) * scale;
            const float z = float(EffectRand(11) - 5) * scale;
            // Turns the box about the vertical axis by the wind angle: at 90 degrees a point at x
            // = 22, z = 0 moves to x = 0, z = 22.
            part.quad.p[std::size_t(kPointOrder[order])] = { x * cosWind - z * sinWind, y, x * sinWind + z * cosWind };
            for (std::size_t k = 0; k < 4; ++k) {
                part.params[4 * order + k] = float(EffectRand(360));
            }
        }
        part.bytes[0] = 2;
    }
}

void SpawnSnowfall(CQenEffect& effect, std::string_view, int variant)
{
    Follow(effect);
    if (effect.m_frameCount > 100 || !IsDue(effect.m_frameCount, 8)) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 59);
    if (!prim) {
        return;
    }
    prim->m_renderFlags = 5;
    prim->m_duration = effect.GetDuration();
    prim->m_scale = 0;
    SetPrimTextures(*prim, { "effect\\E9_snow03.tga", "effect\\E9_snow02.tga" });
    prim->m_pos = effect.m_pos;
    // Unlisted variants fall to mode 0, not to the 1 that variants 1 and 2 share.
    const std::uint8_t mode = variant == 0 ? 11 : variant == 3 ? 13 : variant == 1 || variant == 2 ? 1 : 0;
    const std::array<float, 3>& at = effect.m_pos;
    for (SPrimPart& part : prim->m_part) {
        const float height = 1.5f + 0.1f * float(EffectRand(6));
        // Drawing the radius evenly from 0 to 40, rather than by area, makes the flakes denser
        // towards the middle.
        const float radius = float(EffectRand(41));
        const int angle = EffectRand(360);
        // Smaller y is higher here, so flakes start 6 to 36 units above the effect.
        const float y = at[1] - 6.0f - float(EffectRand(31));
        const float rise = 0.1f + 0.01f * float(EffectRand(20));
        MoteOn(part, { at[0] + radius * GetCos(angle), y, at[2] + radius * GetSin(angle) }, height, rise, mode);
    }
}

void SpawnRisingMotes(CQenEffect& effect, std::string_view texture, int variant)
{
    Follow(effect);
    const int frame = effect.m_frameCount;
    // Only variants 0 and 1 have a wave; the others start silently.
    if (frame == 0 && variant == 0) {
        PlayWaveAtEffect(effect, "_heal_effect.wav", -40);
    } else if (frame == 0 && variant == 1) {
        PlayWaveAtEffect(effect, "effect\\흡기.wav", -80);
    }
    if (frame > 20 || !IsDue(frame, 4)) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 59);
    if (!prim) {
        return;
    }
    prim->m_renderFlags = 5;
    prim->m_duration = effect.GetDuration();
    prim->m_scale = 0;
    const bool given = variant == 2;
    // Only variant 2 uses the caller's texture, and passes it twice to fill both texture places.
    // The other variants ignore the argument.
    if (given) {
        SetPrimTextures(*prim, { texture, texture });
    } else {
        SetPrimTextures(*prim, { "effect\\pok1.tga", "effect\\pok3.tga" });
    }
    prim->m_pos = effect.m_pos;
    const std::uint8_t mode = variant == 0 || variant == 2 ? 11 : variant == 3 ? 18 : 1;
    const std::array<float, 3>& at = effect.m_pos;
    // Variant 2 fills two parts and scatters them within 9 units on x and z; the other variants
    // fill four within 3 units.
    const std::size_t layers = given ? 2 : 4;
    for (std::size_t i = 0; i < layers; ++i) {
        const float height = given ? 2.0f + 0.1f * float(EffectRand(11)) : 1.5f + 0.1f * float(EffectRand(10));
        const int half = given ? 9 : 3;
        const float x = at[0] + RandomAround(half);
        const float z = at[2] + RandomAround(half);
        const float rise = 0.2f + 0.01f * float(EffectRand(20));
        MoteOn(prim->m_part[i], { x, at[1] - 6.0f, z }, height, rise, mode);
    }
}

void SpawnSingleMote(CQenEffect& effect, std::string_view texture, int)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchOne(effect, 136, texture);
    if (!prim) {
        return;
    }
    prim->m_pos = effect.m_pos;
    MoteOn(prim->m_part[0], effect.m_pos, 1, 0.1f + 0.01f * float(EffectRand(20)), 1);
    // MoteOn resets spin to 0, so this must come after it.
    prim->m_part[0].spin = 45;
}

void SpawnDustCloudsSmall(CQenEffect& effect)
{
    // The values are positional, in the order of SDust: spread, step, random back-off, height
    // base, height step, wobble.
    LaunchDust(effect, { 3, 0.06f, true, 20, 0.2f, 4 });
}

void SpawnDustCloudsLarge(CQenEffect& effect)
{
    // Here the back-off is fixed, so these puffs all start 100 units behind their drawn points.
    LaunchDust(effect, { 15, 0.3f, false, 100, 0.5f, 5 });
}

} // namespace recipe
