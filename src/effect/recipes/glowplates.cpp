/*
 * Launches layered primitives and sets the starting values their kinds animate from. Most routines
 * go through LaunchPlate, which yields a primitive only on frame 0 with its parts off, and then
 * switch on the parts they need; the two lowered plates add a shared step that wraps the counter
 * and shifts the effect. The shock rings stand apart: they launch repeatedly over a span of frames
 * and keep their count in the effect's state flag, so nothing else may use that flag during their
 * run.
 */
#include "effect/recipes/glowplates.h"

#include "3dlib/texmgr.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"

#include <array>
#include <cstddef>

namespace {

// The shock rings run by their own counter, kept in the effect's state flag.
constexpr int kShockRingLimit = 10;
// A primitive's render flags as it is made.
constexpr int kDefaultRenderFlags = 1;

// The primitive on frame 0 with every part off, or null.
CEffectPrim* LaunchPlate(CQenEffect& effect, int kind, std::string_view texture)
{
    // Tested before the launch, so later frames create nothing; callers treat null as nothing left
    // to do.
    if (effect.m_frameCount != 0) {
        return nullptr;
    }
    CEffectPrim* prim = recipe::LaunchBandPrim(effect, kind, texture);
    if (prim) {
        recipe::LayersOff(*prim);
    }
    return prim;
}

// The plates that sit 9 below the effect and add 0x200 to the primitive's default flags.
CEffectPrim* LaunchLoweredPlate(CQenEffect& effect, int kind, std::string_view texture, std::uint8_t look)
{
    recipe::Follow(effect);
    // Comes before LaunchPlate so that its frame test sees the wrapped counter.
    recipe::EndlessWrap(effect);
    CEffectPrim* prim = LaunchPlate(effect, kind, texture);
    if (!prim) {
        return nullptr;
    }
    // Gives 0x201 and replaces the flags from the launch rather than adding to them.
    prim->m_renderFlags = kDefaultRenderFlags | 0x200;
    // Done only when a primitive was made. Follow takes the master's position again on the next
    // call, so the 9 does not add up.
    effect.m_pos[1] -= 9;
    SPrimPart& part = recipe::PartOn(prim->m_part[0]);
    part.size = 0;
    part.alpha = 0;
    part.bytes[10] = look;
    return prim;
}

} // namespace

namespace recipe {

void LaunchOrbitHalos(CQenEffect& effect, std::string_view texture)
{
    Follow(effect);
    CEffectPrim* prim = LaunchPlate(effect, 81, texture);
    if (!prim) {
        return;
    }
    prim->SetTextures({ g_TexMgr.GetTexture(texture, false, false), nullptr });
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& part = recipe::PartOn(prim->m_part[k]);
        part.alpha = 40;
        part.param = 1.0f;
        part.params[3] = 10;
        part.shortParam = std::int16_t(EffectRand(360));
        part.index = std::int16_t(EffectRand(360));
        part.spin = std::int16_t(EffectRand(360));
        // Either 1 or 2.
        part.size = float(1 + EffectRand(2));
        const std::array<float, 3> tint = EffectRand(2) == 0 ? std::array<float, 3> { 105, 105, 255 }
                                                              : std::array<float, 3> { 55, 55, 225 };
        // The three tint values take params 0 to 2, which leaves the 10 in params 3 untouched.
        std::copy(tint.begin(), tint.end(), part.params.begin());
    }
}

void LaunchShockRings(CQenEffect& effect, std::string_view texture)
{
    Follow(effect);
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        effect.m_stateFlag = 0;
    }
    // Stands before the frame window below, because the first wave is due on frame 20 and the
    // window opens at 25.
    PlayScheduledWaves(effect, { { 20, "permeter_attack.wav" }, { 30, "effect\\EF_MagnumBreak.wav" } });
    if (frame < 25 || frame > 55 || frame % 3 != 0) {
        return;
    }
    // Counts before the launch, so an attempt that yields no primitive uses up a place too. Frames
    // 27, 30 and so on to 54 make exactly ten attempts when each frame is processed once.
    if (++effect.m_stateFlag > kShockRingLimit) {
        return;
    }
    CEffectPrim* prim = LaunchBandPrim(effect, 73, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 5;
    LayersOff(*prim);
    // On frame 39 d is 14: size 10.2, param 7.8, index 84 and 93, shortParam 42 and 34 for the two
    // rings.
    const int d = frame - 25;
    for (std::size_t i = 0; i < 2; ++i) {
        SPrimPart& part = recipe::PartOn(prim->m_part[i]);
        const int n = int(i);
        part.spin = 360;
        part.alpha = 0;
        part.size = 20 - 0.7f * float(d);
        part.param = 5 + 0.2f * float(d);
        part.index = std::int16_t(6 * d + 9 * n);
        part.shortParam = std::int16_t(70 - 8 * n - 2 * d);
        part.yaw = std::int16_t(n);
    }
}

void LaunchPoisonPlate(CQenEffect& effect, std::uint8_t variant)
{
    if (CEffectPrim* prim
        = LaunchLoweredPlate(effect, 72, variant == 0 ? "effect\\poison_f.bmp" : "effect\\white02.bmp", variant)) {
        // The shared step leaves param unset, so it is given here.
        prim->m_part[0].param = 30;
    }
}

bool LaunchBlueSigil(CQenEffect& effect, int angleBase)
{
    Follow(effect);
    CEffectPrim* prim = LaunchPlate(effect, 75, "effect\\magic_blue.tga");
    if (!prim) {
        // The result is the same on frames without a launch, so it does not tell whether a sigil
        // was made.
        return true;
    }
    prim->m_scale = 4;
    for (std::size_t k = 0; k < prim->m_part.size(); ++k) {
        SPrimPart& part = recipe::PartOn(prim->m_part[k]);
        part.param = 2.0f;
        part.params[0] = 1.0f;
        part.size = 0;
        // A base of 45 gives 45, 135, 225 and 315; the sum is not brought back below 360.
        part.index = std::int16_t(90 * int(k) + angleBase);
        part.alpha = 0;
        part.bytes[0] = 1;
    }
    return true;
}

void LaunchTintedGlow(CQenEffect& effect, std::uint8_t mode, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (CEffectPrim* prim = LaunchLoweredPlate(effect, 172, "effect\\white02.bmp", mode)) {
        // Red lands in the lowest byte: red 255, green 128 and blue 0 give 255 + 32768 = 33023.
        prim->m_color = std::uint32_t(red) + std::uint32_t(green) * 256 + std::uint32_t(blue) * 65536;
    }
}

void LaunchWingPlate(CQenEffect& effect, std::string_view texture)
{
    Follow(effect);
    CEffectPrim* prim = LaunchPlate(effect, 76, texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 4;
    // Only parts 0 and 1 are used; the rest stay off from LaunchPlate.
    for (std::size_t k = 0; k < 2; ++k) {
        SPrimPart& part = recipe::PartOn(prim->m_part[k]);
        part.size = 10;
        part.param = 2;
        part.params[0] = -8;
        part.index = 0;
        part.spin = 0;
        part.alpha = 200;
        part.shortParam = 0;
    }
}

} // namespace recipe
