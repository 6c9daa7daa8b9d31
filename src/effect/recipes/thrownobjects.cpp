#include "effect/recipes/thrownobjects.h"

#include "3dlib/floatmath.h"
#include "3dlib/trigtables.h"
#include "actor/actorhost.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"
#include "world/world.h"

#include <cstddef>

namespace {

constexpr const char* kBoomerangWave = "effect\\cru_shield boomerang.wav";

// A thrown primitive: render flags 5, the effect's duration, the one texture, scale 0; null
// without a world.
CEffectPrim* LaunchThrown(CQenEffect& effect, int kind, std::string_view texture)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, kind);
    if (!prim) {
        return nullptr;
    }
    prim->m_renderFlags = 5;
    prim->m_duration = effect.GetDuration();
    recipe::SetPrimTextures(*prim, { texture });
    prim->m_scale = 0;
    return prim;
}

// Part 0 carries the picture; parts 1 to 3 are on but transparent.
void PictureOnLayerZero(CEffectPrim& prim)
{
    recipe::PartOn(prim.m_part[0]);
    for (std::size_t i = 1; i < prim.m_part.size(); ++i) {
        recipe::PartOn(prim.m_part[i]);
        prim.m_part[i].alpha = 0;
    }
}

// The bolts' shared set-up toward the launch vector: the horizontal distance in part 0's size,
// its start at the effect 8 units up, its speed, and the climb that covers the height
// difference at the rate of the distance. A target straight above or below the effect
// (distance 0) climbs 0. `heightInSecondPoint`: the start height goes to the second point's y
// and the first point's y is 0.
void BoltSetup(CQenEffect& effect, CEffectPrim& prim, bool heightInSecondPoint, float speed)
{
    const auto& target = effect.m_launchVec;
    prim.m_offset = target;
    SPrimPart& bolt = prim.m_part[0];
    const float dx = target[0] - effect.m_pos[0];
    const float dz = target[2] - effect.m_pos[2];
    bolt.size = SqrtF(dx * dx + dz * dz);
    bolt.quad.p[0][0] = effect.m_pos[0];
    bolt.quad.p[0][2] = effect.m_pos[2];
    if (heightInSecondPoint) {
        bolt.quad.p[0][1] = 0;
        bolt.quad.p[2][1] = effect.m_pos[1] - 8;
    } else {
        bolt.quad.p[0][1] = effect.m_pos[1] - 8;
    }
    bolt.params[1] = speed;
    bolt.params[2] = bolt.size > 0 ? speed / bolt.size * (target[1] - effect.m_pos[1]) : 0.0f;
}

// The ivy and spirit bolts: the ivy texture at speed 2, starting 15 steps late.
CEffectPrim* ShootBolt(CQenEffect& effect, int kind)
{
    CEffectPrim* prim = LaunchThrown(effect, kind, "effect\\blue_ivy.bmp");
    if (!prim) {
        return nullptr;
    }
    PictureOnLayerZero(*prim);
    BoltSetup(effect, *prim, false, 2);
    SPrimPart& bolt = prim->m_part[0];
    bolt.age = -15;
    bolt.param = 2.0f + 0.4f * float(effect.m_level);
    bolt.params[8] = 0;
    bolt.alpha = 5;
    bolt.index = 0;
    bolt.spin = 0;
    bolt.bytes[0] = 0;
    bolt.bytes[1] = 0;
    bolt.bytes[2] = 1;
    bolt.params[7] = 0;
    return prim;
}

// Four pictures flying out toward the target, each from a random turn and a late start.
void LaunchFlying(CQenEffect& effect, std::string_view texture, float spread, float speed, std::uint8_t style)
{
    recipe::Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = recipe::LaunchPrim(effect, 43);
    if (prim) {
        prim->m_renderFlags = 5;
        prim->m_duration = effect.GetDuration();
        recipe::SetPrimTextures(*prim, { texture });
        for (SPrimPart& icon : prim->m_part) {
            icon.state = 1;
            icon.quad.p[0] = effect.m_launchVec;
            icon.age = -18 - EffectRand(30);
            icon.param = 12;
            icon.params[0] = spread;
            icon.shortParam = std::int16_t(EffectRand(360));
            icon.spin = std::int16_t(EffectRand(360));
            icon.index = std::int16_t(EffectRand(360));
            icon.params[2] = float(EffectRand(360));
            icon.params[1] = speed;
            icon.alpha = 0;
            icon.bytes[0] = style;
        }
    }
    recipe::RaiseEffect(effect, 12);
}

