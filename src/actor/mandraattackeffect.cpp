/*
 * Plays an attack sprite chosen by job, once, at the position its target had when the start
 * message arrived. SendMsg loads the sprite, takes the position and works out the timing;
 * OnProcess then hides the effect during the wait, steps through the frames and returns false at
 * the end. Both measure from m_actionStartTime, so the start message has to come before the frame
 * steps mean anything.
 */
#include "actor/mandraattackeffect.h"

#include "3dlib/actres.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/framemath.h"
#include "platform/clock.h"
#include "world/world.h"

#include <cmath>
#include <string>

namespace {

struct SJobAttackSprite {
    int firstJob;
    int lastJob;
    const char* sprite;
};

// Both ends of a range count and the first matching row wins, so jobs 1957 to 1961 share one
// sprite. Jobs in no row get kPlainAttack.
constexpr SJobAttackSprite kAttackSprites[] = {
    { 1068, 1068, "몬스터\\hydra_atk" },
    { 1704, 1704, "몬스터\\tha_odium_ef" },
    { 1709, 1709, "몬스터\\tha_odium_ef" },
    { 1781, 1781, "몬스터\\drosera_bullet" },
    { 1884, 1884, "몬스터\\MAVKA_BULLET" },
    { 1886, 1886, "몬스터\\MAVKA_BULLET" },
    { 1957, 1961, "몬스터\\ENTWEIHEN_BULLET" },
    { 1988, 1988, "몬스터\\NEPENTHES_BULLET" },
    { 3732, 3732, "몬스터\\JP_ABYSS_BOSS_1_atk" },
    { 20491, 20491, "몬스터\\JP_ABYSS_BOSS_1_atk" },
    { 3791, 3791, "몬스터\\jp_2017evt_atk" },
};

constexpr const char* kPlainAttack = "몬스터\\mandragora_atk";
constexpr int kHydraJob = 1068;
constexpr float kHydraFrameDelay = 2.0f;
constexpr float kDefaultFrameDelay = 4.0f;

void LoadPair(CRenderObject& object, const std::string& base)
{
    object.SetSprName(base + ".spr");
    object.SetActName(base + ".act");
}

} // namespace

const char* MandraSpriteOfJob(int job)
{
    for (const SJobAttackSprite& row : kAttackSprites) {
        if (job >= row.firstJob && job <= row.lastJob) {
            return row.sprite;
        }
    }
    return kPlainAttack;
}

CMandraAttackEffect::CMandraAttackEffect()
{
    // Gives the effect a sprite pair even before a start message picks one by job.
    LoadPair(*this, kPlainAttack);
}

std::intptr_t CMandraAttackEffect::SendMsg(
    CGameObject*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t)
{
    if (message != AMSG_EFFECT_START) {
        return 0;
    }
    const int job = int(value3);
    // Must come before the delay is read below, because the delay belongs to the newly loaded
    // action file.
    LoadPair(*this, MandraSpriteOfJob(job));
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    // When the target cannot be found, the effect keeps its present position and still plays.
    if (CGameObject* target = world ? world->GetAnyActorByAID(std::uint32_t(value1)) : nullptr) {
        m_pos = target->Position();
    }
    m_visible = 1;
    m_actionStartTime = plat::Ms32();
    const float delay = GetActRes() ? GetActRes()->GetDelay(0) : 0.0f;
    // Job 1068 has a fixed delay of 2 ticks. Other jobs use the action file's delay, or 4 when
    // that is zero, negative or unavailable.
    m_frameDelay = job == kHydraJob ? kHydraFrameDelay : (delay > 0 ? delay : kDefaultFrameDelay);
    const float* wait = FromArg<const float>(value2);
    // A null pointer, a NaN or an infinity means no wait; a NaN would make every later time
    // comparison false.
    m_delay = wait && std::isfinite(*wait) ? *wait : 0.0f;
    return 0;
}

bool CMandraAttackEffect::OnProcess()
{
    const float t = ElapsedTicks();
    if (t < m_delay) {
        m_visible = 0;
        return true;
    }
    m_visible = 1;
    const int m = GetActRes() ? GetActRes()->GetMotionCount(m_curAction) : 1;
    // With a wait of 10 ticks, a frame delay of 4 and 5 motions, tick 18 gives frame 2 and tick 30
    // ends the effect on motion 4.
    const double frames = double(t - m_delay) / double(m_frameDelay > 0 ? m_frameDelay : kDefaultFrameDelay);
    if (frames >= double(m)) {
        m_curMotion = m - 1;
        m_motionDone = 1;
        return false;
    }
    m_curMotion = LoopFrame(frames, m);
    return true;
}
