/*
 * Chooses the frame an object shows and plays the sounds tied to frames. The setters store a
 * delay, base action and play mode; ProcessMotion then derives the frame from the clock, or hands
 * over to a step or range sequence in m_seq while one is on. Sequences advance by counted calls,
 * and the clock only ends them. PlayFrameSounds compares the shown frame with the last one it
 * handled, so it belongs after ProcessMotion.
 */
#include "actor/actorhost.h"
#include "actor/renderobject.h"
#include "actor/framemath.h"
#include "actor/timereached.h"

#include "3dlib/actres.h"
#include "appbase/soundmgr.h"
#include "gamedata/replayflag.h"
#include "net/replaymgr.h"
#include "platform/clock.h"
#include "resource/floattoint.h"
#include "resource/resmgr.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMotionTickMs = 24.0f;
// The action file that action kind 45 counts its frames in.
constexpr const char* kKind45Actions = "인간족\\몸통\\여\\아크비숍_여2.Act";

// The replay's speed factor while a replay plays; 1 otherwise.
bool ReplaySpeed(float& factor)
{
    if (!g_ReplayMgr || !g_ReplayPlaying) {
        factor = 1.0f;
        return false;
    }
    factor = g_ReplayMgr->GetSpeedFactor();
    return true;
}

} // namespace

float CRenderObject::ElapsedTicks() const
{
    // A tick is 24 ms: 240 ms after the action started this gives 10.
    return float(plat::Ms32() - m_actionStartTime) / kMotionTickMs;
}

// The delay is in ticks per frame. The floor of 1 comes before m_speedFactor, so outside a replay
// a file delay of 0.5 with a speed factor of 0.5 is raised to 1 and ends as 0.5. A result of 0 or
// less is not stored. The speed factor serves one action and returns to 1 here.
void CRenderObject::SetMotionDelay(int action, int, int playMode)
{
    float replayFactor = 1.0f;
    const bool replaying = ReplaySpeed(replayFactor);
    float d = m_actRes ? m_actRes->GetDelay(action) : 4.0f;
    d *= replayFactor;
    if (d > 0) {
        m_frameDelay = d;
    }
    if (m_frameDelay < 1.0f) {
        if (!replaying) {
            m_frameDelay = 1.0f;
        } else if (replayFactor > 0) {
            m_frameDelay = replayFactor;
        }
    }
    d = m_frameDelay * m_speedFactor * replayFactor;
    if (d > 0) {
        m_frameDelay = d;
    }
    m_baseAction = m_curAction = action;
    m_curMotion = 0;
    m_playMode = playMode;
    m_motionDone = 0;
    m_onceLoops = 1.0f;
    m_speedFactor = 1.0f;
    // With either flag left on, ProcessMotion would follow the old sequence and not the new
    // action.
    m_seq.rangeSeqOn = 0;
    m_seq.stepSeqOn = 0;
}

void CRenderObject::SetFrameDelay(float delay)
{
    float replayFactor = 1.0f;
    ReplaySpeed(replayFactor);
    const float d = delay * replayFactor;
    if (d > 0) {
        m_frameDelay = d;
    }
}

void CRenderObject::SetFrameDelayScaled(float factor)
{
    if (m_actRes) {
        SetFrameDelay(m_actRes->GetDelay(m_baseAction) * factor);
    }
}

// Starts five action and motion pairs at step 0. The call count starts at 1, so with a period of 3
// the first step shows for three calls. An untimed sequence stays on its first pair, since
// ShowSequenceFrame then stops the stepping. An end time of 0 stands for no deadline.
void CRenderObject::SetStepSequence(const std::array<std::uint8_t, 5>& actions,
    const std::array<std::uint8_t, 5>& motions, bool timed, std::uint32_t durationMs, bool loop)
{
    m_seq.stepActions = actions;
    m_seq.stepMotions = motions;
    m_seq.seqAction = actions[0];
    m_seq.seqMotion = motions[0];
    m_seq.seqIndex = 0;
    m_seq.seqLast = 4;
    m_seq.seqTimed = timed;
    m_seq.seqLoop = loop;
    m_seq.seqFinished = 0;
    m_seq.stepSeqOn = 1;
    m_seq.rangeSeqOn = 0;
    m_seq.seqEndTime = timed ? SetTimeField(plat::Ms32(), durationMs) : 0;
    m_seq.seqCalls = 1;
}

