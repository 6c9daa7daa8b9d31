/*
 * Gives actors their shared upkeep: choosing the direction and frame to draw, reporting to the
 * game mode through the actor host, and taking down what is attached to an actor when it is
 * destroyed. The choices rest on the actor's current state: the base action selects how the
 * direction is rounded, and the walked distance selects the walking frame. Windows are held by
 * serial and followers by object id rather than by pointer. Without a host, the reports and the
 * corpse request are skipped.
 */
#include "actor/gameactor.h"

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/framemath.h"
#include "actor/overheadwindow.h"
#include "actor/timereached.h"

#include "3dlib/actres.h"
#include "gamedata/guildmgr.h"
#include "platform/clock.h"
#include "resource/floattoint.h"
#include "state/clientstate.h"
#include "world/view.h"

#include <algorithm>
#include <cmath>

CGameActor::CGameActor()
{
    const std::uint32_t now = plat::Ms32();
    m_lastStepTime = now;
    // A walk that arrives with the actor is stepped from the moment it was made.
    m_lastServerTime = g_clientState.GetConnectionAgeAt(now);
    // The interval starts ten seconds back and ends five seconds back, so it is already over for a
    // new actor.
    m_barEndTime = now - 5000;
    m_barStartTime = now - 10000;
    // The slide target is the actor's own ground position, so no slide is pending.
    m_slideTarget = { m_pos[0], m_pos[2] };
    SetRiding(0);
}

CGameActor::~CGameActor()
{
    for (auto& host : m_aiHost) {
        host.reset();
    }
    PostDeleteBySerial(m_balloonWnd);
    for (std::uint32_t& serial : m_overheadWnd) {
        PostDeleteBySerial(serial);
    }
    PostDeleteBySerial(m_hpGage);
    // A follower told that its leader left detaches itself: walk a copy.
    const std::vector<std::uint64_t> followers = std::move(m_followers);
    m_followers.clear();
    for (const std::uint64_t id : followers) {
        // A follower may have left the world before its leader, so the lookup can find nothing.
        if (CGameObject* follower = FindWorldObject(id)) {
            follower->SendMsg(this, AMSG_SPARE_49, 0, 0, 0, 0);
        }
    }
    // Whatever the world's emblem flag says now (it may read 0 while the world is taken
    // down), an emblem window must not outlive its actor or stay in the game mode's list.
    if (m_emblemWnd != 0) {
        if (IActorHost* host = ActorHost()) {
            host->RemoveEmblemWnd(m_emblemWnd);
        }
        PostDeleteBySerial(m_emblemWnd);
    }
    PostDeleteBySerial(m_wordWnd);
    m_pendingList.clear();
    m_msgQueue.clear();
}

int CGameActor::GetViewDirection(float angle) const
{
    if (!ActorHost()) {
        return 0;
    }
    const float x = CameraRelativeAngle(angle);
    // Plain sectors begin at multiples of 45 degrees, rounded ones are centred on them: 30 degrees
    // gives 0 plain and 1 rounded, 340 gives 7 plain and 0 rounded. The mask keeps the result
    // within 0 to 7.
    const int plain = TruncToInt32(x / 45.0f).value_or(0) & 7;
    const int rounded = (x < 22.5f || x >= 337.5f) ? 0 : TruncToInt32((x + 22.5f) / 45.0f).value_or(0) & 7;
    const int j = GetDisplayJob();
    const bool standingSet = m_baseAction == 0 || m_baseAction == 8 || m_baseAction == 16;
    if (CClientState::IsPcJob(j) && standingSet) {
        return rounded;
    }
    // These jobs round only for base action 0, while the player jobs and 6018 to 6052 also round
    // for 8 and 16.
    if (j >= 46 && j <= 999 && m_baseAction == 0) {
        return rounded;
    }
    if (j >= 6018 && j <= 6052 && standingSet) {
        return rounded;
    }
    return plain;
}

void CGameActor::SetMotionDelay(int action, int ignored, int playMode)
{
    // An object of type 7 ignores an action its resource does not have and keeps playing the
    // current one.
    if (m_objectType == 7 && (!GetActRes() || action >= GetActRes()->GetActionCount())) {
        return;
    }
    CRenderObject::SetMotionDelay(action, ignored, playMode);
    m_slideNoTurn = 0;
    m_attackMotion = -1.0f;
}

void CGameActor::SetProcessState(int action, int firstFrame, int lastFrame, int endAction, int endFrame, bool timed,
    std::uint32_t durationMs, bool loop)
{
    // The actions and frames are stored in one byte each, so they must lie within 0 to 255; 256
    // would become 0.
    m_seq.seqAction = std::uint8_t(action);
    m_seq.seqMotion = m_seq.seqIndex = std::uint8_t(firstFrame);
    m_seq.seqLast = std::uint8_t(lastFrame);
    m_seq.endAction = std::uint8_t(endAction);
    m_seq.endMotion = std::uint8_t(endFrame);
    m_seq.seqLoop = loop;
    m_seq.seqTimed = timed;
    m_seq.seqFinished = 0;
    // The range and step sequences exclude each other, so starting one switches the other off.
    m_seq.rangeSeqOn = 1;
    m_seq.stepSeqOn = 0;
    // An untimed sequence has end time 0; seqTimed is what tells the two kinds apart.
    m_seq.seqEndTime = timed ? SetTimeField(plat::Ms32(), durationMs) : 0;
    m_seq.seqCalls = 1;
}

