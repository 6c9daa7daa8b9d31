/*
 * Drives an actor through its numbered action kinds. SetAction decides whether a request is
 * accepted, starts the matching motion and stamps the kind and start time; ProcessState then
 * advances whichever kind is current, and goes back through SetAction when a motion, walk or slide
 * ends. Position changes made by StepWalk and StepSlide depend on the two clocks ProcessState
 * stores at the end of each step. Around this core sit the delivery of queued messages once they
 * are due, path requests, tint changes and the launch of ranged attack effects.
 */
#include "actor/gameactor.h"

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrandom.h"
#include "actor/actorrecords.h"
#include "actor/qeneffectbase.h"
#include "actor/timereached.h"

#include "appbase/clientinfo.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "net/replaymgr.h"
#include "platform/clock.h"
#include "resource/3dattr.h"
#include "resource/floattoint.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/pathfinder.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.141592f;
// Length of a slide, counted from the m_actionStartTime that SetAction stamps when kind 4 begins.
constexpr std::uint32_t kKnockbackMs = 200;
constexpr std::uint32_t kTalkDelayMs = 3000;
constexpr int kTalkSituationStand = 4;

// A range sequence of a timed kind: frames first..last of the base action, then the end frame
// (of the end action when one is named) and the duration.
struct SRangeKind {
    int kind;
    int period;
    int first;
    int last;
    int endFrame;
    std::uint32_t durationMs;
    bool loop;
};

// Rows start and end in the same base action. Kind 36, for example, runs frames 2 to 5 at period 6
// and rests on frame 5, timed at 1000 ms. A kind with random choices, effects or uneven steps
// belongs in the switch of StartTimedKind instead, which is reached only when no row matches.
constexpr SRangeKind kRangeKinds[] = {
    { 17, 10, 1, 3, 1, 99999999, true },
    { 18, 10, 0, 0, 0, 3000, false },
    { 27, 10, 5, 5, 5, 3000, false },
    { 30, 10, 1, 1, 1, 2000, false },
    { 33, 10, 2, 2, 2, 1000, false },
    { 34, 10, 3, 3, 3, 1000, false },
    { 35, 6, 0, 1, 1, 500, false },
    { 36, 6, 2, 5, 5, 1000, false },
    { 39, 6, 4, 5, 5, 500, false },
    { 40, 6, 0, 2, 2, 500, false },
    { 42, 10, 0, 0, 0, 500, false },
    { 43, 10, 5, 5, 5, 500, false },
    { 44, 10, 4, 4, 4, 500, false },
    { 47, 6, 0, 3, 3, 9999999, true },
    { 48, 6, 4, 5, 5, 500, false },
    { 49, 6, 0, 7, 7, 1000, false },
    { 50, 10, 0, 0, 0, 9999999, false },
};

using SFive = std::array<std::uint8_t, 5>;

// The action must fit a byte; the largest base action BaseActionOf hands out is 96.
constexpr SFive Same(int action)
{
    const auto a = std::uint8_t(action);
    return { a, a, a, a, a };
}

bool IsFourStepJob(int job)
{
    return job == 4049 || job == 4227 || job == 4240 || job == 4242;
}

// The arrow shooters and the root attackers among the display jobs.
bool IsArrowJob(int j)
{
    static constexpr int kJobs[] = { 1016, 1189, 1253, 1258, 1276, 1282, 1285, 1410, 1412, 1420, 1453, 1455, 1473,
        1495, 1498, 1500, 1531, 1550, 1555, 1688, 1865, 2021, 2364, 2475, 3882, 20274, 20275, 20279, 20368, 20575,
        20578, 20585 };
    return (j >= 1664 && j <= 1667) || (j >= 6017 && j <= 6026) || std::find(std::begin(kJobs), std::end(kJobs), j) != std::end(kJobs);
}

bool IsRootAttackJob(int j)
{
    static constexpr int kJobs[] = { 1020, 1068, 1704, 1709, 1781, 1884, 1886, 1988, 3732, 3791, 20491 };
    return (j >= 1957 && j <= 1961) || std::find(std::begin(kJobs), std::end(kJobs), j) != std::end(kJobs);
}

