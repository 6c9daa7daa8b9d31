#include "effect/recipes/streaksrays.h"

#include "3dlib/trigtables.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace {

constexpr int kAdditive = 513;

// A streak's own values, each a base plus a random whole number below its range (the radius and
// params[3] in tenths): its thickness (the part's radius), params[2], bytes[0] and params[3].
struct SStreakLook {
    float radius;
    int radiusSteps;
    float length;
    int lengthRange;
    int flag;
    int flagRange;
    float speed;
    int speedSteps;
};

constexpr SStreakLook kThinStreak { 0.3f, 4, 20, 31, 30, 3, 1.5f, 21 };
constexpr SStreakLook kImpactStreak { 0.5f, 6, 40, 31, 10, 3, 1.0f, 11 };
constexpr SStreakLook kYellowStreak { 0.3f, 4, 20, 31, 0, 3, 1.5f, 21 };

// Four streaks (kind 56) aimed at the target on frame 0, on the side the variant's last digit
// names; without a look the streak values stay as launched (0).
void LaunchStreaks(
    CQenEffect& effect, int variant, std::string_view texture, int renderFlags, const std::optional<SStreakLook>& look)
{
    CEffectPrim* prim = recipe::FollowAndLaunchAt(effect, 0, 56, texture);
    if (!prim) {
        return;
    }
    prim->m_renderFlags = renderFlags;
    recipe::LayersOff(*prim);
    const int side = variant % 10;
    const auto heading = std::int16_t(recipe::DirToTarget(effect));
    for (SPrimPart& part : prim->m_part) {
        recipe::PartOn(part);
        part.param = 100;
        // The rounds call sides 0 and 1 only; another digit leaves the offset as launched.
        if (side == 0) {
            part.params[0] = -15.0f - float(EffectRand(11));
        } else if (side == 1) {
            part.params[0] = 15.0f + float(EffectRand(11));
        }
        part.params[1] = float(EffectRand(200));
        if (look) {
            part.size = look->radius + 0.1f * float(EffectRand(look->radiusSteps));
            part.params[2] = look->length + float(EffectRand(look->lengthRange));
            part.bytes[0] = std::uint8_t(look->flag + EffectRand(look->flagRange));
            part.params[3] = look->speed + 0.1f * float(EffectRand(look->speedSteps));
        }
        part.shortParam = heading;
        part.alpha = 0;
    }
}

// A value of one of a part's float rows.
struct SParamAt {
    std::size_t index;
    float value;
};

// How the rays of a fan look: the turn between two rays, their height and alpha, and the
// radius where the row sets one.
struct SRayFan {
    int turn;
    float height;
    std::int16_t alpha;
    std::optional<float> radius;
};

// The four parts of a fan launched on the effect's frame n: ray i turned by turn x (4n + i).
void FanRays(CEffectPrim& prim, int frame, const SRayFan& fan, std::initializer_list<SParamAt> params)
{
    recipe::LayersOff(prim);
    for (std::size_t i = 0; i < prim.m_part.size(); ++i) {
        SPrimPart& part = prim.m_part[i];
        recipe::PartOn(part);
        part.param = fan.height;
        part.alpha = fan.alpha;
        part.shortParam = std::int16_t(fan.turn * (4 * frame + int(i)));
        part.index = 0;
        part.params[0] = -5;
        if (fan.radius) {
            part.size = *fan.radius;
        }
        for (const SParamAt& value : params) {
            part.params[value.index] = value.value;
        }
    }
}

// One fan of thirty-degree rays on each of the frames 0, 1 and 2.
void LaunchRayFan(
    CQenEffect& effect, int kind, std::string_view texture, const SRayFan& fan, std::initializer_list<SParamAt> params)
{
    CEffectPrim* prim = recipe::FollowAndLaunchOn(effect, { 0, 1, 2 }, kind, texture);
    if (prim) {
        FanRays(*prim, effect.m_frameCount, fan, params);
    }
}

