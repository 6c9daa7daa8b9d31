/*
 * Launches camera-facing flares, delayed lens flashes and streaks that head for the launch vector.
 * The lens and streak families each have one shared launcher driven by a constant look table, so a
 * new variant is mostly a new row. The streak entries follow the master first and test the frame
 * themselves, because LaunchStreaks measures from the effect's current position and has no frame
 * test of its own. The flare and lens launches leave both steps to FollowAndLaunchAt.
 */
#include "effect/recipes/flarestreaks.h"

#include "3dlib/floatmath.h"
#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"
#include "world/view.h"

namespace {

// The lens flashes and glints: their delay, size, speed and style.
struct SLensLook {
    // A part's start age is this base minus a random draw: base -10 with a draw of 5 starts at age
    // -15, so a larger draw means a longer wait.
    int delayBase;
    int delaySpread;
    float size;
    float speed;
    std::uint8_t style;
};

constexpr SLensLook kLensFlash { -10, 25, 3, 0.7f, 24 };
constexpr SLensLook kLensGlint { -20, 10, 2, 1.0f, 16 };

void LaunchLens(CQenEffect& effect, std::string_view texture, std::int8_t variant, const SLensLook& look)
{
    CEffectPrim* prim = recipe::FollowAndLaunchAt(effect, 0, 44, texture);
    if (!prim) {
        return;
    }
    for (SPrimPart& flash : prim->m_part) {
        flash.state = 1;
        flash.age = look.delayBase - EffectRand(look.delaySpread);
        flash.param = -10;
        flash.params[0] = look.size;
        flash.shortParam = std::int16_t(EffectRand(360));
        flash.spin = std::int16_t(EffectRand(360));
        flash.params[1] = look.speed;
        flash.alpha = 0;
        // The variant as the byte the kind reads.
        flash.bytes[0] = static_cast<std::uint8_t>(variant);
        flash.bytes[1] = look.style;
    }
    // Done last and only after a successful launch; the early return above leaves the effect's
    // height alone.
    recipe::RaiseEffect(effect, 9);
}

// One streak family: its texture, the start scatter (s·r(100) - h), the delay, and the width,
// length, reach and style of each streak.
struct SStreakLook {
    const char* texture;
    // Works as a pair with scatterHalf to centre the scatter on the effect: a draw of 50 gives
    // 0.08 * 50 - 4 = 0. Change one and the other has to change with it.
    float scatter;
    float scatterHalf;
    int delayBase;
    int delaySpread;
    float widthBase;
    float widthStep; // per r(11)
    float lengthStep; // per r(100) beyond 8 or 4
    float lengthBase;
    float reachStep; // per r(100)
    bool reachFromDistance; // the reach starts at the distance to the target, else at 20
    float style;
};

constexpr SStreakLook kVolley { "effect\\alpha_center.tga", 0.08f, 4, -45, 20, 0.05f, 0, 0.04f, 8, 0.6f, true, 2 };
constexpr SStreakLook kShower { "effect\\alpha_center.tga", 0.08f, 4, -30, 110, 0.02f, 0.008f, 0.06f, 4, 0.3f, true, 3 };
constexpr SStreakLook kCloudStreak { "effect\\cloud11.tga", 0.06f, 3, 0, 20, 0.25f, 0, 0.04f, 8, 0.2f, false, 0 };

// Four streaks toward the target, each pulled back a random length against the direction and
// waiting its own random delay; the direction is worked out once, here.
void LaunchStreaks(CQenEffect& effect, const SStreakLook& look)
{
    CEffectPrim* prim = recipe::LaunchBandPrim(effect, 69, look.texture);
    if (!prim) {
        return;
    }
    prim->m_scale = 0;
    prim->m_offset = effect.m_launchVec;
    const float dx = effect.m_launchVec[0] - effect.m_pos[0];
    const float dz = effect.m_launchVec[2] - effect.m_pos[2];
    // Distance along the ground only; a height difference between effect and target is not
    // counted.
    const float distance = SqrtF(dx * dx + dz * dz);
    const std::int16_t direction = GetDirAngle(dx, dz);
    for (SPrimPart& streak : prim->m_part) {
        streak.state = 1;
        streak.age = look.delayBase - EffectRand(look.delaySpread);
        streak.index = direction;
        streak.alpha = 0;
        float x = effect.m_pos[0] + look.scatter * float(EffectRand(100)) - look.scatterHalf;
        float z = effect.m_pos[2] + look.scatter * float(EffectRand(100)) - look.scatterHalf;
        // The pull back is kept in params[1] as well as applied to the start point. A draw of 40
        // gives 6 units, so with direction 0 the streak starts 6 lower in x and unchanged in z.
        streak.params[1] = 0.15f * float(EffectRand(100));
        x -= GetCos(direction) * streak.params[1];
        z -= GetSin(direction) * streak.params[1];
        streak.quad.p[0] = { x, effect.m_pos[1], z };
        // Both points start out equal, so a new streak has no extent yet.
        streak.quad.p[1] = streak.quad.p[0];
        // A widthStep of 0 skips the random draw altogether, so giving such a look a step also
        // shifts the random values drawn after it.
        streak.size = look.widthBase + (look.widthStep > 0 ? look.widthStep * float(EffectRand(11)) : 0.0f);
        streak.params[0] = look.lengthBase + look.lengthStep * float(EffectRand(100));
        // With the target 50 away and a draw of 10, a volley streak reaches 50 + 6 = 56, while a
        // cloud streak reaches 20 + 2 = 22 whatever the distance.
        streak.param = (look.reachFromDistance ? distance : 20.0f) + look.reachStep * float(EffectRand(100));
        streak.params[4] = look.style;
    }
}

} // namespace