// Stand poses that animate: the ids the Korean service gives its animated stands.
bool IsAnimatedStandId(int gid)
{
    // Id 2919553 lies between the two tests and is not matched.
    return GetServiceType() == 0 && ((gid >= 2919549 && gid <= 2919552) || gid == 2919554);
}

std::uint32_t ServerTime()
{
    return g_clientState.GetConnectionAge();
}

std::int32_t OwnAid()
{
    return g_clientState.m_accountId;
}

// A fraction of a step that never throws the mover past its target.
float StepFraction(double elapsed, double span)
{
    // With no span left the fraction is 1, so the mover lands on its target at once; 50 ms of a
    // 200 ms span gives 0.25.
    return span > 0 ? float(std::clamp(elapsed / span, 0.0, 1.0)) : 1.0f;
}

// A speed in ms per cell scaled by a factor, kept inside 32 bits.
std::int32_t ScaledSpeed(double speed, double factor)
{
    const double v = std::trunc(speed * factor);
    // The clamp comes before the cast because converting a double outside the 32-bit range is
    // undefined.
    return std::int32_t(std::clamp(v, 0.0, double(std::numeric_limits<std::int32_t>::max())));
}

// A name from the game mode for a chat line: cut at its first "#"; text 1604 when empty.
std::string ChatName(IActorHost& host, std::int32_t id)
{
    std::string name = host.GetActorName(std::uint32_t(id));
    // A name that starts with "#" is cut to nothing and so takes the fallback text as well.
    if (const auto hash = name.find('#'); hash != std::string::npos) {
        name.resize(hash);
    }
    return name.empty() ? std::string(GetMsgString(1604)) : name;
}

} // namespace

bool CGameActor::PlaceAtCell(std::int32_t cellX, std::int32_t cellY)
{
    // Without a host the position stays as it was and the caller gets false.
    const IActorHost* host = ActorHost();
    if (!host) {
        return false;
    }
    host->CellToWorld(cellX, cellY, m_pos[0], m_pos[2]);
    // The height depends on x and z, so it is looked up only after both have been replaced.
    m_pos[1] = ActorGroundHeight(m_pos[0], m_pos[2], m_pos[1]);
    return true;
}

int CGameActor::GetMonsterBaseAction(int kind)
{
    switch (kind) {
    case 0: return 0;
    case 1: return 8;
    case 3: return 32;
    case 4: return 24;
    default: return 16;
    }
}

int CGameActor::BaseActionOf(int kind) const
{
    // A disguise overrides the whole table below, so a timed kind such as 19 yields 16 here
    // instead of 40.
    if (GetDisguiseJob() >= 1) {
        return GetMonsterBaseAction(kind);
    }
    switch (kind) {
    case 1: return 8;
    case 2: case 43: case 44: return 80;
    case 3: return 64;
    case 4: return 48;
    case 5: case 20: case 25: return 24;
    case 11: return 32;
    case 12: case 19: case 28: case 40: case 42: case 50: case 51: return 40;
    case 13: {
        const std::int64_t weapons = GetWeapons();
        return g_clientState.UsesSecondAttackMotion(GetDisplayJob(), m_sex, std::uint64_t(weapons)) ? 88 : 80;
    }
    case 16: case 17: case 21: case 22: case 23: case 24: case 27: case 30: case 33: case 34: case 35: case 36:
    case 37: case 38: case 39: case 41: case 45: case 47: case 48:
        return 96;
    case 26: return IsFourStepJob(GetDisplayJob()) ? 88 : 40;
    case 9: case 18: case 32: case 49: return 88;
    default: return 0;
    }
}

void CGameActor::StopAllEffects(int effectId)
{
    // Each stop drops one listed effect, so the list's length bounds the loop.
    for (std::size_t n = m_effects.size(); n > 0 && HasEffect(effectId); --n) {
        SendMsg(nullptr, AMSG_EFFECT_STOP, effectId, 0, 0, 0);
    }
}

void CGameActor::FaceTarget()
{
    IActorHost* host = ActorHost();
    const CWorld* world = host ? host->World() : nullptr;
    // The own actor targeting itself keeps its facing, since its own position gives no direction
    // to turn to.
    if (!world || m_targetGid == 0 || (m_gid == OwnAid() && m_targetGid == OwnAid())) {
        return;
    }
    if (const CGameObject* target = world->GetAnyActorByAID(std::uint32_t(m_targetGid))) {
        const auto p = target->Position();
        LookAt(p[0], p[2]);
    }
}

