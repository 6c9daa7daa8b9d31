/*
 * Throws bolts, spears and balls from the effect's place toward its launch vector. Each recipe
 * checks the frame counter, plays its wave, launches a primitive and aims it, after which the
 * primitive flies without further help from here. Bolts and the water ball share one curving
 * flyer; spears and the thunder ball share an aiming step that gives a negative speed. Speed is
 * the distance divided by a number of frames, so a flight time and the matching duration must be
 * changed together.
 */
#include "effect/recipes/projectiles.h"

#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"

#include <array>
#include <string>
#include <string_view>

namespace {

struct SBoltFan {
    int count;
    int step;
    int start;
};
// By level 1..5: the bolts, the roll between them and the roll before the first.
constexpr std::array<SBoltFan, 5> kBoltFans { { { 1, 1, 0 }, { 2, 180, -90 }, { 3, 90, -90 }, { 4, 60, -90 },
    { 5, 45, -90 } } };
// Serves as the lifetime and as the divisor of the speed and both rates of change, so a flyer
// covers the whole distance just as it ends.
constexpr int kBoltFrames = 40;

// A kind-8 flyer curving to the target over 40 frames with a trail of 12.
void LaunchCurvingFlyer(CQenEffect& effect, const std::string& sprite, float pitchAccel, float roll, float scale)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, 8);
    if (!prim) {
        return;
    }
    prim->m_duration = kBoltFrames;
    prim->m_baseOffset = { 0, -10, 0 };
    // Comes before the speed and the axis: it returns the distance and sets the matrix that both
    // depend on.
    const float distance = recipe::AimAt(*prim, effect.m_launchVec[0], effect.m_launchVec[2]);
    prim->m_radius = distance;
    prim->m_speed = distance / float(kBoltFrames);
    prim->m_valueA = 3.5f;
    // Gives -0.175 a frame, which over 40 frames takes m_valueA from 3.5 through 0 to -3.5, a
    // swing that is even on both sides.
    prim->m_valueASpeed = -2.0f * 3.5f / float(kBoltFrames);
    prim->m_pitchSpeed = -2;
    prim->m_pitchAccel = pitchAccel;
    prim->m_roll = roll;
    const float forward[3] = { 0, 0, 1 };
    // The forward direction turned by the heading that AimAt has just stored.
    prim->m_axis = prim->m_matrix.Apply(forward);
    prim->m_scale = scale;
    recipe::SetPrimSprite(*prim, sprite);
    prim->m_instanceCount = 12;
    prim->SetupInstances();
}

// Aims a flyer that travels by negative speed over `frames`: its sprite faces back along the
// flight (180 minus its direction).
void AimBackward(CQenEffect& effect, CEffectPrim& prim, int frames)
{
    const float distance = recipe::AimAt(prim, effect.m_launchVec[0], effect.m_launchVec[2]);
    // A direction of 200 gives -20, brought back to 340; a direction of 90 stays 90.
    prim.m_dirAngle = 180.0f - prim.m_dirAngle;
    if (prim.m_dirAngle < 0) {
        prim.m_dirAngle += 360.0f;
    }
    // A distance of 100 over 20 frames gives -5. The caller must pass a non-zero frame count.
    prim.m_speed = -(distance / float(frames));
}

CEffectPrim* LaunchThunderQuad(CQenEffect& effect, float size)
{
    CEffectPrim* prim = recipe::LaunchPrim(effect, 15);
    if (!prim) {
        return nullptr;
    }
    // 0x400: steers toward the target every frame, ends within 3 units of it.
    prim->m_flags |= 0x40 | 0x400;
    prim->m_renderFlags |= 2;
    prim->m_width = size;
    prim->m_height = size;
    AimBackward(effect, *prim, 20);
    prim->m_baseOffset[1] = -5;
    return prim;
}

} // namespace