void CGameActor::ReportStandCell()
{
    if (IActorHost* host = ActorHost()) {
        std::int32_t cellX = 0, cellY = 0;
        host->WorldToCell(m_pos[0], m_pos[2], cellX, cellY);
        host->SendMsg(GMSG_STAND_CELL, m_gid, cellX, cellY);
    }
}

void CGameActor::ClearStandCell()
{
    if (IActorHost* host = ActorHost()) {
        host->SendMsg(GMSG_CLEAR_STAND_CELL, m_gid, 0, 0);
    }
}

void CGameActor::UpdateWalkFrame()
{
    // Rejects a zero, negative or NaN delay before it is used as a divisor.
    if (!GetActRes() || !(m_frameDelay > 0)) {
        return;
    }
    // The frame follows the distance and not the clock, so the legs stop when the actor does. A
    // distance of 100 with a delay of 4 gives 37, which is frame 5 of 8.
    const double q = double(m_walkedDistance) * 0.37 * 4.0 / double(m_frameDelay);
    const int n = GetActRes()->GetMotionCount(m_curAction);
    m_curMotion = LoopFrame(q, n);
}

int CGameActor::GetAttackMotion() const
{
    const CActRes* act = GetActRes();
    if (!act) {
        return 0;
    }
    // The first frame carrying the "atk" event is the moment of the hit. Without one it is the
    // last frame but one: frame 4 of 6, or 0 for a single frame. The answer depends on
    // m_curAction, so set the action before asking.
    const auto& frames = act->GetAction(m_curAction);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].eventId >= 0 && act->GetEventName(frames[i].eventId) == "atk") {
            return int(i);
        }
    }
    const int n = act->GetMotionCount(m_curAction);
    return n <= 1 ? 0 : n - 2;
}

void CGameActor::MakeCorpse()
{
    IActorHost* host = ActorHost();
    if (!host) {
        return;
    }
    SCorpseRequest request;
    request.pos = m_pos;
    // Either resource may be null; CCorpse then leaves that name unset.
    request.sprite = GetSprRes();
    request.action = GetActRes();
    request.baseAction = m_baseAction;
    request.motion = m_curMotion;
    request.dirAngle = m_dirAngle;
    request.spriteJob = m_spriteJob > 0 ? m_spriteJob : 0;
    host->MakeCorpse(request);
}

void CGameActor::SetAttackSpeed(int value)
{
    // 432 is full scale: 216 gives 0.5, and anything above 432 is held at 1.
    const float factor = float(std::min(value, 432)) / 432.0f;
    m_speedFactor = factor;
    m_attackSpeed = factor;
}

int CGameActor::GetLocationRadius() const
{
    return g_clientState.CallNpcLocationRadius(GetDisplayJob());
}

void CGameActor::SetGuildIdAndEmblem(int id, int emblemVersion)
{
    // An id of 0 or less is ignored, so this call cannot clear a guild set earlier.
    if (id <= 0) {
        return;
    }
    m_guildId = id;
    const int j = GetDisplayJob();
    const bool emblemJob = CClientState::IsPcJob(j) || CClientState::IsNpcJob(j) || CClientState::IsPcJobEx(j)
        || j == 722 || j == 1288;
    // Jobs 20269 and 722 pass on any version, even 0; the other emblem jobs need a positive one.
    if ((j == 20269 || j == 722 || (emblemVersion > 0 && emblemJob)) && g_GuildMgr) {
        g_GuildMgr->SetEmblemVersion(id, emblemVersion);
    }
}

const SAiMessage* CGameActor::GetAIMsg(int kind) const
{
    // Only kinds 0 and 1 have a slot. The pointer leads into the actor itself, so it must not
    // outlive the actor, and the next SetAIMsg of that kind changes what it shows.
    return kind == 0 || kind == 1 ? &m_aiMsg[std::size_t(kind)] : nullptr;
}

void CGameActor::SetAIMsg(const SAiMessage& message, int kind)
{
    if (kind == 0 || kind == 1) {
        m_aiMsg[std::size_t(kind)] = message;
    }
}

const SAiMessage* CGameActor::GetAIResMsg(int kind) const
{
    return kind == 0 || kind == 1 ? &m_aiResMsg[std::size_t(kind)] : nullptr;
}

void CGameActor::SetAIResMsg(const SAiMessage& message, int kind)
{
    // Any other kind is dropped silently, which keeps the index inside the array.
    if (kind == 0 || kind == 1) {
        m_aiResMsg[std::size_t(kind)] = message;
    }
}