// Tries the table first, then the special cases, and returns false when neither knows the kind.
// SetAction ignores that result, so kind 29, which has neither a row nor a case, still becomes the
// current kind but starts no sequence.
bool CGameActor::StartTimedKind(int kind, int b)
{
    for (const SRangeKind& row : kRangeKinds) {
        if (row.kind == kind) {
            SetSeqPeriod(row.period);
            SetProcessState(b, row.first, row.last, b, row.endFrame, true, row.durationMs, row.loop);
            if (kind == 49) {
                // Kind 49 is stored as kind 7, which ProcessState ends as soon as m_motionDone is
                // set; a mark left over from standing could cut it short.
                m_motionDone = 0;
            }
            return true;
        }
    }
    auto steps = [&](int period, const SFive& actions, const SFive& motions, std::uint32_t ms) {
        SetSeqPeriod(period);
        SetStepSequence(actions, motions, true, ms, false);
    };
    auto range = [&](int period, int frame, std::uint32_t ms) {
        SetSeqPeriod(period);
        SetProcessState(b, frame, frame, b, frame, true, ms, false);
    };
    switch (kind) {
    case 16:
        SetSeqPeriod(10);
        // Ends in action 0, frame 0 rather than in its own base action, which a table row cannot
        // express.
        SetProcessState(b, 1, 3, 0, 0, true, 99999999, true);
        break;
    case 19:
        steps(10, Same(b), { 0, 0, 0, 1, 1 }, 3000);
        if (!CClientState::IsDoramJob(GetDisplayJob())) {
            // Old copies of 445 go before the new one is launched, so repeating the kind does not
            // pile them up.
            StopAllEffects(446);
            StopAllEffects(445);
            LaunchEffect(445);
            LaunchEffect(411);
        }
        break;
    case 20: {
        SFive actions = Same(b);
        // Only the last step leaves the base action: undisguised, b is 24 and the steps are 24,
        // 24, 24, 24, 8 with motions 1, 1, 1, 1, 5.
        actions[4] = 8;
        steps(10, actions, { 1, 1, 1, 1, 5 }, 3000);
        break;
    }
    case 21: case 22: case 23: case 24: case 25: {
        // Indexed by kind minus 21, so kind 23 shows frame 3 and kind 25 frame 1. The array must
        // keep one entry for each kind in the case list.
        static constexpr int kFrames[] = { 0, 2, 3, 4, 1 };
        range(10, kFrames[kind - 21], 2000);
        LaunchEffect(449);
        break;
    }
    case 26:
        steps(4, Same(b), IsFourStepJob(GetDisplayJob()) ? SFive { 4, 5, 6, 7, 2 } : SFive { 2, 3, 4, 4, 4 }, 500);
        break;
    case 28:
        steps(10, Same(b), { 0, 1, 2, 3, 4 }, 1000);
        break;
    case 31:
        // Uses action 80 whatever b is, because BaseActionOf has no case for kind 31.
        steps(5, Same(80), { 3, 5, 7, 8, 2 }, 500);
        break;
    case 32:
        steps(5, Same(b), { 4, 5, 6, 7, 2 }, 500);
        break;
    case 37:
        range(10, ActorRand() % 2 == 0 ? 2 : 3, 500);
        break;
    case 38:
        // Odd draws play the frames backwards from 3 to 0, which takes a step sequence; even draws
        // play 0 to 3 as a plain range.
        if (ActorRand() % 2 != 0) {
            steps(6, Same(b), { 3, 2, 1, 0, 0 }, 1000);
        } else {
            SetSeqPeriod(6);
            SetProcessState(b, 0, 3, b, 3, true, 1000, false);
        }
        break;
    case 41:
        range(10, ActorRand() % 2 == 0 ? 1 : 2, 500);
        break;
    case 46:
        steps(20, Same(b), { 0, 0, 0, 1, 1 }, 3000);
        StopAllEffects(446);
        StopAllEffects(1072);
        LaunchEffect(1072);
        LaunchEffect(411);
        break;
    case 51:
        steps(4, Same(b), { 2, 3, 4, 4, 4 }, 500);
        m_motionDone = 0;
        break;
    default:
        return false;
    }
    return true;
}