namespace recipe {

void LaunchSoulBolts(CQenEffect& effect, std::int8_t spriteChoice)
{
    // The table is indexed by level - 1, so the range has to be checked first.
    if (effect.m_level < 1 || effect.m_level > int(kBoltFans.size())) {
        return;
    }
    const SBoltFan& fan = kBoltFans[std::size_t(effect.m_level - 1)];
    // Bolt k leaves when the frame plus 5 equals 11 * k: frame 6 gives 11 and k = 1, frame 17
    // gives 22 and k = 2. The test on k then stops the fan at the level's count.
    const int e = effect.m_frameCount + 5;
    const int k = e / 11;
    if (e % 11 != 0 || k < 1 || k > fan.count) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_SoulStrike.wav");
    // The pitch acceleration works out at 0.1, which over 40 frames turns the flyer's pitch speed
    // of -2 into 2. Since k starts at 1, level 3 rolls its bolts to 0, 90 and 180.
    LaunchCurvingFlyer(effect, spriteChoice != 0 ? "이팩트\\particle5.spr" : "이팩트\\particle1.spr",
        -2.0f * -2.0f / float(kBoltFrames), float(fan.start + fan.step * k), 2.75f);
}

void LaunchSpearVolley(CQenEffect& effect)
{
    const int frame = effect.m_frameCount;
    if (frame != 0 && frame != 4 && frame != 8 && frame != 12) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\EF_FireBall.wav");
    CEffectPrim* prim = LaunchPrim(effect, 5);
    if (!prim) {
        return;
    }
    prim->m_duration = 15;
    prim->m_flags |= 0x120;
    prim->m_baseOffset = { 0, -15, 0 };
    // The 15 frames match m_duration, so a spear arrives as its life ends.
    AimBackward(effect, *prim, 15);
    prim->m_scale = 1;
    prim->m_frameDelay = 1;
    if (frame > 0) {
        // Frames 4, 8 and 12 give 180, 130 and 80; the first spear keeps the alpha it was launched
        // with.
        prim->m_alpha = float(230 - 50 * (frame / 4));
    }
    SetPrimSprite(*prim, "이팩트\\창.spr");
    prim->SetupInstances();
}

void LaunchWaterBall(CQenEffect& effect)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\wizard_waterball_chulung.wav");
    // The 0.1 equals the value LaunchSoulBolts computes, so the ball follows the same pitch curve,
    // without any roll.
    LaunchCurvingFlyer(effect, "이팩트\\Waterball.spr", 0.1f, 0, 0.75f);
}

void LaunchThunderBall(CQenEffect& effect, std::int8_t textureChoice)
{
    if (effect.m_frameCount != 0) {
        return;
    }
    PlayWaveAtEffect(effect, "effect\\hunter_shockwavetrap.wav");
    const bool soft = textureChoice != 0;
    constexpr std::string_view kTwirl = "effect\\twirl_soft.bmp";
    // The core lasts 20 frames; the shell keeps the default life and ends on reaching the target.
    if (CEffectPrim* core = LaunchThunderQuad(effect, 3.5f)) {
        // Equal to the 20 frames over which LaunchThunderQuad spreads the distance.
        core->m_duration = 20;
        core->m_alpha = 170;
        SetPrimTextures(*core, { soft ? kTwirl : "effect\\thunder_center.bmp" });
    }
    if (CEffectPrim* shell = LaunchThunderQuad(effect, 4.5f)) {
        // A plain assignment: it drops every other flag the launch had left, where the core keeps
        // them.
        shell->m_flags = 0x40 | 0x400;
        shell->m_loopFrames = 1;
        shell->m_frameDelay = 1;
        // Six slots in playing order. The soft choice replaces only slots 0, 2 and 4, so the twirl
        // alternates with the ball pictures.
        SetPrimTextures(*shell, { soft ? kTwirl : "effect\\thunder_ball_a.bmp", "effect\\thunder_ball_b.bmp",
                                    soft ? kTwirl : "effect\\thunder_ball_c.bmp", "effect\\thunder_ball_d.bmp",
                                    soft ? kTwirl : "effect\\thunder_ball_e.bmp", "effect\\thunder_ball_f.bmp" });
    }
}

} // namespace recipe