constexpr float kSphereRadius = 70;

} // namespace

namespace recipe {

void SpawnLineStreaks(CQenEffect& effect, int variant)
{
    const bool yellow = variant > 9;
    LaunchStreaks(effect, variant, yellow ? "effect\\line3y.tga" : "effect\\line3.tga", 5,
        yellow ? std::nullopt : std::optional(kThinStreak));
}

void SpawnImpactStreaks(CQenEffect& effect, int variant, std::string_view texture)
{
    LaunchStreaks(effect, variant, texture, kAdditive, kImpactStreak);
}

void SpawnYellowLineStreaks(CQenEffect& effect, int variant)
{
    LaunchStreaks(effect, variant, "effect\\line3y.tga", kAdditive, kYellowStreak);
}

void SpawnDirectedBeam(CQenEffect& effect, int variant, std::string_view texture)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 154, texture);
    if (!prim) {
        return;
    }
    LayersOff(*prim);
    SPrimPart& part = prim->m_part[0];
    PartOn(part);
    part.param = 100;
    part.params[0] = 50;
    part.size = 5;
    part.params[2] = 80;
    part.shortParam = std::int16_t(DirToTarget(effect));
    part.alpha = 0;
    part.bytes[0] = std::uint8_t(variant); // the kind's mode byte
}

void SpawnSphereGather(CQenEffect& effect, std::string_view texture, int variant)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 159, texture);
    if (!prim) {
        return;
    }
    LayersOff(*prim);
    for (SPrimPart& part : prim->m_part) {
        part.state = 1;
        part.params[4] = 0;
        part.age = -EffectRand(101);
        part.param = 4;
        part.alpha = 0;
        const int tilt = EffectRand(360);
        const int start = EffectRand(360);
        part.shortParam = std::int16_t(tilt);
        part.index = std::int16_t(start);
        part.params[0] = -5;
        part.params[1] = 0.5f;
        part.bytes[0] = 0;
        part.bytes[1] = 0;
        part.bytes[2] = std::uint8_t(variant); // the kind's mode byte
        part.quad.p[0] = { kSphereRadius * GetCos(tilt) * GetCos(start),
            kSphereRadius * GetCos(tilt) * GetSin(start) - 5, kSphereRadius * GetSin(tilt) };
    }
}

void SpawnShockRaysTall(CQenEffect& effect, std::string_view texture)
{
    LaunchRayFan(effect, 163, texture, { 30, 50, 255, std::nullopt }, { { 1, 0 } });
}

void SpawnShockRaysWide(CQenEffect& effect, std::string_view texture)
{
    LaunchRayFan(effect, 164, texture, { 30, 100, 255, 15 }, { { 1, 0 } });
}

void SpawnShockRaysFlat(CQenEffect& effect, std::string_view texture)
{
    LaunchRayFan(effect, 165, texture, { 30, 0, 0, 15 }, { { 10, 0 }, { 1, 0 } });
}

void SpawnCentreRays(CQenEffect& effect, std::string_view texture)
{
    LaunchRayFan(effect, 162, texture, { 30, 100, 255, std::nullopt }, {});
}

void SpawnShockRayPairs(CQenEffect& effect, std::string_view texture)
{
    CEffectPrim* faint = FollowAndLaunchOn(effect, { 0, 1 }, 166, texture);
    if (!faint) {
        return;
    }
    const int frame = effect.m_frameCount;
    FanRays(*faint, frame, { 45, 6, 205, std::nullopt }, { { 2, 0.01f }, { 3, 0 }, { 1, 0 }, { 9, 0 } });
    CEffectPrim* bright = LaunchBandPrim(effect, 166, texture);
    if (bright) {
        FanRays(*bright, frame, { 45, 10.5f, 255, std::nullopt }, { { 2, 0.015f }, { 3, 1.0f }, { 1, 0 }, { 9, 0 } });
    }
}

} // namespace recipe
