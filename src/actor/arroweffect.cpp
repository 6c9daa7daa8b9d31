/*
 * Flies a projectile sprite in a straight line from a start point to a target. A start message
 * stores the sprite, the delay and a provisional target point, and the arrow stays invisible until
 * the frame step finds the delay elapsed. Launch then settles the target once, so an actor that
 * moves during the flight is not followed. Later steps compute the position from the elapsed ticks
 * instead of adding to it, so uneven frames change neither the path nor the end time.
 */
#include "actor/arroweffect.h"

#include "3dlib/actres.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "platform/clock.h"
#include "resource/floattoint.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

// Both ends of the job range count, so a row for a single job names it twice.
struct SJobSprite {
    int firstJob;
    int lastJob;
    const char* sprite;
};

// No two ranges overlap, so the order of the rows does not affect the lookup.
constexpr SJobSprite kArrowSprites[] = {
    { 1410, 1410, "몬스터\\PEACH_TREE_BULLET" },
    { 1550, 1550, "몬스터\\PEACH_TREE_BULLET" },
    { 1412, 1412, "몬스터\\GINSENG_BULLET" },
    { 1531, 1531, "몬스터\\GINSENG_BULLET" },
    { 1495, 1495, "몬스터\\STONE_SHOOTER_BULLET" },
    { 20274, 20274, "몬스터\\STONE_SHOOTER_BULLET" },
    { 1498, 1498, "몬스터\\WOOTAN_SHOOTER_BULLET" },
    { 20275, 20275, "몬스터\\WOOTAN_SHOOTER_BULLET" },
    { 20279, 20279, "몬스터\\WOOTAN_SHOOTER_BULLET" },
    { 1500, 1500, "몬스터\\PARASITE_BULLET" },
    { 1555, 1555, "몬스터\\PARASITE_BULLET" },
    { 1664, 1664, "몬스터\\CANON_BULLET" },
    { 1665, 1665, "몬스터\\CANON_BULLET_1" },
    { 1666, 1666, "몬스터\\CANON_BULLET_2" },
    { 1667, 1667, "몬스터\\CANON_BULLET_3" },
    { 1688, 1688, "몬스터\\LADY_TANEE_BULLET" },
    { 2021, 2021, "몬스터\\LADY_TANEE_BULLET" },
    { 1865, 1865, "몬스터\\RAGGED_ZOMBIE_BULLET" },
    { 2364, 2364, "몬스터\\PETAL_BULLET" },
    { 2475, 2475, "몬스터\\MG_CORRUPTION_ROOT_BULLET" },
    { 3882, 3882, "몬스터\\e_nyailo_ammo" },
    { 4217, 4221, "몬스터\\su_soulattack" },
    { 20575, 20575, "몬스터\\mg_corruption_root_bullet" },
};

// Used for a job without a row, and for the message that aims at a fixed point.
constexpr const char* kPlainArrow = "몬스터\\skel_archer_arrow";

// The arrow flies this far below the points it is given.
constexpr float kArrowDrop = 10.0f;
// The flight takes this many frames at speed 1; nearer than kNearDistance it speeds up.
constexpr float kFlightFrames = 8.0f;
constexpr float kNearDistance = 40.0f;
// A target closer than this is where the arrow is: it ends at once.
constexpr float kSamePoint = 0.001f;

// An infinite delay would keep the arrow waiting forever and a NaN would end it on its first step,
// so both count as no delay, like a null pointer.
float ReadDelay(std::intptr_t value)
{
    const float* delay = FromArg<const float>(value);
    return delay && std::isfinite(*delay) ? *delay : 0.0f;
}

} // namespace

const char* ArrowSpriteOfJob(int job)
{
    for (const SJobSprite& row : kArrowSprites) {
        if (job >= row.firstJob && job <= row.lastJob) {
            return row.sprite;
        }
    }
    return kPlainArrow;
}

