#include "effect/recipes/spritefigures.h"

#include "3dlib/trigtables.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/routinesupport.h"
#include "effect/scripted/qeneffect.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using SColor = std::array<int, 3>;

// The action picked on launch: the action selected, started at its first frame, with the
// delay of the action file.
void StartAction(CEffectPrim& prim, int action)
{
    prim.SetMotionDelay(action, 16, 1);
}

// Rocket punches: the sprite and the copies' alphas by their frame (0, 2, 4 or 6).
constexpr const char* kRocketPunchSprite = "이팩트\\남_로켓트펀치.spr";

CEffectPrim* LaunchRocketPunchCopy(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    if (frame < 0 || frame > 6 || frame % 2 != 0) {
        return nullptr;
    }
    CEffectPrim* prim = recipe::LaunchFlyingSprite(effect, kRocketPunchSprite, 0, false);
    if (!prim) {
        return nullptr;
    }
    if (frame == 0) {
        prim->m_flags |= 0x200;
    } else {
        prim->m_alpha = float(80 - 10 * frame);
    }
    StartAction(*prim, recipe::QuadrantAction(recipe::ViewDirection(effect), { 0, 6, 4, 2 }));
    return prim;
}

// A fireball volley's bursts: first frame, turn off the straight line and colour.
struct SVolleyBurst {
    int first;
    float facingShift;
    SColor color;
};
using SVolley = std::array<SVolleyBurst, 3>;

void LaunchVolley(CQenEffect& effect, const SVolley& bursts)
{
    const int frame = effect.m_frameCount;
    if (frame == 5) {
        recipe::PlayWaveAtListener(effect, "effect\\EF_FireBall.wav");
    }
    for (const SVolleyBurst& burst : bursts) {
        const int step = frame - burst.first;
        if (step < 0 || step > 3) {
            continue;
        }
        CEffectPrim* prim = recipe::LaunchFlyingSprite(effect, "이팩트\\fireball.spr", burst.facingShift, true);
        if (!prim) {
            return;
        }
        prim->m_renderFlags = 5;
        recipe::SetPrimColor(*prim, burst.color);
        prim->m_alpha = float(200 - 40 * step);
        prim->SetupInstances();
    }
}

// The summoned monsters. Variants 0 to 15 have rows of their own; every variant above 15 takes
// row 16 (which is variant 10's).
constexpr int kLastMonsterRow = 16;

// Where the figure of frame n stands and how large it is. The radius and scale come from the
// entries picked by n: one entry for all, even and odd frames, or n modulo 3.
struct SMonsterPlacement {
    int count; // figures, one a frame from frame 0
    int angleStep; // degrees per frame; 0: a random direction
    int cycle; // 1, 2 or 3 entries
    std::array<float, 3> radius;
    int radiusRandom; // random 0..radiusRandom - 1 added when above 0
    std::array<float, 3> scale;
    float scaleRandomStep; // times random 0..10 added when above 0
};

constexpr SMonsterPlacement kRandomCircle { 50, 0, 1, { 5 }, 45, { 0.7f }, 0 };
constexpr SMonsterPlacement kTenStandard { 10, 36, 1, { 40 }, 0, { 1.0f }, 0 };
constexpr SMonsterPlacement kFlames { 20, 18, 2, { 6, 12 }, 0, { 0.4f, 0.5f }, 0.03f };

constexpr std::array<SMonsterPlacement, kLastMonsterRow + 1> kMonsterPlacements { {
    kRandomCircle,
    kRandomCircle,
    { 10, 36, 1, { 40 }, 0, { 0.6f }, 0 },
    kTenStandard,
    kTenStandard,
    kTenStandard,
    kTenStandard,
    kTenStandard,
    kTenStandard,
    { 20, 18, 2, { 12, 24 }, 0, { 0.85f, 0.95f }, 0 },
    kFlames,
    kFlames,
    kFlames,
    { 30, 12, 3, { 8, 15, 22 }, 0, { 0.9f, 1.0f, 1.1f }, 0 },
    { 30, 12, 3, { 8, 14, 20 }, 0, { 0.5f, 0.65f, 0.8f }, 0 },
    { 20, 18, 2, { 4, 10 }, 0, { 1.5f, 2.0f }, 0.05f },
    kFlames,
} };

// How the figure's action is picked; r8 is a random direction 0..7.
enum class EMonsterAction {
    Fixed, // the base action
    Direction, // base + r8
    OneOfThree, // 56 + r8, 48 + r8 or 40 + r8 at random
};