int ItemThrowStartFrame(std::int8_t variant)
{
    return variant == 10 ? 5 : variant == 11 ? 10 : 0;
}

// The potion picture by variant; empty for none (the slot stays unfilled).
std::string_view PotionTexture(std::int8_t variant)
{
    switch (variant) {
    case 0: return "유저인터페이스\\item\\하얀허브.bmp";
    case 1: return "유저인터페이스\\item\\화이트슬림포션.bmp";
    case 2: {
        constexpr std::string_view kBottles[] = { "유저인터페이스\\item\\화염병.bmp", "유저인터페이스\\item\\염산병.bmp",
            "유저인터페이스\\item\\알코올.bmp" };
        return kBottles[std::size_t(EffectRand(3))];
    }
    default: return {};
    }
}

} // namespace

namespace recipe {

void LaunchTossedIcon(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchThrown(effect, 87, texture);
    if (!prim) {
        return;
    }
    PictureOnLayerZero(*prim);
    SPrimPart& icon = prim->m_part[0];
    icon.param = variant == 0 ? 12.0f : variant == 4 ? 14.0f : 8.0f;
    icon.alpha = 0;
    const float drop = variant == 0 ? -115.0f : variant == 4 ? -115.0f - float(EffectRand(56)) : -80.0f;
    icon.quad.p[2] = { 0, drop, 0 };
    icon.index = 0;
    icon.params[1] = 3.0f;
    icon.spin = std::int16_t(EffectRand(360));
    icon.bytes[0] = 0;
    const bool potion = variant >= 1 && variant <= 3;
    icon.bytes[2] = potion ? 9 : 7;
    if (potion) {
        constexpr std::uint8_t kStyles[] = { 1, 3, 4 };
        icon.bytes[3] = kStyles[variant - 1];
    }
    // The kind reads the variant back as a byte.
    icon.bytes[4] = static_cast<std::uint8_t>(variant);
}

void LaunchFlyingIcons(CQenEffect& effect, std::string_view texture, float speed, std::int8_t variant)
{
    LaunchFlying(effect, texture, 1.0f, speed, variant == 1 ? 6 : variant == 7 ? 7 : 2);
}

void LaunchFlyingCoins(CQenEffect& effect, std::string_view texture)
{
    LaunchFlying(effect, texture, 1.5f, 3.5f, 1);
}

void ThrowShieldBoomerang(CQenEffect& effect, std::string_view texture)
{
    Follow(effect);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        PlayWaveAtEffect(effect, kBoomerangWave);
    }
    if (frame < 0 || frame > 12 || frame % 3 != 0) {
        return;
    }
    CEffectPrim* prim = LaunchThrown(effect, 116, texture);
    if (!prim) {
        return;
    }
    PictureOnLayerZero(*prim);
    SPrimPart& boomerang = prim->m_part[0];
    boomerang.quad.p[0] = { effect.m_pos[0], effect.m_pos[1] - 8, effect.m_pos[2] };
    boomerang.param = 5;
    boomerang.params[8] = 0;
    boomerang.alpha = 25;
    const int a = EffectRand(360);
    boomerang.index = std::int16_t(a);
    boomerang.params[1] = 2.5f;
    // Moved back 15 steps along its path, so it passes through the effect's place.
    boomerang.quad.p[0][0] -= 15.0f * 2.5f * GetCos(a);
    boomerang.quad.p[0][2] -= 15.0f * 2.5f * GetSin(a);
    boomerang.spin = 0;
    boomerang.bytes[0] = 0;
    boomerang.bytes[2] = 0;
}

