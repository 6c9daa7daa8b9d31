/*
 * Builds layers that are launched once and then left to their primitive: slash and line streaks, a
 * skill sprite and a falling spark. Each routine follows the master, obtains a primitive of a
 * numbered kind, returns if there is none, and then fills the primitive's parts. The two streak
 * routines share one heading toward the launch vector, while the skill sprite combines the
 * opposite direction with the camera's yaw to choose an action. Random widths, lengths and speeds
 * are drawn at launch and stored in the parts.
 */
#include "effect/recipes/aimedstreaks.h"

#include "effect/effectmath.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/layerlaunch.h"
#include "effect/recipes/recipesteps.h"
#include "effect/recipes/ringbands.h"
#include "effect/scripted/qeneffect.h"
#include "world/view.h"

#include <array>
#include <cstddef>

namespace {

// The direction from the master (the effect's place) to the launch vector, 0..359.
std::int16_t TowardTarget(const CQenEffect& effect)
{
    // Takes off one turn at most, so 360 becomes 0 and 365 becomes 5; the stated range relies on
    // DirToTarget returning 0 to 719.
    const int angle = recipe::DirToTarget(effect);
    return std::int16_t(angle > 359 ? angle - 360 : angle);
}

// Ranges from which a streak draws its values. The step counts are exclusive bounds of a draw in
// tenths, so widthBase 0.3 with 4 steps gives 0.3 to 0.6.
struct SLineSpread {
    float widthBase;
    int widthSteps;
    int lengthBase;
    std::uint8_t look;
    float speedBase;
    int speedSteps;
};
SLineSpread LineSpread(int streakMode)
{
    // Tested from the highest threshold down, so 25 stops here and 15 at the next test. Mode 11
    // gives widths 0.5 to 1.0, lengths 40 to 70 and speeds 1.0 to 2.0.
    if (streakMode >= 20) {
        return { 0.4f, 4, 30, 20, 1.5f, 21 };
    }
    if (streakMode >= 10) {
        return { 0.5f, 6, 40, 10, 1.0f, 11 };
    }
    return { 0.3f, 4, 20, 0, 1.5f, 21 };
}

struct SSkillSprite {
    std::uint8_t choice;
    const char* spr;
};
// The lookup scans the whole table without stopping at a match, so choices must stay unique or a
// later row would override an earlier one.
constexpr std::array<SSkillSprite, 5> kSkillSprites { {
    { 0, "이팩트\\침투경_.spr" },
    { 1, "이팩트\\wink.spr" },
    { 2, "이팩트\\fvoice.spr" },
    { 12, "이팩트\\헌드레드스피어.spr" },
    { 13, "이팩트\\윈드커터.spr" },
} };

// The sprite action that faces a view-relative angle (0..359).
int FacingAction(int angle)
{
    // The caller must reduce the angle to 0..359 first, because the final line takes whatever is
    // left: 200 gives action 0, 100 gives 1, 45 gives 2 and 300 gives 3.
    if (angle >= 180 && angle < 270) {
        return 0;
    }
    if (angle >= 90 && angle < 180) {
        return 1;
    }
    return angle < 90 ? 2 : 3;
}

} // namespace

namespace recipe {

void SpawnSlashStreaks(CQenEffect& effect, std::int16_t side)
{
    Follow(effect);
    if (effect.m_frameCount != 40) {
        return;
    }
    CEffectPrim* prim = LaunchPrim(effect, 55);
    // Runs before the null test, so the effect is raised even when no primitive was made.
    RaiseEffect(effect, 9);
    if (!prim) {
        return;
    }
    // The default flags with 0x200: the streaks go to the screen list.
    prim->m_renderFlags |= 0x200;
    prim->m_duration = effect.GetDuration();
    SetPrimTextures(*prim, { "effect\\slash01.tga" });
    LayersOff(*prim);
    const float sign = side != 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < prim->m_part.size(); ++i) {
        SPrimPart& streak = prim->m_part[i];
        PartOn(streak);
        streak.param = 100;
        streak.size = 1;
        // The offsets differ between sides by sign alone: the third streak gets 20 for a non-zero
        // side and -20 for side 0.
        streak.params[0] = sign * (15.0f + 2.5f * float(i));
        streak.shortParam = TowardTarget(effect);
        streak.alpha = 0;
    }
}