// Kind 3 is final: once it is current every further request is refused, even another 3. A lock
// refuses everything too, a slide cannot break into a running timed sequence, and kind 7 cannot
// follow kind 6. A refused call leaves kind, motion and start time alone, so callers must not
// assume the change took place.
void CGameActor::SetAction(int kind, int flag)
{
    // Cleared ahead of the refusal test, so even a rejected request wipes both values.
    m_aiActionValueA = 0;
    m_aiActionValueB = 0;
    const bool timedRuns = (m_seq.rangeSeqOn || m_seq.stepSeqOn) && m_seq.seqTimed;
    if (m_actionKind == 3 || m_actionLocked || kind == -1 || (kind == 4 && timedRuns)
        || (kind == 7 && m_actionKind == 6)) {
        return;
    }
    // Leaving a slide with flag 1 puts the actor on the slide's end point, so the next action does
    // not begin partway. The flag has no other use here.
    if (m_actionKind == 4 && flag == 1) {
        m_pos[0] = m_slideTarget[0];
        m_pos[2] = m_slideTarget[1];
        m_pos[1] = ActorGroundHeight(m_pos[0], m_pos[2], m_pos[1]);
    }
    const int b = BaseActionOf(kind);
    constexpr int kLoop = 0;
    constexpr int kOnce = 1;
    switch (kind) {
    case 0:
        SetMotionDelay(b, 0, kLoop);
        // An ordinary stand counts as finished from the start; the animated ids do not get the
        // mark from here.
        if (!IsAnimatedStandId(m_gid)) {
            m_motionDone = 1;
        }
        ReportStandCell();
        break;
    case 1:
        // When the walk is to end in sitting, the present motion is left alone; StepWalk sets the
        // sitting frame on arrival and clears the mark.
        if (!m_sitAfterWalk) {
            SetMotionDelay(b, 0, kLoop);
        }
        ClearStandCell();
        break;
    case 2:
    case 7:
    case 9:
        SetMotionDelay(b, 0, kOnce);
        FaceTarget();
        // Job 1285 is on the list of IsArrowJob, so this call launches an arrow with delay 28.
        if (GetDisplayJob() == 1285) {
            LaunchRangedAttackEffect(m_targetGid, 28.0f);
        }
        m_attackMotion = float(GetAttackMotion());
        ReportStandCell();
        break;
    case 3:
        // Turns off any running sequence so that only the motion started below plays; ProcessState
        // repeats this on each step of kind 3.
        m_seq.rangeSeqOn = 0;
        m_seq.stepSeqOn = 0;
        m_motionHeld = 0;
        if (m_bodyState == 2) {
            SendMsg(nullptr, AMSG_MARK_FREEZE_OFF, 0, 0, 0, 0);
            SendMsg(nullptr, AMSG_MARK_FREEZE_ONCE, 0, 0, 0, 0);
        }
        m_lyingFlat = 1;
        m_motionDone = 0;
        m_motionHeld = 0;
        SetMotionDelay(b, 0, kOnce);
        break;
    case 4: {
        IActorHost* host = ActorHost();
        const CWorld* world = host ? host->World() : nullptr;
        if (CGameObject* target = world && m_targetGid ? world->GetAnyActorByAID(std::uint32_t(m_targetGid)) : nullptr) {
            target->SendMsg(nullptr, AMSG_EFFECT_B_OFF, 0, 0, 0, 0);
        }
        SetMotionDelay(b, 0, kOnce);
        // These two jobs slide without reporting the cell they stand on.
        if (GetDisplayJob() != 230 && GetDisplayJob() != 141) {
            ReportStandCell();
        }
        break;
    }
    case 5:
        m_castStarted = 0;
        m_motionHeld = 0;
        SetMotionDelay(b, 0, kOnce);
        break;
    case 11:
    case 45:
        SetMotionDelay(b, 0, kOnce);
        break;
    case 12:
        SetMotionDelay(b, 0, kOnce);
        ReportStandCell();
        break;
    case 13:
        // PC jobs use the base action picked by sex and weapons, others 16. The hold set next
        // lasts until ProcessState finds m_barEndTime reached.
        SetMotionDelay(CClientState::IsPcJob(GetDisplayJob()) ? b : 16, 0, kOnce);
        m_motionHeld = 1;
        break;
    default:
        if (kind >= 16 && kind <= 51) {
            StartTimedKind(kind, b);
        }
        break;
    }
    // Computed after the switch, so a base action set by the motion calls above is the one
    // combined with the view direction.
    m_curAction = GetViewDirection(m_dirAngle) + m_baseAction;
    // Remembers the kind being left only if it was 0 or 6; leaving another kind keeps the older
    // value.
    if (m_actionKind == 0 || m_actionKind == 6) {
        m_prevActionKind = m_actionKind;
    }
    // Kind 49 continues as kind 7, whose step returns to standing when the motion is done.
    m_actionKind = kind == 49 ? 7 : kind;
    m_actionStartTime = plat::Ms32();
}