void ThrowSpinningObject(CQenEffect& effect, std::string_view texture)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, kBoomerangWave);
    CEffectPrim* prim = LaunchThrown(effect, 42, texture);
    if (!prim) {
        return;
    }
    PictureOnLayerZero(*prim);
    BoltSetup(effect, *prim, false, 2.0f);
    SPrimPart& object = prim->m_part[0];
    object.param = 7;
    object.params[8] = 0;
    object.alpha = 255;
    object.index = 0;
    object.spin = 0;
    object.bytes[0] = object.bytes[1] = object.bytes[2] = 0;
}

void ShootIvyBolt(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount == 0) {
        ShootBolt(effect, 97);
    }
}

void ShootSpiritBolt(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\mon_탄지신통.wav");
    ShootBolt(effect, 42);
}

void ThrowItemIcon(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    Follow(effect);
    if (effect.m_frameCount != ItemThrowStartFrame(variant)) {
        return;
    }
    CEffectPrim* prim = LaunchThrown(effect, 53, texture);
    if (!prim) {
        return;
    }
    PictureOnLayerZero(*prim);
    SPrimPart& icon = prim->m_part[0];
    const auto& target = effect.m_launchVec;
    const float dx = target[0] - effect.m_pos[0];
    const float dz = target[2] - effect.m_pos[2];
    const float distance = SqrtF(dx * dx + dz * dz);
    // Variants 2 and 3 fly at a set speed; the others take 25 steps to the target.
    const float speed = variant == 2 ? 2.0f : variant == 3 ? 3.0f : distance / 25.0f;
    BoltSetup(effect, *prim, true, speed);
    icon.alpha = 255;
    icon.param = variant == 2 ? 2.0f : variant == 3 ? 4.0f : 3.0f;
    icon.params[8] = 0;
    icon.index = 0;
    icon.spin = variant == 3 ? 330 : 0;
    icon.bytes[0] = 0;
    icon.params[7] = 0;
    if (variant == 0) {
        icon.bytes[2] = 8;
    } else if (variant == 1) {
        icon.bytes[2] = 9;
        // The level (at most 50 by its message) kept as the byte the kind reads.
        icon.bytes[3] = static_cast<std::uint8_t>(effect.m_level);
    } else if (variant >= 10) {
        icon.bytes[2] = 9;
        icon.bytes[3] = 4;
    } else if (variant == 2) {
        icon.bytes[2] = 0;
    } else if (variant == 3) {
        icon.bytes[2] = 15;
    }
    // The steps to the target; unchanged when 100 steps never pass it.
    for (int k = 0; k < 100; ++k) {
        if (float(k) * speed > icon.size) {
            icon.bytes[1] = std::uint8_t(k);
            break;
        }
    }
}

void RainPotions(CQenEffect& effect, std::int8_t variant)
{
    const CWorld* world = HostWorld();
    const CGameObject* player = world ? world->Player() : nullptr;
    if (player) {
        effect.m_pos = player->Position();
    }
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 123);
    if (!prim) {
        return;
    }
    prim->m_renderFlags = 5;
    prim->m_duration = effect.GetDuration();
    const std::string_view texture = PotionTexture(variant);
    if (texture.empty()) {
        prim->SetTextures({ nullptr });
    } else {
        SetPrimTextures(*prim, { texture });
    }
    for (SPrimPart& potion : prim->m_part) {
        PartOn(potion);
        potion.params[7] = 3.0f;
        potion.spin = std::int16_t(EffectRand(360));
        potion.alpha = 0;
        potion.bytes[0] = 0;
        // The fade-out start, 50 frames before the end; only a duration changed by a message
        // leaves the 16-bit field, and is narrowed on purpose.
        potion.index = static_cast<std::int16_t>(effect.GetDuration() - 50);
        const float x = effect.m_pos[0] + float(EffectRand(160) - 80);
        const float z = effect.m_pos[2] + float(EffectRand(160) - 80);
        potion.quad.p[0] = { x, GroundHeightAt(x, z) - 5.0f - float(EffectRand(66)), z };
        for (std::size_t j = 0; j < 4; ++j) {
            potion.params[j] = float(EffectRand(360));
        }
        potion.param = 3.0f + 0.1f * float(EffectRand(11));
        potion.params[8] = float(EffectRand(360));
        potion.bytes[2] = 7;
    }
}

} // namespace recipe