// What the figure looks like. A look byte below 0 means the variant itself.
struct SMonsterFigure {
    std::string_view sprite;
    int period;
    bool periodRandom; // random 0..2 added
    EMonsterAction rule;
    int action;
    int look;
};

constexpr int kLookIsVariant = -1;

constexpr std::array<SMonsterFigure, kLastMonsterRow + 1> kMonsterFigures { {
    { "몬스터\\geographer.spr", 4, false, EMonsterAction::Fixed, 0, kLookIsVariant },
    { "몬스터\\geographer.spr", 4, false, EMonsterAction::Fixed, 0, kLookIsVariant },
    { "몬스터\\워그.spr", 6, true, EMonsterAction::Direction, 0, kLookIsVariant },
    { "몬스터\\violy.spr", 6, true, EMonsterAction::Direction, 0, kLookIsVariant },
    { "몬스터\\succubus.spr", 6, true, EMonsterAction::OneOfThree, 0, kLookIsVariant },
    { "몬스터\\mineral.spr", 6, true, EMonsterAction::Direction, 0, 4 },
    { "몬스터\\ktullanux.spr", 6, true, EMonsterAction::Direction, 0, kLookIsVariant },
    { "몬스터\\garm.spr", 6, true, EMonsterAction::Direction, 0, kLookIsVariant },
    { "몬스터\\miyabi_ningyo.spr", 6, true, EMonsterAction::Direction, 48, kLookIsVariant },
    { "몬스터\\garden_keeper.spr", 4, false, EMonsterAction::Direction, 16, kLookIsVariant },
    { "몬스터\\ifrit.spr", 4, false, EMonsterAction::Direction, 32, 4 },
    { "몬스터\\ifrit.spr", 4, false, EMonsterAction::Direction, 32, 6 },
    { "몬스터\\ifrit.spr", 4, false, EMonsterAction::Direction, 32, 8 },
    { "몬스터\\ginseng_bullet.spr", 3, false, EMonsterAction::Direction, 0, kLookIsVariant },
    { "몬스터\\nepenthes2_bullet.spr", 4, false, EMonsterAction::Fixed, 0, 8 },
    { "몬스터\\imp.spr", 4, false, EMonsterAction::Direction, 0, 8 },
    { "몬스터\\ifrit.spr", 4, false, EMonsterAction::Direction, 32, kLookIsVariant },
} };

int MonsterAction(const SMonsterFigure& figure)
{
    switch (figure.rule) {
    case EMonsterAction::Fixed: return figure.action;
    case EMonsterAction::Direction: return figure.action + EffectRand(8);
    case EMonsterAction::OneOfThree: {
        constexpr int kBases[] = { 56, 48, 40 };
        const int base = kBases[EffectRand(3)];
        return base + EffectRand(8);
    }
    }
    return figure.action;
}

} // namespace

namespace recipe {

void SpawnSpriteCircle(CQenEffect& effect, int variant)
{
    Follow(effect);
    const int n = effect.m_frameCount;
    if (n != 0 && n != 1) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 167);
    if (!prim) {
        return;
    }
    SetPrimSprite(*prim, variant == 20 ? "이팩트\\m_ef05.spr" : "이팩트\\m_ef03.spr");
    prim->m_duration = effect.GetDuration();
    prim->m_baseOffset[1] = 0;
    prim->m_renderFlags = 5;
    prim->m_flags |= 0x200;
    prim->m_frameDelay = 4;
    prim->m_loopFrames = 0;
    for (int i = 0; i < 4; ++i) {
        SPrimPart& part = prim->m_part[std::size_t(i)];
        const int angle = 45 * (4 * n + i);
        part.state = 1;
        part.index = std::int16_t(angle);
        part.params[0] = 0.3f;
        SetPoint(part, 0, 5 * GetCos(angle), -5, 5 * GetSin(angle));
        switch (variant) {
        case 9: part.bytes[0] = 0; break;
        case 10: part.bytes[0] = 1; break;
        case 20: part.bytes[0] = 4; break;
        default: break;
        }
    }
    prim->SetupInstances();
}

void LaunchRocketPunch(CQenEffect& effect)
{
    if (CEffectPrim* prim = LaunchRocketPunchCopy(effect)) {
        prim->SetupInstances();
    }
}

void LaunchGreenRocketPunch(CQenEffect& effect)
{
    CEffectPrim* prim = LaunchRocketPunchCopy(effect);
    if (!prim) {
        return;
    }
    SetPrimColor(*prim, { 105, 255, 105 });
    // The last copy's alpha is below 0 as written; the sprite kind's alpha step clamps it.
    prim->m_alpha = float(200 - 40 * effect.m_frameCount);
    prim->SetupInstances();
}