bool CGameActor::CheckVanish()
{
    return CheckVanish(plat::Ms32());
}

bool CGameActor::CheckVanish(std::uint32_t now)
{
    // Zero means no vanishing is under way. The result is true while the actor should stay and
    // false once its time has come.
    if (m_vanishTime == 0) {
        return true;
    }
    if (TimeReached(now, m_vanishTime)) {
        return false;
    }
    // Alpha is half the milliseconds left, capped at 255: with 1000 ms left it is still 255, with
    // 200 ms left 100. The fade thus shows only in the last 510 ms, and the colour bytes of the
    // tint are kept.
    const std::uint32_t alpha = std::min<std::uint32_t>((m_vanishTime - now) / 2, 255);
    m_tint = (m_tint & 0x00FFFFFF) | (alpha << 24);
    return true;
}

// Asks the path for the cell being headed for and the server time it is due, then covers the share
// of the remaining distance that matches the time passed since the last step. Returns true when
// the position changed or the walk ended, which tells ProcessState to refresh the ground height.
bool CGameActor::StepWalk(std::uint32_t s)
{
    IActorHost* host = ActorHost();
    if (m_path.IsEmpty() || !host) {
        return false;
    }
    std::uint32_t t = 0;
    // NaN marks an output the path did not fill, which the finite test below catches.
    float cellX = NAN;
    float cellY = NAN;
    m_pathStep = m_path.GetNextCell(s, t, cellX, cellY);
    if (!std::isfinite(cellX) || !std::isfinite(cellY)) {
        return false; // a path without timed cells gives no step target
    }
    float targetX = 0, targetZ = 0;
    host->CellToWorld(TruncToInt32(cellX).value_or(0), TruncToInt32(cellY).value_or(0), targetX, targetZ);
    // Both spans start at the previous step. With the last step at 1000, the cell due at 1150 and
    // the time now 1050, d is 150 and e is 50, so a third of the way is covered. The signed cast
    // keeps the difference right when the 32-bit clock wraps, and a cell already due gives 0.
    const auto d = std::max<std::int32_t>(std::int32_t(t - m_lastServerTime), 0);
    const auto e = std::max<std::int32_t>(std::int32_t(s - m_lastServerTime), 0);
    const float oldX = m_pos[0];
    const float oldZ = m_pos[2];
    if (d > 0 && e > 0) {
        const float f = StepFraction(e, d);
        m_pos[0] += (targetX - m_pos[0]) * f;
        m_pos[2] += (targetZ - m_pos[2]) * f;
    }
    const float dx = m_pos[0] - oldX;
    const float dz = m_pos[2] - oldZ;
    const bool moved = dx != 0 || dz != 0;
    if (!m_slideNoTurn && moved) {
        // Zero degrees points towards negative z and 90 towards positive x. A step straight to
        // negative x gives -90 and becomes 270.
        float angle = std::atan2(dx, -dz) * 180.0f / kPi;
        if (angle < 0) {
            angle += 360.0f;
        }
        // Adding 360 to a tiny negative angle can round to exactly 360, so this keeps the range at
        // 0 up to but not including 360.
        m_dirAngle = angle >= 360.0f ? 0.0f : angle;
        m_curAction = GetViewDirection(m_dirAngle) + m_baseAction;
    }
    m_walkedDistance += std::sqrt(dx * dx + dz * dz);
    if (!m_slideNoTurn) {
        UpdateWalkFrame();
    }
    // The walk ends only on the path's last step and only when its time has come. The actor is
    // then put exactly on the cell, removing what interpolation left over.
    if (m_pathStep == -1 && TimeReached(s, t)) {
        m_pos[0] = targetX;
        m_pos[2] = targetZ;
        SetAction(0, 1);
        m_slideNoTurn = 0;
        m_motionHeld = 0;
        // Has to follow SetAction(0, 1), whose stand motion would otherwise replace the sitting
        // frame.
        if (m_sitAfterWalk) {
            m_sitAfterWalk = 0;
            SetProcessState(96, 2, 2, 96, 2, true, 3000, false);
        }
        host->ClearInputTimers();
        return true;
    }
    return moved;
}