void SpawnRandomLineStreaks(CQenEffect& effect, std::int16_t streakMode)
{
    CEffectPrim* prim
        = FollowAndLaunchAt(effect, 0, 56, streakMode > 9 ? "effect\\line3y.tga" : "effect\\line3.tga");
    if (!prim) {
        return;
    }
    // Assigned rather than or-ed as in SpawnSlashStreaks, so the flags set at launch are dropped.
    prim->m_renderFlags = 0x201;
    LayersOff(*prim);
    const SLineSpread spread = LineSpread(streakMode);
    for (SPrimPart& streak : prim->m_part) {
        PartOn(streak);
        streak.param = 100;
        // Units 0 draws -25 to -15 and units 1 draws 15 to 25, so modes 1, 11 and 21 share a side.
        // Other digits set no side offset here.
        switch (streakMode % 10) {
        case 0: streak.params[0] = float(-15 - EffectRand(11)); break;
        case 1: streak.params[0] = float(15 + EffectRand(11)); break;
        default: break;
        }
        streak.params[1] = float(EffectRand(200));
        streak.size = 0.1f * float(EffectRand(spread.widthSteps)) + spread.widthBase;
        streak.params[2] = float(EffectRand(31) + spread.lengthBase);
        // Adds 0 to 2 to the look, so the three spreads use the separate ranges 0..2, 10..12 and
        // 20..22.
        streak.bytes[0] = std::uint8_t(EffectRand(3) + spread.look);
        streak.params[3] = 0.1f * float(EffectRand(spread.speedSteps)) + spread.speedBase;
        streak.shortParam = TowardTarget(effect);
        streak.alpha = 0;
    }
}

void SpawnMonsterSkillSprite(CQenEffect& effect, std::uint8_t choice)
{
    Follow(effect);
    if (effect.m_frameCount != 0) {
        return;
    }
    if (choice == 0) {
        PlayWaveAtEffect(effect, "effect\\mon_침투경.wav");
    }
    CEffectPrim* prim = LaunchPrim(effect, 46);
    if (!prim) {
        return;
    }
    prim->m_duration = effect.GetDuration();
    SPrimPart& sprite = prim->m_part[0];
    sprite.state = 1;
    sprite.size = 0;
    sprite.quad.p[2] = effect.m_launchVec;
    for (const SSkillSprite& row : kSkillSprites) {
        if (row.choice != choice) {
            continue;
        }
        SetPrimSprite(*prim, row.spr);
        if (choice == 0) {
            prim->m_alpha = 200;
            prim->m_frameDelay = 2;
            prim->m_scale = 2.5f;
        } else {
            prim->m_frameDelay = 6;
            prim->m_scale = 1;
            prim->m_loopFrames = 0;
        }
    }
    // The differences are effect minus target, so this is the direction pointing away from the
    // target.
    const int awayFromTarget = GetDirAngle(effect.m_pos[0] - effect.m_launchVec[0], effect.m_pos[2] - effect.m_launchVec[2]);
    const CView* view = EffectView();
    // Adding the yaw makes the chosen action depend on the camera. With yaw 300 and direction 100
    // the sum 400 wraps to 40, which is action 2; without a view the yaw counts as 0.
    const int seen = PosMod((view ? WholeDegrees(view->Yaw()) : 0) + awayFromTarget, 360);
    prim->m_flags |= 0x200;
    prim->SetMotionDelay(FacingAction(seen), 16, 1);
    prim->SetupInstances();
    for (std::size_t i = 1; i < prim->m_part.size(); ++i) {
        prim->m_part[i].state = 0;
    }
}

void SpawnThunderParticleColumn(CQenEffect& effect)
{
    CEffectPrim* prim = FollowAndLaunchAt(effect, 0, 127, "effect\\썬더스톰파티클.tga");
    if (!prim) {
        return;
    }
    // The height comes from the map's effect makers.
    const float given = effect.m_msgParam[0];
    // Zero, negative values and 1 itself count as no height given.
    const float height = given <= 1 ? 50.0f : given;
    prim->m_scale = 0;
    SPrimPart& spark = prim->m_part[0];
    PartOn(spark);
    spark.param = 1;
    spark.alpha = 0;
    spark.index = 0;
    spark.spin = std::int16_t(EffectRand(360));
    // Up is negative y here, so the spark starts above the master.
    spark.quad.p[2] = { 0, -height, 0 };
    spark.params[1] = 1;
    spark.bytes[0] = 0;
    spark.bytes[2] = 2;
    // The kind keeps the height's low byte only.
    spark.bytes[4] = static_cast<std::uint8_t>(TruncToInt32(height).value_or(0));
    for (std::size_t i = 1; i < prim->m_part.size(); ++i) {
        prim->m_part[i].state = 1;
        prim->m_part[i].alpha = 0;
    }
}

} // namespace recipe
