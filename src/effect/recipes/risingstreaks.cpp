/*
 * Starts the streak and shard primitives of a scripted effect and gives their parts random
 * starting values; the primitive kinds then advance the parts themselves. The public launchers
 * expect to be called frame after frame: they compare m_frameCount with their launch frames and
 * return early on the others, so the effect's frame counter decides when something starts. The two
 * segment sets run through LaunchSegments, while the white ones go through LaunchStreaks, which
 * clears each part before handing it to the caller's fill.
 */
#include "effect/recipes/risingstreaks.h"

#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>

namespace {

constexpr std::string_view kWhite = "effect\\white02.bmp";
// Ten steps of 6 bring a streak's first entry from 0 to 60, a third of its limit of 180.
constexpr int kPreAdvanceSteps = 10;

// Both ends count: 0 to 3 holds on four frames, and a launcher behind this test starts one
// primitive on each of them.
bool InFrames(const CQenEffect& effect, int first, int last)
{
    return effect.m_frameCount >= first && effect.m_frameCount <= last;
}

// A streak primitive on this call: every part on with its spokes and flags cleared, then
// filled by `fill`; the preset 0 unless kept.
CEffectPrim* LaunchStreaks(CQenEffect& effect, int kind, std::string_view texture,
    const std::function<void(SPrimPart&)>& fill, bool keepPreset = false)
{
    CEffectPrim* prim = recipe::LaunchBandPrim(effect, kind, texture);
    if (!prim) {
        return nullptr;
    }
    if (!keepPreset) {
        prim->m_scale = 0;
    }
    for (SPrimPart& part : prim->m_part) {
        part.state = 1;
        // Both arrays must hold at least 21 entries. Clearing comes before the fill because fills
        // write into them, as the shards do with params[0] and bytes[0].
        std::fill_n(part.params.begin(), 21, 0.0f);
        std::fill_n(part.bytes.begin(), 21, std::uint8_t(0));
        // Runs inside the launch, so a fill may capture its caller's locals by reference. It runs
        // once per part, which gives each part its own random draws.
        fill(part);
    }
    return prim;
}

// Segment streaks: part k < n gets four segments of the distances, each (10, distance, r % 5,
// r % 360), and their four height offsets.
void LaunchSegments(CQenEffect& effect, int kind, std::int8_t layerCount, std::uint8_t mode, float height,
    const std::array<float, 4>& distances, bool keepPreset)
{
    recipe::Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = recipe::LaunchPrim(effect, kind);
    if (!prim) {
        return;
    }
    prim->m_renderFlags = 5;
    prim->m_duration = effect.GetDuration();
    recipe::SetPrimTextures(*prim, { "effect\\super1.bmp", "effect\\super2.bmp", "effect\\super3.bmp",
        "effect\\super4.bmp", "effect\\super5.bmp" });
    if (!keepPreset) {
        prim->m_scale = 0;
    }
    // Parts from layerCount upwards must stay off, so all are switched off first and the loop
    // turns on only the ones it fills. With a layerCount of 2, parts 0 and 1 come on; with 0 or
    // less the primitive still starts, but with no part on.
    recipe::LayersOff(*prim);
    // The segments' height offsets sit in these point floats, segment by segment.
    constexpr std::array<int, 4> kOffsetFloats { 7, 1, 10, 4 };
    for (int k = 0; k < layerCount && k < int(prim->m_part.size()); ++k) {
        SPrimPart& part = prim->m_part[std::size_t(k)];
        part.state = 1;
        std::fill_n(part.params.begin(), 21, 0.0f);
        std::fill_n(part.bytes.begin(), 21, std::uint8_t(0));
        part.age = 0;
        part.param = height;
        // Segment s owns the four entries from 4 * s: segment 2 of the narrower set writes 10,
        // 120, a random 0 to 4 and a random 0 to 359 into params[8] to params[11]. Entries 16 to
        // 20 stay at the 0 set above.
        for (std::size_t s = 0; s < 4; ++s) {
            part.params[4 * s] = 10;
            part.params[4 * s + 1] = distances[s];
            part.params[4 * s + 2] = float(EffectRand(5));
            part.params[4 * s + 3] = float(EffectRand(360));
        }
        // Each index is one more than a multiple of three, the y place when a point takes three
        // floats. The offsets run from 0 down to -9.
        for (const int n : kOffsetFloats) {
            prim->QuadValue(k, n) = -float(EffectRand(10));
        }
        // Has to follow the clearing of bytes, which would wipe it.
        part.bytes[4] = mode;
    }
}

// The first part float entries moved up one place, from the top entry n down, after the first
// grew by 6 (at most 180): one step of the kind, taken ahead.
void PreAdvance(SPrimPart& part)
{
    // The number of trailing entries is read from the part, so the fill must have set p[1][1]
    // already. The cap of 20 keeps the index inside the 21 entries that were cleared.
    const int top = std::clamp(WholeDegrees(part.quad.p[1][1]), 0, 20);
    for (int step = 0; step < kPreAdvanceSteps; ++step) {
        part.params[0] = std::min(part.params[0] + 6.0f, 180.0f);
        // Copying from the top down moves each value one place; going upwards would spread
        // params[0] over all of them. With top at 3 and everything at 0, ten steps leave params[0]
        // and params[1] at 60, params[2] at 54 and params[3] at 48.
        for (int j = top; j >= 1; --j) {
            part.params[std::size_t(j)] = part.params[std::size_t(j - 1)];
        }
    }
}

} // namespace