void CGameActor::StepSlide(std::uint32_t now)
{
    m_castStarted = 0;
    ProcessMotion();
    // Time left of the slide. If it began at 1000 and was last stepped at 1050, then at 1100 r is
    // 100 and e is 50, so half the remaining distance is covered.
    const std::uint32_t r = m_actionStartTime + kKnockbackMs - now;
    const auto e = std::max<std::int32_t>(std::int32_t(now - m_lastStepTime), 0);
    if (r != 0) {
        const float f = StepFraction(e, double(r));
        m_pos[0] += (m_slideTarget[0] - m_pos[0]) * f;
        m_pos[2] += (m_slideTarget[1] - m_pos[2]) * f;
    }
    // The finished motion ends the slide, not the clock, so the position is set to the target
    // whatever share has been covered.
    if (m_motionDone) {
        m_pos[0] = m_slideTarget[0];
        m_pos[2] = m_slideTarget[1];
        SetAction(0, 1);
    }
}

// Applies only to the own pet, more than 3000 ms after m_talkTime. The random draw is tested last
// and succeeds one time in four; a failed draw keeps m_talkTime, so the next step tries again.
// After a success the time is zeroed and the pet stays quiet until it is set anew.
void CGameActor::StepCompanionTalk(std::uint32_t now)
{
    if (m_objectType != 7 || m_gid == 0 || m_gid != g_clientState.m_petAid || m_talkTime == 0
        || !TimeReached(now, m_talkTime + kTalkDelayMs + 1) || ActorRand() % 100 >= 25) {
        return;
    }
    if (IActorHost* host = ActorHost()) {
        const SPetInfo& pet = g_clientState.m_petInfo;
        const int hungerBand = CClientState::GetPercentBand(pet.hunger);
        const int intimacyBand = CClientState::GetPercentBandOf1000(pet.intimacy);
        host->SendMsg(GMSG_COMPANION_TALK, g_clientState.GetPetTalkCode(pet.job, kTalkSituationStand, hungerBand), 0, 0);
        host->SendMsg(GMSG_COMPANION_TALK,
            g_clientState.GetCubeTableValue(hungerBand, intimacyBand, kTalkSituationStand), 0, 0);
    }
    m_talkTime = 0;
}

bool CGameActor::ProcessState()
{
    return ProcessState(plat::Ms32());
}

