/*
 * Turns an action kind into a base sprite action, timing and pose flags, then records the kind and
 * its start time. Special jobs skip the sprite part and just adjust their size, position or area.
 * The recording at the end is common to the paths that do not return early, so an early return
 * means the current action goes on. A stand can hand over to a once-played performance, which uses
 * up m_entryState.
 */
#include "actor/npc.h"

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrandom.h"

#include "platform/clock.h"
#include "state/clientstate.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kLoop = 0;
constexpr int kOnce = 1;
constexpr int kMinAreaSize = 10;
constexpr int kNoStandJob = 565;
constexpr int kAttackOnlyJob = 6052;
// The pet-table column of each performance 1..4.
constexpr int kPerformanceColumns[] = { 7, 8, 9, 5 };

// Doubles in 64 bits and clamps, so 1500000000 gives 2147483647 and not a negative number.
std::int32_t SaturatedDouble(std::int32_t value)
{
    const std::int64_t doubled = std::int64_t(value) * 2;
    return std::int32_t(std::clamp<std::int64_t>(
        doubled, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void CNpc::SetAction(int kind, int /*flag*/)
{
    if (kind == -1) {
        return;
    }
    m_aiActionValueA = 0;
    m_aiActionValueB = 0;
    const int job = GetDisplayJob();
    switch (job) {
    case kAreaJob: {
        m_areaSizeX = std::max(m_areaSizeX, kMinAreaSize);
        m_areaSizeY = std::max(m_areaSizeY, kMinAreaSize);
        const float halfW = float(m_areaSizeX / 2);
        const float halfH = float(m_areaSizeY / 2);
        // Integer halves: a size of 4 is raised to 10 and spans 5 each way, while 15 spans 7. The
        // rectangle is rebuilt from the current position whenever this job gets an action.
        m_areaRect = { m_pos[0] - halfW, m_pos[2] - halfH, m_pos[0] + halfW, m_pos[2] + halfH };
        if (!m_areaEffectStarted && m_bodyVisible) {
            m_areaEffectStarted = 1;
            LaunchEffect(kAreaEffect);
        }
        break;
    }
    case kPeriodicEffectJob:
        // A packet value grows the change on every action in the original rule; here it is
        // taken once per appearance so repeated actions cannot sink the object without end.
        if (!m_areaAdjusted) {
            m_areaAdjusted = true;
            m_pos[1] -= float(m_areaSizeY) * 5.0f;
        }
        break;
    case kPickOnlyJob:
        if (!m_areaAdjusted) {
            m_areaAdjusted = true;
            m_areaSizeX = SaturatedDouble(m_areaSizeX);
            m_areaSizeY = SaturatedDouble(m_areaSizeY);
        }
        break;
    case kHiddenJob:
        break;
    default: {
        // m_actionKind is still the previous kind here. Leaving a slide, or starting another,
        // first puts the actor at m_slideTarget so that it does not stop half way.
        if (m_actionKind == 4) {
            m_pos[0] = m_slideTarget[0];
            m_pos[2] = m_slideTarget[1];
        }
        // Whatever the kind, these actors keep the standing pose; the kind is still recorded
        // below.
        if (IsNpcLike() && job != kNoStandJob && m_objectType != 12) {
            // A standing non-player character answers a click, so it offers a pick box.
            m_pickable = 1;
            SetMotionDelay(0, 0, kLoop);
            ReportStandCell();
            break;
        }
        const bool humanoid = IsHumanoidJob(job);
        switch (kind) {
        case 0:
            m_lyingFlat = 0;
            m_pickable = 1;
            SetMotionDelay(0, 0, kLoop);
            if (m_entryState != 0) {
                PlayPerformance();
                ReportStandCell();
            } else {
                if (IActorHost* host = ActorHost()) {
                    host->ClearCompanionMoves();
                }
                ReportStandCell();
            }
            break;
        case 1:
            if (m_bodyState != 1 && m_bodyState != 2) {
                m_motionHeld = 0;
            }
            SetMotionDelay(8, 0, kLoop);
            ClearStandCell();
            break;
        case 2: {
            if (m_bodyState != 1 && m_bodyState != 2) {
                m_motionHeld = 0;
            }
            int action = humanoid ? 80 : 16;
            if (m_objectType == 8) {
                // Job 6052 sticks to 16; other actors of type 8 take 48 on an even random number
                // and 16 on an odd one.
                action = job == kAttackOnlyJob ? 16 : (ActorRand() % 2 == 0 ? 48 : 16);
            }
            SetMotionDelay(action, 0, kOnce);
            // Has to be set before the launch, which multiplies it by the frame delay to time the
            // effect.
            m_attackMotion = float(GetAttackMotion());
            ReportStandCell();
            LaunchRangedAttackEffect(m_targetGid, m_frameDelay * m_attackMotion);
            break;
        }
        case 3:
            m_seq.rangeSeqOn = 0;
            m_seq.stepSeqOn = 0;
            if (m_bodyState == 2) {
                SendMsg(this, AMSG_MARK_FREEZE_OFF, 0, 0, 0, 0);
                SendMsg(this, AMSG_MARK_FREEZE_ONCE, 0, 0, 0, 0);
            }
            m_lyingFlat = 1;
            m_motionHeld = 0;
            m_pickable = 0;
            SetMotionDelay(humanoid ? 64 : 32, 0, kOnce);
            ClearStandCell();
            break;
        case 4:
            // Returns before the kind is recorded, so a timed sequence is not cut short.
            if ((m_seq.rangeSeqOn || m_seq.stepSeqOn) && m_seq.seqTimed) {
                return;
            }
            if (humanoid) {
                SetMotionDelay(48, 0, kOnce);
            } else if (m_curAction < 40) {
                SetMotionDelay(24, 0, kOnce);
                ReportStandCell();
            } else {
                ProcessMotion();
                return;
            }
            break;
        case 7:
            if (humanoid) {
                SetMotionDelay(96, 0, kOnce);
            } else if (m_objectType == 8 || m_objectType == 10) {
                // Object types not listed here keep their current motion, though the new kind is
                // still recorded.
                SetMotionDelay(40, 0, kOnce);
            } else if (m_objectType == 9) {
                SetMotionDelay(16, 0, kOnce);
            }
            break;
        case 10:
            if (m_bodyState == 2) {
                SendMsg(this, AMSG_MARK_FREEZE_OFF, 0, 0, 0, 0);
                SendMsg(this, AMSG_MARK_FREEZE_ONCE, 0, 0, 0, 0);
            }
            m_lyingFlat = 0;
            SetMotionDelay(0, 0, kOnce);
            // Set after SetMotionDelay, so the pose counts as finished and held from the start.
            m_motionDone = 1;
            m_motionHeld = 1;
            break;
        default:
            break;
        }
        break;
    }
    }
    // The views of a base action are adjacent: base 16 in view 3 is action 19.
    m_curAction = m_baseAction + GetViewDirection(m_dirAngle);
    m_prevActionKind = m_actionKind;
    m_actionKind = kind;
    m_actionStartTime = plat::Ms32();
}

void CNpc::PlayPerformance()
{
    const int performance = m_entryState;
    // Values outside 1 to 4 fall back to the first performance. Performance 3 gives index 2,
    // action 56 and table column 9.
    const int index = performance >= 1 && performance <= 4 ? performance - 1 : 0;
    SetMotionDelay(40 + index * 8, 0, kOnce);
    if (m_gid != 0 && m_gid == g_clientState.m_petAid) {
        if (IActorHost* host = ActorHost()) {
            const SPetInfo& pet = g_clientState.m_petInfo;
            host->SendMsg(GMSG_COMPANION_TALK,
                g_clientState.GetPetTalkCode(pet.job, kPerformanceColumns[index], CClientState::GetPercentBand(pet.hunger)),
                0, 0);
        }
    }
    // Cleared so that the next stand is a plain one.
    m_entryState = 0;
    m_motionDone = 0;
}