namespace recipe {

void LaunchSuperStreaks(CQenEffect& effect, std::int8_t layerCount, std::uint8_t mode)
{
    LaunchSegments(effect, 99, layerCount, mode, 2.0f, { 40, 80, 120, 160 }, false);
}

void LaunchWideSuperStreaks(CQenEffect& effect, std::int8_t layerCount, std::uint8_t mode)
{
    LaunchSegments(effect, 35, layerCount, mode, 3.5f, { 70, 130, 190, 250 }, true);
}

void LaunchWhiteStreaks(CQenEffect& effect, std::uint8_t variant)
{
    Follow(effect);
    const int last = variant == 1 ? 1 : variant == 3 ? 4 : 0;
    if (!InFrames(effect, 0, last)) {
        return;
    }
    // Taken after Follow, so the streaks start where the effect stands on this frame, and later
    // launch frames may start elsewhere.
    const std::array<float, 3> at = effect.m_pos;
    CEffectPrim* prim = LaunchStreaks(effect, 100, kWhite, [&](SPrimPart& part) {
        // The start ages are 0 to -10 for variant 1, -30 to -70 for variant 3 and 0 to -25 for the
        // others, so the streaks of one launch don't all begin together.
        part.age = variant == 1 ? -EffectRand(11) : variant == 3 ? -(30 + EffectRand(41)) : -EffectRand(26);
        part.size = variant == 3 ? 0.07f : 0.1f;
        // Variants 0 to 2 get 125 to 175, higher ones 125 to 245, so the sum stays below 256.
        part.alpha = std::int16_t(125 + (variant < 3 ? EffectRand(51) : EffectRand(121)));
        part.shortParam = std::int16_t(EffectRand(360));
        part.param = float(variant == 1 ? 5 + EffectRand(5) : 6 + EffectRand(6));
        part.quad.p[1][1] = variant == 1 ? 3.0f : variant == 3 ? 4.0f : 5.0f;
        part.quad.p[1][0] = 0.6f + 0.1f * float(EffectRand(7));
        part.quad.p[0] = at;
        // Carries the variant number to the kind, not an angle.
        part.yaw = variant;
    });
    // Done after the launch because PreAdvance depends on the cleared params and on the entry
    // count of 3 that the fill stored.
    if (prim && variant == 1) {
        for (SPrimPart& part : prim->m_part) {
            PreAdvance(part);
        }
    }
}

void LaunchDelayedWhiteStreaks(CQenEffect& effect, std::uint8_t variant)
{
    Follow(effect);
    if (!InFrames(effect, 6, 9)) {
        return;
    }
    const std::array<float, 3> at = effect.m_pos;
    LaunchStreaks(effect, 100, kWhite, [&](SPrimPart& part) {
        part.age = -EffectRand(31);
        part.size = variant == 3 ? 0.05f : 0.1f;
        part.alpha = std::int16_t(125 + EffectRand(121));
        part.shortParam = std::int16_t(EffectRand(360));
        part.param = float(6 + EffectRand(6));
        part.quad.p[1][0] = 0.8f + 0.1f * float(EffectRand(7));
        part.quad.p[1][1] = 4.0f;
        part.quad.p[0] = at;
        part.yaw = variant;
    });
}

void LaunchWhiteStreaksAway(CQenEffect& effect, std::uint8_t variant)
{
    Follow(effect);
    if (!InFrames(effect, 0, 2)) {
        return;
    }
    const std::array<float, 3> at = effect.m_pos;
    const std::array<float, 3>& from = effect.m_launchVec;
    // The direction runs from the launch point to the effect, so streaks that take it head
    // onwards, away from that point.
    const int away = GetDirAngle(at[0] - from[0], at[2] - from[2]);
    CEffectPrim* prim = LaunchStreaks(effect, 100, kWhite, [&](SPrimPart& part) {
        part.age = variant == 3 ? -(25 + EffectRand(21)) : -(15 + EffectRand(26));
        part.size = variant == 3 ? 0.06f : 0.07f;
        part.alpha = std::int16_t(125 + EffectRand(121));
        // Spreads the streaks up to 60 degrees to either side. With away at 350 and a draw of 100
        // the sum is 390, which wraps to 30; with away at 20 and a draw of 0 it is -40, which
        // wraps to 320.
        part.shortParam = std::int16_t(Wrap360(float(away + EffectRand(121) - 60)));
        part.param = float(6 + EffectRand(7));
        part.quad.p[1][0] = 0.8f + 0.1f * float(EffectRand(7));
        part.quad.p[1][1] = 3.0f;
        part.quad.p[0] = at;
        part.yaw = variant;
    });
    if (prim) {
        prim->m_offset = from;
        prim->m_pos = at;
    }
}

void LaunchWhiteStreakBurst(CQenEffect& effect, std::uint8_t variant)
{
    Follow(effect);
    if (!InFrames(effect, 0, 3)) {
        return;
    }
    const std::array<float, 3> at = effect.m_pos;
    LaunchStreaks(effect, 70, kWhite, [&](SPrimPart& part) {
        part.age = -EffectRand(26);
        part.size = 0.1f;
        part.alpha = std::int16_t(125 + EffectRand(51));
        part.shortParam = std::int16_t(EffectRand(360));
        part.param = float(6 + EffectRand(8));
        part.quad.p[0] = at;
        part.yaw = variant;
    });
}

void LaunchWhiteShards(CQenEffect& effect, std::uint8_t variant)
{
    // The frame test stands before Follow here, unlike in the other launchers, so later calls do
    // not follow the master again and this routine leaves the shifted y alone.
    if (effect.m_frameCount != 0) {
        return;
    }
    Follow(effect);
    const std::array<float, 3> target = effect.m_launchVec;
    LaunchStreaks(
        effect, 43, variant == 4 ? "effect\\white03.bmp" : "effect\\white01.bmp",
        [&](SPrimPart& part) {
            part.quad.p[0] = target;
            switch (variant) {
            case 2:
                // Doubling the draw gives even start ages from 0 to -50; variant 4 waits 30 to 49
                // frames, and variant 3 and the default 70 to 99.
                part.age = -2 * EffectRand(26);
                part.bytes[0] = 2;
                part.params[1] = 2.5f;
                break;
            case 3:
                part.age = -70 - EffectRand(30);
                part.bytes[0] = std::uint8_t(3 + EffectRand(3));
                part.params[1] = 4.0f;
                break;
            case 4:
                part.age = -30 - EffectRand(20);
                part.bytes[0] = std::uint8_t(3 + EffectRand(3));
                part.params[1] = 3.0f;
                break;
            default:
                part.age = -70 - EffectRand(30);
                part.bytes[0] = 0;
                part.params[1] = 3.5f;
                break;
            }
            part.param = 12;
            part.params[0] = 1.5f;
            part.shortParam = std::int16_t(EffectRand(360));
            part.spin = std::int16_t(EffectRand(360));
            part.index = std::int16_t(EffectRand(360));
            part.params[2] = float(EffectRand(360));
            part.alpha = 0;
        },
        true);
    // The primitive took the old position; the effect's y is 9 less from here on.
    effect.m_pos[1] -= 9;
}

} // namespace recipe