// Returns false when the vanish time is reached or the actor has been turned into a corpse; the
// step clocks are not updated then.
bool CGameActor::ProcessState(std::uint32_t now)
{
    if (m_holdUntil != 0 && TimeReached(now, m_holdUntil)) {
        m_motionHeld = 0;
        m_holdUntil = 0;
    }
    if (!CheckVanish(now)) {
        return false;
    }
    // Derived from the same now as the local clock, so both describe one moment within the step.
    const std::uint32_t s = g_clientState.GetConnectionAgeAt(now);
    bool moved = false;
    switch (m_actionKind) {
    case 0:
        if (m_playMode == 1 && m_motionDone) {
            SetAction(0, 1);
        } else {
            StepCompanionTalk(now);
        }
        ProcessMotion();
        break;
    case 1:
        moved = StepWalk(s);
        break;
    case 3: {
        m_seq.rangeSeqOn = 0;
        m_seq.stepSeqOn = 0;
        m_motionHeld = 0;
        m_castStarted = 0;
        ProcessMotion();
        // The corpse waits for the queue to empty as well as for the motion, so records still
        // waiting are not lost to the change.
        if (m_motionDone && m_msgQueue.empty()) {
            if (IActorHost* host = ActorHost()) {
                host->SendMsg(GMSG_CLEAR_STAND_CELL, m_gid, 0, 0);
            }
            const int j = GetDisplayJob();
            // Jobs 32 to 999, monsters, object type 9 and jobs 6001 to 6052 become corpses; others
            // remain in kind 3.
            if ((j > 31 && j < 1000) || CClientState::IsMonsterJob(j) || m_objectType == 9
                || (j >= 6001 && j <= 6052)) {
                MakeCorpse();
                return false;
            }
        }
        break;
    }
    case 4: {
        const float oldX = m_pos[0];
        const float oldZ = m_pos[2];
        StepSlide(now);
        moved = oldX != m_pos[0] || oldZ != m_pos[2];
        break;
    }
    case 5:
    case 7:
    case 45:
        m_castStarted = 0;
        [[fallthrough]];
    case 2:
    case 9:
    case 12:
        ProcessMotion();
        if (m_motionDone) {
            SetAction(0, 1);
        }
        break;
    case 8:
        m_castStarted = 0;
        ProcessMotion();
        // Turns to the target only on ticks divisible by 34. A tick count that does not fit falls
        // back to 1, which never matches.
        if (m_targetGid != 0 && TruncToInt32(ElapsedTicks()).value_or(1) % 34 == 0) {
            FaceTarget();
        }
        break;
    case 13:
        // SetAction leaves m_castStarted alone, so the first step with the mark clear starts the
        // held motion and later steps do not restart it.
        if (!m_castStarted) {
            m_castStarted = 1;
            SetMotionDelay(CClientState::IsPcJob(GetDisplayJob()) ? BaseActionOf(13) : 16, 0, 1);
            m_motionHeld = 1;
        }
        if (TimeReached(now, m_barEndTime)) {
            m_castStarted = 0;
            m_motionHeld = 0;
            SetAction(0, 1);
            SendMsg(nullptr, AMSG_CAST_BAR_OFF, 0, 0, 0, 0);
        }
        ProcessMotion();
        break;
    // No motion is advanced for these kinds, though the clocks below still move on.
    case 6:
    case 11:
    case 14:
    case 15:
    case 29:
    case 46:
        break;
    default:
        if (m_actionKind == 10 || (m_actionKind >= 16 && m_actionKind <= 51)) {
            m_castStarted = 0;
            ProcessMotion();
        }
        break;
    }
    // Stored last because StepWalk and StepSlide measure elapsed time from the previous values;
    // setting them earlier would make each step zero long.
    m_lastStepTime = now;
    m_lastServerTime = s;
    if (moved) {
        m_pos[1] = ActorGroundHeight(m_pos[0], m_pos[2], m_pos[1]);
    }
    return true;
}

// For a PC actor the record's value decides whether a line is written, for others its secondId:
// the own account gets one text, a party member another with its own colour and kind. If neither
// matches, the line stays empty and nothing is written.
void CGameActor::WriteQueuedChatLine(const SActorQueueRecord& record) const
{
    IActorHost* host = ActorHost();
    if (!host || !g_WindowMgr) {
        return;
    }
    constexpr std::uint32_t kOwnColor = 0x0000FFFF;
    constexpr std::uint32_t kPartyColor = 0x00C8C8FF;
    const std::string first = ChatName(*host, record.value);
    const std::string second = ChatName(*host, record.secondId);
    const int number = record.number;
    std::string line;
    std::uint32_t color = kOwnColor;
    int kind = 15;
    if (CClientState::IsPcJob(GetDisplayJob())) {
        if (record.value == OwnAid()) {
            line = FormatMsg(1605, second, number);
        } else if (g_clientState.IsPartyMember(record.value, true)) {
            line = FormatMsg(1606, first, second, number);
            color = kPartyColor;
            kind = 16;
        }
    } else if (record.secondId == OwnAid()) {
        line = FormatMsg(1607, first, number);
    } else if (g_clientState.IsPartyMember(record.secondId, true)) {
        line = FormatMsg(1608, second, first, number);
        color = kPartyColor;
        kind = 16;
    }
    if (!line.empty()) {
        g_WindowMgr->SendMsg(1, line, color, kind, 0);
    }
}