void CRenderObject::SetSeqEndIn(std::uint32_t ms)
{
    m_seq.seqEndTime = SetTimeField(plat::Ms32(), ms);
}

void CRenderObject::ProcessMotion()
{
    const int direction = GetViewDirection(m_dirAngle);
    m_curAction = direction + m_baseAction;
    const CActRes* act = m_actRes;
    if (m_actionKind == 45) {
        act = InstanceCResMgr().GetAs<CActRes>(kKind45Actions);
    }
    if (!act) {
        return;
    }
    const std::uint32_t now = plat::Ms32();
    if (m_seq.stepSeqOn) {
        ProcessStepSequence(now, direction);
        return;
    }
    if (m_seq.rangeSeqOn) {
        ProcessRangeSequence(now, direction);
        return;
    }
    const int n = act->GetMotionCount(m_curAction);
    if (m_motionDone || m_motionHeld) {
        m_curMotion = std::min(m_curMotion, n - 1);
        return;
    }
    // q is the frame position since the start. With a delay of 4 ticks and 8 frames, a frame lasts
    // 96 ms and a pass 768 ms. In mode 1 the last frame then holds, and m_onceLoops only puts off
    // m_motionDone: at 2 it is set after 1536 ms, with no second pass.
    const double q = double(ElapsedTicks()) / double(m_frameDelay);
    if (m_playMode == 0) {
        m_curMotion = LoopFrame(q, n);
    } else if (m_playMode == 1) {
        m_curMotion = LoopFrame(q, n);
        if (q / n >= 1.0) {
            m_curMotion = n - 1;
            if (q / n >= double(m_onceLoops)) {
                m_motionDone = 1;
            }
        }
    }
}

// Shows the current pair, or the end pair once the sequence has finished. False tells the caller
// not to advance. At the deadline it clears the caller's flag through sequenceOn and marks the
// motion done, so ProcessMotion keeps the frame from then on.
bool CRenderObject::ShowSequenceFrame(
    std::uint32_t now, int direction, std::uint8_t endAction, std::uint8_t endMotion, std::int32_t& sequenceOn)
{
    SMotionSequence& s = m_seq;
    if (s.seqFinished) {
        m_baseAction = endAction;
        m_curAction = direction + endAction;
        m_curMotion = endMotion;
        if (s.seqEndTime == 0) {
            sequenceOn = 0;
            m_playMode = 1;
        }
    } else {
        m_baseAction = s.seqAction;
        m_curAction = direction + s.seqAction;
        m_curMotion = s.seqMotion;
    }
    if (!s.seqTimed) {
        return false;
    }
    if (s.seqEndTime != 0 && TimeReached(now, s.seqEndTime)) {
        sequenceOn = 0;
        s.seqEndTime = 0;
        m_playMode = 1;
        m_motionDone = 1;
    }
    return true;
}

void CRenderObject::ProcessStepSequence(std::uint32_t now, int direction)
{
    SMotionSequence& s = m_seq;
    s.seqAction = s.stepActions[std::min<std::size_t>(s.seqIndex, 4)];
    s.seqMotion = s.stepMotions[std::min<std::size_t>(s.seqIndex, 4)];
    if (!ShowSequenceFrame(now, direction, s.stepActions[4], s.stepMotions[4], s.stepSeqOn)) {
        return;
    }
    // A period of 0 (a caller's 256 cut to a byte) counts as 1.
    const int period = std::max<int>(s.seqPeriod, 1);
    if (!s.seqFinished && s.seqCalls % period == 0) {
        ++s.seqIndex;
    }
    // With a period of 2 the index passes 4 on the tenth call; a loop then restarts at 0,
    // otherwise the last pair stays.
    if (s.seqIndex > s.seqLast) {
        if (s.seqLoop) {
            ++s.seqCalls;
            s.seqIndex = 0;
            return;
        }
        s.seqIndex = s.seqLast;
        s.seqFinished = 1;
    }
    ++s.seqCalls;
}

