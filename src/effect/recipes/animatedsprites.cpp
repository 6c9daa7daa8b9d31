/*
 * Launches sprite-drawing primitives by one pattern: follow the master, test the frame counter,
 * launch, place the sprite, choose its picture and action, and set up the instances once those are
 * known. The falling leaves and petals share one routine driven by a constant look and launch
 * repeatedly. The other routines start on frame 0, with later launches for some angel variants.
 * Small lookup functions turn a variant into a sprite name, and a launch that yields no primitive
 * is skipped without a retry on that frame.
 */
#include "effect/recipes/animatedsprites.h"

#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <cstddef>
#include <string>

namespace {

// A sprite primitive of the kind lasting as the effect does, part 0 on; null without a world.
CEffectPrim* LaunchSpritePrim(CQenEffect& effect, int kind)
{
    // The result can be null, so callers must test it before touching part 0.
    CEffectPrim* prim = recipe::LaunchPrim(effect, kind);
    if (prim) {
        prim->m_duration = effect.GetDuration();
        recipe::PartOn(prim->m_part[0]);
    }
    return prim;
}

// The look of one falling sprite.
struct SFallingLook {
    const char* sprite;
    int fallSteps; // fall speed (2 + r(fallSteps)) * fallUnit
    float fallUnit;
    int scaleBase; // sprite scale (scaleBase + r(6)) / 100
    std::uint8_t halfSway;
    int actions; // the action is r(actions), or 0 when 1
};

// A leaf draws a fall speed of 0.06 to 0.15 (2..5 times 0.03) and a scale of 0.35 to 0.40.
constexpr SFallingLook kMapleLeaf { "이팩트\\단풍.spr", 4, 0.03f, 35, 1, 1 };
// A petal falls faster, at 0.2 or 0.3, has a scale of 0.22 to 0.27 and picks one of three actions.
constexpr SFallingLook kSakuraPetal { "이팩트\\sakura01.spr", 2, 0.1f, 22, 0, 3 };

// One sprite on each even frame below `lastFrame` that falls and sways from a random spot in a
// 300 by 300 square 200 units above the effect; the effect never ends by itself.
void DropFalling(CQenEffect& effect, const SFallingLook& look, int lastFrame)
{
    // Must come before the counter is read, so that the frame test below works on the value it
    // leaves.
    recipe::EndlessWrap(effect);
    recipe::Follow(effect);
    const int frame = effect.m_frameCount;
    // The upper bound is exclusive: 200 admits frames 0, 2 and so on up to 198, which is 100
    // leaves in one pass, and 300 admits 150 petals.
    if (frame < 0 || frame >= lastFrame || frame % 2 != 0) {
        return;
    }
    CEffectPrim* prim = LaunchSpritePrim(effect, 40);
    if (!prim) {
        return;
    }
    SPrimPart& sprite = prim->m_part[0];
    sprite.size = float(2 + EffectRand(look.fallSteps)) * look.fallUnit;
    prim->m_scale = float(look.scaleBase + EffectRand(6)) / 100.0f;
    // The draw covers -150 to 149, centred on the effect's position at launch, so sprites launched
    // while the master walks start around its new place.
    const float x = effect.m_pos[0] + float(EffectRand(300) - 150);
    const float z = effect.m_pos[2] + float(EffectRand(300) - 150);
    sprite.quad.p[2] = { x, effect.m_pos[1] - 200, z };
    // Four separate draws, so that successive sprites start with different values.
    for (std::size_t j = 0; j < 4; ++j) {
        sprite.params[j] = float(EffectRand(360));
    }
    sprite.bytes[0] = look.halfSway;
    prim->m_alpha = 200;
    recipe::SetPrimSprite(*prim, look.sprite);
    // No draw is made for a look with a single action: the leaf uses action 0 and the petal 0, 1
    // or 2.
    prim->SetMotionDelay(look.actions > 1 ? EffectRand(look.actions) : 0, 0, 0);
    prim->SetupInstances();
}

// The angel sprites by variant; an empty name loads no sprite.
const char* AngelSprite(std::int8_t variant)
{
    // Variants 5 to 9, negative ones and those above 11 have no row; LaunchAngelSprite checks for
    // that before setting a sprite.
    switch (variant) {
    case 0: return "이팩트\\천사.spr";
    case 1: return "이팩트\\천사날개.spr";
    case 2: return "이팩트\\깃털1.spr";
    case 3: return "이팩트\\깃털2.spr";
    case 4: return "이팩트\\깃털3.spr";
    case 10: return "이팩트\\한복천사.spr";
    case 11: return "이팩트\\한복천사(날개).spr";
    default: return "";
    }
}

// Four blue bands in a cross turned by `turn` degrees (kind 75).
void LaunchCross(CQenEffect& effect, std::int16_t turn)
{
    CEffectPrim* prim = recipe::LaunchBandPrim(effect, 75, "effect\\ring_blue.tga");
    if (!prim) {
        return;
    }
    prim->m_scale = 4;
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& band = prim->m_part[i];
        recipe::PartOn(band);
        band.size = 2;
        // Spaces the bands a quarter turn apart: a turn of 45 gives 45, 135, 225 and 315.
        band.index = std::int16_t(90 * int(i) + turn);
        band.alpha = 0;
        band.param = 2;
        band.params[0] = 1;
        band.bytes[0] = 0;
    }
}

// The valentine sprite, its frame period and action by variant.
struct SValentineLook {
    const char* sprite;
    int frameDelay;
    int action;
};