void CGameActor::DeliverQueuedMessages()
{
    DeliverQueuedMessages(plat::Ms32());
}

void CGameActor::DeliverQueuedMessages(std::uint32_t now)
{
    if (!m_msgQueue.MayHaveDue(now)) {
        return;
    }
    // Collected before the first delivery, so a record queued by a handler waits for a later call
    // even if it is due at once.
    std::vector<const SActorQueueRecord*> due;
    for (const SActorQueueRecord& record : m_msgQueue) {
        if (TimeReached(now, record.dueTime)) {
            due.push_back(&record);
        }
    }
    // A handler may queue further records or take some out: each record is looked up again
    // before it is delivered, and it stays in the queue while it is.
    for (const SActorQueueRecord* wanted : due) {
        auto it = std::find_if(m_msgQueue.begin(), m_msgQueue.end(),
            [&](const SActorQueueRecord& record) { return &record == wanted; });
        if (it == m_msgQueue.end()) {
            continue;
        }
        if (it->number > 0) {
            WriteQueuedChatLine(*it);
        }
        SendMsg(nullptr, it->msgId, ToArg(&*it), 0, 0, 0);
        // The iterator may be stale after SendMsg, so the record is searched for again and erased
        // only if it is still there.
        it = std::find_if(m_msgQueue.begin(), m_msgQueue.end(),
            [&](const SActorQueueRecord& record) { return &record == wanted; });
        if (it != m_msgQueue.end()) {
            m_msgQueue.erase(it);
        }
    }
    m_msgQueue.Narrow();
}

void CGameActor::AddTint(int alpha, int red, int green, int blue)
{
    if (m_tintLocked) {
        return;
    }
    // Ordered from the lowest byte of the tint to the highest, to match the shift by 8 * i.
    const int deltas[4] = { blue, green, red, alpha };
    std::uint32_t tint = 0;
    for (int i = 0; i < 4; ++i) {
        const int byte = int((m_tint >> (8 * i)) & 0xFF);
        // Each channel stops at its limits instead of spilling into its neighbour: 200 plus 100
        // gives 255. The 64-bit sum keeps a very large delta from overflowing.
        const auto sum = std::clamp<std::int64_t>(std::int64_t(byte) + deltas[i], 0, 255);
        tint |= std::uint32_t(sum) << (8 * i);
    }
    m_tint = tint;
}

void CGameActor::HoldIfPetrified()
{
    if (m_bodyState == 1 || m_bodyState == 2) {
        m_motionHeld = 1;
    }
}

bool CGameActor::FindPath(std::uint32_t startTime, std::int32_t fromX, std::int32_t fromY, std::int32_t fromSubX,
    std::int32_t fromSubY, std::int32_t toX, std::int32_t toY, std::int32_t speed)
{
    std::int32_t v = speed;
    if (g_ReplayMgr && g_ReplayPlaying) {
        v = ScaledSpeed(v, g_ReplayMgr->GetTimeScale());
    }
    if (!g_PathFinder.FindPath(startTime, fromX, fromY, fromSubX, fromSubY, toX, toY, v, m_path, m_objectType)) {
        return false;
    }
    const std::uint32_t s = ServerTime();
    // A path that would already be over is requested again from the present time with a smaller
    // time per cell, making the actor faster: 150 ms becomes 115. Only then is m_moveStartTime
    // changed here.
    if (!TimeReached(s, m_path.GetArrivalTime())) {
        return true;
    }
    m_moveStartTime = s;
    return g_PathFinder.FindPath(s, fromX, fromY, fromSubX, fromSubY, toX, toY, ScaledSpeed(v, 10.0 / 13.0), m_path,
        m_objectType);
}

// The delay reaches only the arrow launch. Jobs on neither list launch nothing.
void CGameActor::LaunchRangedAttackEffect(std::int32_t targetGid, float delay)
{
    IActorHost* host = ActorHost();
    if (!host) {
        return;
    }
    const int j = GetDisplayJob();
    if (IsArrowJob(j)) {
        host->LaunchArrow(m_pos, std::uint32_t(targetGid), delay, j);
    } else if (IsRootAttackJob(j)) {
        host->LaunchMandragoraAttack(std::uint32_t(targetGid), j);
    }
}
