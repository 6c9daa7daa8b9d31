/*
 * Runs light-column recipes that are stepped once per frame and return whether the effect goes on.
 * All of them launch their column through LaunchAuraColumn. The concentration pair launches column
 * and wave on a given frame and returns the clip step's answer. The tinted pair sends a colour
 * message to the master at the start, adds a camera shake and sparks, and ends by its own frame
 * limit, sending the reset message in that last call.
 */
#include "effect/recipes/auracolumns.h"

#include "3dlib/trigtables.h"
#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "effect/effectrandom.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"

#include <array>
#include <string_view>

namespace {

constexpr std::string_view kConcentrationWave = "effect\\ac_concentration.wav";
// The tinted auras end on this frame.
constexpr int kAuraEndFrame = 151;

// What separates the two tinted auras: the colour sent to the master, the colour of the sparks,
// and whether a wave goes with the camera shake.
struct SAuraLook {
    std::array<int, 3> tint;
    std::array<int, 3> spark;
    bool waveWithShake;
};
constexpr SAuraLook kYellowAura { { 250, 250, 200 }, { 240, 240, 120 }, false };
constexpr SAuraLook kRedAura { { 250, 120, 120 }, { 240, 0, 0 }, true };

void SendToMaster(CQenEffect& effect, int message, const std::array<int, 3>& values)
{
    // A master that is no game actor receives no message, but the rest of the aura still runs.
    if (CGameActor* actor = AsGameActor(effect.Master())) {
        actor->SendMsg(nullptr, message, values[0], values[1], values[2], 0);
    }
}

// A spark rising from a random point within 2..8 of the master's feet.
void LaunchAuraSpark(CQenEffect& effect, const std::array<int, 3>& color)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, 16);
    if (!prim) {
        return;
    }
    prim->m_duration = 40;
    // The matrix serves twice. This turn swings the offset (0, 0, distance) to a random side of
    // the master; once the offset is stored, the matrix is overwritten with the rotation the spark
    // keeps.
    prim->m_matrix.MakeYRotation(GetRadian(EffectRand(360)));
    const float distance = float(EffectRand(7) + 2);
    const float out[3] = { 0, 0, distance };
    prim->m_baseOffset = prim->m_matrix.Apply(out);
    prim->m_matrix.MakeXRotation(GetRadian(90));
    // Gives speeds from 20/60 to 69/60, about 0.33 to 1.15; the width below runs from 3.0 to 8.9.
    prim->m_speed = float(EffectRand(50) + 20) / 60.0f;
    prim->m_width = float(EffectRand(60) + 30) / 10.0f;
    prim->m_height = 0.2f;
    prim->m_red = color[0];
    prim->m_green = color[1];
    prim->m_blue = color[2];
    recipe::FadeIn(*prim, 180, 20);
    // Frame 20 of 40, the moment the fade-in completes, so a spark starts to fade as soon as it is
    // full.
    prim->m_fadeOutFrame = prim->m_duration - 20;
    recipe::SetPrimTextures(*prim, { "effect\\ac_center2.tga" });
    prim->m_part[0].state = 0;
}

bool ProcessTintedAura(CQenEffect& effect, const SAuraLook& look)
{
    const int frame = effect.m_frameCount;
    if (frame == 0) {
        SendToMaster(effect, AMSG_COLOR_SET, look.tint);
        recipe::LaunchAuraColumn(effect, 1.0f, 50);
    }
    if (frame == 18) {
        recipe::ShakeCamera(effect, 1);
        if (look.waveWithShake) {
            recipe::PlayWaveAtListener(effect, kConcentrationWave);
        }
    }
    recipe::Follow(effect);
    // The first multiple of 4 above 13 is 16 and the last below 109 is 108, which makes 24 sparks.
    if (frame > 13 && frame < 109 && frame % 4 == 0) {
        LaunchAuraSpark(effect, look.spark);
    }
    // The clip is stepped but its answer is ignored, because the frame limit below decides when
    // the aura ends.
    recipe::LayerStep(effect);
    if (frame < kAuraEndFrame) {
        return true;
    }
    // Sent in the same call that returns false, so the tint set on frame 0 lasts as long as the
    // aura.
    SendToMaster(effect, AMSG_COLOR_RESET, {});
    return false;
}

bool ProcessConcentration(CQenEffect& effect, int frame, float rate, int duration)
{
    recipe::Follow(effect);
    if (effect.m_frameCount == frame) {
        recipe::PlayWaveAtListener(effect, kConcentrationWave);
        recipe::LaunchAuraColumn(effect, rate, duration);
    }
    return recipe::LayerStep(effect);
}

} // namespace

namespace recipe {

void LaunchAuraColumn(CQenEffect& effect, float rate, int duration)
{
    CEffectPrim* prim = LaunchPrim(effect, 13);
    if (!prim) {
        return;
    }
    prim->m_duration = duration;
    prim->m_valueB = 4.5f;
    prim->m_valueC = 4.5f;
    prim->m_height = 10;
    prim->m_heightSpeed = rate;
    prim->m_heightAccel = 0.01f;
    FadeIn(*prim, 90, 20);
    // A duration of 30 starts fading on frame 20, just as the fade-in ends, while 50 stays full
    // from 20 to 40. A duration below 30 would begin to fade before reaching full strength.
    prim->m_fadeOutFrame = duration - 10;
    SetPrimTextures(*prim, { "effect\\alpha_down.tga" });
}

bool ProcessConcentrationColumn(CQenEffect& effect)
{
    return ProcessConcentration(effect, 30, 1.9f, 30);
}

bool ProcessConcentrationTall(CQenEffect& effect)
{
    return ProcessConcentration(effect, 0, 2.0f, 50);
}

bool ProcessTintedAuraYellow(CQenEffect& effect)
{
    return ProcessTintedAura(effect, kYellowAura);
}

bool ProcessTintedAuraRed(CQenEffect& effect)
{
    return ProcessTintedAura(effect, kRedAura);
}

} // namespace recipe