SValentineLook ValentineLook(std::int8_t variant)
{
    switch (variant) {
    case 2: return { "이팩트\\05vallentine.spr", 2, 0 };
    case 3: return { "이팩트\\fast.spr", 4, 0 };
    case 4: return { "이팩트\\vq2effect.spr", 4, 0 };
    // The variant itself becomes the action here, so 0 and 1 share one sprite and differ in
    // action. A new variant needs its own case unless this sprite has an action of that number.
    default: return { "이팩트\\vallentine.spr", 2, variant };
    }
}

} // namespace

namespace recipe {

void DropMapleLeaves(CQenEffect& effect)
{
    DropFalling(effect, kMapleLeaf, 200);
}

void DropSakuraPetals(CQenEffect& effect)
{
    DropFalling(effect, kSakuraPetal, 300);
}

void LaunchStopSprite(CQenEffect& effect, std::int8_t variant)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    CEffectPrim* prim = LaunchSpritePrim(effect, 51);
    if (!prim) {
        return;
    }
    prim->m_renderFlags |= 0x200;
    prim->m_part[0].size = 0;
    prim->m_scale = 1.0f;
    const bool confine = variant == 2;
    // The stop mark stands 7 units above the effect's position, since up is negative y; the
    // confine mark stays level with it.
    prim->m_part[0].quad.p[2] = { effect.m_pos[0], effect.m_pos[1] - (confine ? 0.0f : 7.0f), effect.m_pos[2] };
    prim->m_part[0].bytes[4] = 1;
    if (confine) {
        SetPrimSprite(*prim, "이팩트\\cconfine.spr");
        prim->m_alpha = 100;
        prim->m_frameDelay = 12;
        prim->m_loopFrames = 0;
        // Holds the last frame.
        prim->m_flags = 0x800;
    } else {
        SetPrimSprite(*prim, "이팩트\\스톱.spr");
        prim->m_alpha = 200;
        prim->m_frameDelay = 4;
        prim->SetMotionDelay(0, 0, 0);
    }
    prim->SetupInstances();
}

void LaunchAngelSprite(CQenEffect& effect, std::int8_t variant)
{
    Follow(effect);
    const int frame = effect.m_frameCount;
    const bool repeats = variant == 1 || variant == 11;
    const bool crosses = variant == 0 || variant == 10;
    if (crosses && (frame == 65 || frame == 66)) {
        // The second cross fills the gaps of the first: bands at 0, 90, 180 and 270 on frame 65,
        // then at 45, 135, 225 and 315 on frame 66. The return keeps these frames from launching a
        // sprite too.
        LaunchCross(effect, frame == 65 ? 0 : 45);
        return;
    }
    // Frame 0 passes for every variant. Repeating variants also pass on 3, 6, 9, 12, 15 and 18,
    // seven sprites in all; the test for a positive frame is needed because -3 % 3 is 0 as well.
    if (frame != 0 && !(repeats && frame > 0 && frame <= 18 && frame % 3 == 0)) {
        return;
    }
    CEffectPrim* prim = LaunchSpritePrim(effect, 85);
    if (!prim) {
        return;
    }
    prim->m_scale = 1.0f;
    SPrimPart& sprite = prim->m_part[0];
    const bool hanbok = variant == 10 || variant == 11;
    sprite.quad.p[0] = { effect.m_pos[0], effect.m_pos[1] - (hanbok ? 30.0f : 40.0f), effect.m_pos[2] };
    // Both kept as the bytes the kind reads: the variant and the launch frame's low byte.
    sprite.bytes[0] = static_cast<std::uint8_t>(variant);
    // The frame is at most 18 at this point, so the byte holds it without loss.
    sprite.bytes[1] = static_cast<std::uint8_t>(frame);
    prim->m_alpha = 0;
    // Variant 10 gets 0x201 and the other variants that have a sprite get 5; the rest keep the
    // flags from launch.
    if (variant == 10) {
        prim->m_renderFlags = 1 | 0x200;
    } else if ((variant >= 0 && variant <= 4) || variant == 11) {
        prim->m_renderFlags = 5;
    }
    const std::string spriteName = AngelSprite(variant);
    if (!spriteName.empty()) {
        SetPrimSprite(*prim, spriteName);
    }
    prim->SetMotionDelay(0, 0, 0);
    prim->SetupInstances();
    prim->m_loopFrames = 1;
    prim->m_curAction = 0;
}

void LaunchValentineSprite(CQenEffect& effect, std::int8_t variant)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    // Requested before the launch, so the wave does not depend on getting a primitive.
    PlayWaveAtEffect(effect, "effect\\vallentine.wav");
    // Launched directly rather than through LaunchSpritePrim, so part 0 is not switched on here
    // and the duration has to be copied separately.
    CEffectPrim* prim = LaunchPrim(effect, 5);
    if (!prim) {
        return;
    }
    prim->m_duration = effect.GetDuration();
    const SValentineLook look = ValentineLook(variant);
    prim->m_flags |= 0x200;
    prim->m_baseOffset[1] = 0;
    prim->m_frameDelay = look.frameDelay;
    prim->m_loopFrames = 0;
    if (variant == 4) {
        prim->m_renderFlags |= 0x200;
    }
    SetPrimSprite(*prim, look.sprite);
    prim->SetMotionDelay(look.action, 0, 0);
    prim->SetupInstances();
}

} // namespace recipe