std::intptr_t CArrowEffect::SendMsg(
    CGameObject*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    // Both handled messages need the start point; without it the arrow's state stays as it was.
    const float* from = FromArg<const float>(value1);
    if (!from) {
        return 0;
    }
    if (message == AMSG_EFFECT_START) {
        // Start has to come first: the fallbacks below read the m_pos it sets.
        Start(from, ArrowSpriteOfJob(int(value4)), value3);
        m_targetId = std::uint32_t(value2);
        IActorHost* host = ActorHost();
        CWorld* world = host ? host->World() : nullptr;
        if (CGameObject* target = world ? world->GetAnyActorByAID(m_targetId) : nullptr) {
            // Kept in case the target leaves during the delay; Launch looks the actor up again and
            // prefers its position at that moment.
            m_targetPoint = target->Position();
        } else if (CGameObject* player = world ? world->Player() : nullptr) {
            const std::array<float, 3> mirror = player->Position();
            for (std::size_t i = 0; i < 3; ++i) {
                // Mirrors the player through the start point, so the arrow flies away from the
                // player: a start x of 100 and a player x of 90 give a target x of 110.
                m_targetPoint[i] = 2 * m_pos[i] - mirror[i];
            }
        } else {
            m_targetPoint = m_pos;
        }
    } else if (message == AMSG_EFFECT_OBJ_64) {
        const float* point = FromArg<const float>(value2);
        if (!point) {
            return 0;
        }
        Start(from, kPlainArrow, value3);
        // Id 0 makes Launch skip the actor lookup and keep the fixed point.
        m_targetId = 0;
        m_targetPoint = { point[0], point[1] - kArrowDrop, point[2] };
    }
    return 0;
}

void CArrowEffect::Start(const float* from, const std::string& spriteBase, std::intptr_t delay)
{
    SetSprName(spriteBase + ".spr");
    SetActName(spriteBase + ".act");
    m_flightSpeed = 1;
    m_start = { from[0], from[1] - kArrowDrop, from[2] };
    m_pos = m_start;
    m_visible = 0;
    m_flying = false;
    m_actionStartTime = plat::Ms32();
    m_delay = ReadDelay(delay);
}

bool CArrowEffect::Launch()
{
    m_visible = 1;
    m_flying = true;
    std::array<float, 3> target = m_targetPoint;
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    if (CGameObject* actor = world && m_targetId != 0 ? world->GetAnyActorByAID(m_targetId) : nullptr) {
        target = actor->Position();
    }
    target[1] -= kArrowDrop;
    float squared = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // One eighth of the way per tick: a target 80 units off is approached by 10 units a tick.
        m_flightStep[i] = (target[i] - m_start[i]) / kFlightFrames;
        squared += (target[i] - m_start[i]) * (target[i] - m_start[i]);
    }
    const float d = std::sqrt(squared);
    // Written as a negation so that a NaN distance is refused too; d is a divisor below.
    if (!(d >= kSamePoint)) {
        return false;
    }
    if (d < kNearDistance) {
        // At a distance of 20 the speed is 2: the step grows from 2.5 to 5 units and the flight
        // lasts 4 ticks instead of 8.
        m_flightSpeed = kNearDistance / d;
        for (float& step : m_flightStep) {
            step *= m_flightSpeed;
        }
    }
    LookAt(target[0], target[2]);
    for (std::size_t i = 0; i < 3; ++i) {
        m_pos[i] += (target[i] - m_start[i]) / d * 2.5f;
    }
    return true;
}

bool CArrowEffect::OnProcess()
{
    const float t = ElapsedTicks();
    if (t < m_delay) {
        return true;
    }
    if (!m_flying && !Launch()) {
        return false;
    }
    ++m_stepCount;
    m_curAction = m_baseAction;
    // The first eight steps hold the motion; after that it advances by one per step and stops at
    // the last one.
    if (m_stepCount > 8) {
        const int last = GetActRes() ? GetActRes()->GetMotionCount(m_curAction) - 1 : 0;
        m_curMotion = std::min(m_curMotion + 1, last);
    }
    m_spriteRotation = TruncToInt32(CameraRelativeAngle(m_dirAngle)).value_or(0) % 360;
    const float flight = t - m_delay;
    for (std::size_t i = 0; i < 3; ++i) {
        m_pos[i] = m_start[i] + m_flightStep[i] * flight;
    }
    // The limit shrinks by the same factor that lengthened the step, so the flight ends at the
    // target at either speed.
    return flight <= kFlightFrames / m_flightSpeed;
}