// Runs seqMotion up to seqLast. In a loop with endAction 0, endMotion serves as a flag for one
// step down: from seqIndex 2 and seqLast 5 the frames go 2, 3, 4, 5, 3, 2, 3 and so on. With
// another endAction the loop jumps from 5 straight back to 2.
void CRenderObject::ProcessRangeSequence(std::uint32_t now, int direction)
{
    SMotionSequence& s = m_seq;
    if (!ShowSequenceFrame(now, direction, s.endAction, s.endMotion, s.rangeSeqOn)) {
        return;
    }
    const int period = std::max<int>(s.seqPeriod, 1);
    if (!s.seqFinished && s.seqCalls % period == 0) {
        if (s.seqLoop && s.endAction == 0 && s.endMotion != 0) {
            --s.seqMotion;
            s.endMotion = 0;
        } else {
            ++s.seqMotion;
        }
    }
    if (s.seqMotion > s.seqLast) {
        if (s.seqLoop) {
            if (s.endAction == 0) {
                s.seqMotion = std::uint8_t(s.seqIndex + 1);
                s.endMotion = 1;
            } else {
                s.seqMotion = s.seqIndex;
            }
            ++s.seqCalls;
            return;
        }
        s.seqMotion = s.seqLast;
        s.seqFinished = 1;
    }
    ++s.seqCalls;
}

// Plays the events of skipped frames too, so a slow display loses no sound. Going from frame 2 to
// 5 plays 3, 4 and 5; wrapping from 6 to 1 in an 8-frame action plays 7, 0 and 1. The base action
// is compared, so a turn of the view does not restart the count.
void CRenderObject::PlayFrameSounds()
{
    if (m_soundMotion == m_curMotion && m_soundAction == m_baseAction) {
        return;
    }
    if (m_soundAction != m_baseAction) {
        m_soundMotion = 0;
    }
    if (m_actRes) {
        const CActRes& act = *m_actRes;
        if (m_soundMotion < m_curMotion) {
            for (int f = m_soundMotion + 1; f <= m_curMotion; ++f) {
                PlayFrameEvent(act, m_curAction, f);
            }
        } else if (m_curMotion < m_soundMotion) {
            const int n = act.GetMotionCount(m_curAction);
            m_soundMotion = std::min(m_soundMotion, n - 1);
            for (int f = m_soundMotion + 1; f < n; ++f) {
                PlayFrameEvent(act, m_curAction, f);
            }
            for (int f = 0; f <= m_curMotion; ++f) {
                PlayFrameEvent(act, m_curAction, f);
            }
        }
    }
    m_soundMotion = m_curMotion;
    m_soundAction = m_baseAction;
}

void CRenderObject::PlayFrameEvent(const CActRes& act, int action, int motion) const
{
    const auto& frames = act.GetAction(action);
    // Sequence frames are not checked against the action's length before they get here.
    if (motion < 0 || std::size_t(motion) >= frames.size()) {
        return;
    }
    const int event = frames[std::size_t(motion)].eventId;
    if (event < 0) {
        return;
    }
    const std::string& name = act.GetEventName(event);
    if (name.find(".wav") != std::string::npos) {
        PlayEventSound(name);
    }
}

void CRenderObject::PlayEventSound(const std::string& waveName) const
{
    if (!g_SoundMgr) {
        return;
    }
    // Without a player the object is its own listener, which makes the offset zero.
    std::array<float, 3> listener = m_pos;
    if (const IActorHost* host = ActorHost(); host && host->World() && host->World()->Player()) {
        listener = host->World()->Player()->Position();
    }
    SWaveRequest request;
    request.waveName = waveName;
    request.x = m_pos[0] - listener[0];
    request.y = 0;
    request.z = m_pos[2] - listener[2];
    request.maxDistance = 250;
    request.minDistance = 40;
    request.volumeFactor = 1.0f;
    g_SoundMgr->PlayWave(request);
}

void CRenderObject::PlayFlatSound(const std::string& waveName, float height) const
{
    if (!g_SoundMgr) {
        return;
    }
    SWaveRequest request;
    request.waveName = waveName;
    request.y = height;
    g_SoundMgr->PlayWave(request);
}