namespace recipe {

void LaunchFacingFlare(CQenEffect& effect, std::string_view texture)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 93, texture);
    if (!prim) {
        return;
    }
    const CView* view = EffectView();
    LayersOff(*prim);
    SPrimPart& flare = prim->m_part[0];
    // A camera yaw of 90 degrees gives 270. Without a view the result is 360, the same as for a
    // camera yaw of 0.
    flare.yaw = std::int16_t(360 - (view ? WholeDegrees(view->Yaw()) : 0));
    PartOn(flare);
    flare.alpha = 0;
    flare.param = 50;
    flare.spin = 180;
    flare.index = 0;
    flare.shortParam = flare.yaw;
}

void LaunchLensFlashes(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    LaunchLens(effect, texture, variant, kLensFlash);
}

void LaunchLensGlints(CQenEffect& effect, std::string_view texture, std::int8_t variant)
{
    LaunchLens(effect, texture, variant, kLensGlint);
}

void LaunchStreakVolley(CQenEffect& effect)
{
    Follow(effect);
    // Four launches of four streaks, 16 in all, each aimed afresh from where the effect stands on
    // that frame.
    if (effect.m_frameCount >= 0 && effect.m_frameCount <= 3) {
        LaunchStreaks(effect, kVolley);
    }
}

void LaunchStreakShower(CQenEffect& effect)
{
    Follow(effect);
    if (effect.m_frameCount >= 0 && effect.m_frameCount <= 8) {
        LaunchStreaks(effect, kShower);
    }
}

void LaunchCloudStreaks(CQenEffect& effect)
{
    Follow(effect);
    // Has to stay outside the frame test below, since its waves fall due long after the last
    // launch on frame 1.
    PlayScheduledWaves(effect, { { 10, "effect\\EF_hit2.wav" }, { 20, "effect\\EF_hit4.wav" }, { 30, "effect\\EF_hit2.wav" } });
    if (effect.m_frameCount == 0 || effect.m_frameCount == 1) {
        LaunchStreaks(effect, kCloudStreak);
    }
}

} // namespace recipe