void LaunchFireballVolley(CQenEffect& effect)
{
    LaunchVolley(effect, { { { 0, 0, { 55, 55, 255 } }, { 6, -5, { 30, 30, 255 } }, { 12, 5, { 5, 5, 255 } } } });
}

void LaunchPaleFireballVolley(CQenEffect& effect)
{
    LaunchVolley(
        effect, { { { 0, 0, { 155, 155, 255 } }, { 6, -5, { 130, 130, 255 } }, { 12, 5, { 105, 105, 255 } } } });
}

void SpawnDigitalSpace(CQenEffect& effect, int variant)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        CEffectPrim* prim = LaunchPrim(effect, 168);
        if (prim) {
            prim->m_duration = effect.GetDuration();
            if (variant == 1240) {
                SetPrimSprite(*prim, "이팩트\\digital_space\\digital_space.spr");
                prim->m_curAction = 0;
                prim->m_loopFrames = 1;
                prim->m_frameDelay = 8;
                prim->m_renderFlags = 521;
                prim->m_flags |= 0x200;
            }
        }
    }
    if (effect.GetDuration() != effect.m_frameCount + 1) {
        return;
    }
    effect.m_frameCount = 0;
    // The list holds only live primitives: the current one may have gone since launch.
    if (!effect.m_primList.empty()) {
        effect.m_primList.front()->m_counter = 0;
    }
}

void SpawnMavkaSprites(CQenEffect& effect, int look)
{
    Follow(effect);
    if (effect.m_frameCount < 0 || effect.m_frameCount > 9) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 152);
    if (!prim) {
        return;
    }
    prim->m_duration = effect.GetDuration();
    for (SPrimPart& part : prim->m_part) {
        part.state = 1;
        part.age = 0;
        part.quad.p[0][0] = part.quad.p[0][1] = 0;
        part.quad.p[2][0] = part.quad.p[2][1] = 0;
        part.quad.p[3][0] = part.quad.p[3][1] = 0;
        part.index = 0;
        part.shortParam = 0;
        part.param = 2;
        for (std::size_t i = 0; i < 12; ++i) {
            part.params[i] = float(EffectRand(360));
        }
        // The look is a small table argument; the byte keeps it.
        part.bytes[0] = std::uint8_t(look);
    }
    prim->m_scale = 0.3f;
    prim->m_alpha = 0;
    SetPrimSprite(*prim, "몬스터\\mavka.spr");
    prim->m_frameDelay = 8;
    prim->m_flags |= 0x200;
    StartAction(*prim, 0);
    prim->SetupInstances();
}

void SpawnSummonedMonsters(CQenEffect& effect, int variant)
{
    Follow(effect);
    const std::size_t row = std::size_t(std::clamp(variant, 0, kLastMonsterRow));
    const SMonsterPlacement& placement = kMonsterPlacements[row];
    const SMonsterFigure& figure = kMonsterFigures[row];
    const int n = effect.m_frameCount;
    if (n < 0 || n >= placement.count) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 153);
    if (!prim) {
        return;
    }
    prim->m_duration = effect.GetDuration() - n;
    LayersOff(*prim);
    prim->m_part[0].state = 1;
    prim->m_part[0].age = 0;

    const int angle = placement.angleStep > 0 ? placement.angleStep * n : EffectRand(360);
    const std::size_t entry = std::size_t(n % placement.cycle);
    float radius = placement.radius[entry];
    if (placement.radiusRandom > 0) {
        radius += float(EffectRand(placement.radiusRandom));
    }
    prim->m_scale = placement.scale[entry];
    if (placement.scaleRandomStep > 0) {
        prim->m_scale += placement.scaleRandomStep * float(EffectRand(11));
    }
    const float x = effect.m_pos[0] + radius * GetSin(angle);
    const float z = effect.m_pos[2] + radius * GetCos(angle);
    prim->m_pos = { x, GroundHeightAt(x, z), z };

    // The look bytes hold small numbers: the variant only where it is one of the table's.
    prim->m_part[0].bytes[0] = std::uint8_t(figure.look == kLookIsVariant ? variant : figure.look);
    prim->m_part[0].bytes[2] = variant == 15 ? 1 : 0;
    prim->m_alpha = 0;
    prim->m_part[1].bytes[1] = std::uint8_t(EffectRand(3));

    SetPrimSprite(*prim, std::string(figure.sprite));
    prim->m_frameDelay = figure.period + (figure.periodRandom ? EffectRand(3) : 0);
    StartAction(*prim, MonsterAction(figure));
    prim->SetupInstances();
}

} // namespace recipe
