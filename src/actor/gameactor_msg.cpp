/*
 * Turns actor messages into movement, placement and state changes on a CGameActor. SendMsg handles
 * the movement and entry messages here, passes others through a chain of handlers and ends at the
 * base class. Entry records fill in the identity, look and state words before an action is
 * started, and moves share one pattern: note the start time, find a path, then switch to action 1
 * at path step 0. A knockback is built on the move-to-cell message and then overrides the motion
 * that message set.
 */
#include "actor/gameactor.h"

#include "actor/actoreffecthooks.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/qeneffectbase.h"

#include "gamedata/replayflag.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"
#include "state/optionbits.h"

namespace {

// For these three object types the entry records also supply m_ownerGid; other types keep the
// value they had.
bool IsOwnerKind(std::uint8_t objectType)
{
    return objectType == 8 || objectType == 9 || objectType == 10;
}

// A facing in eighths of a turn from the server as degrees; dir 0 faces 180.
float FacingAngle(std::int32_t dir)
{
    // The mask keeps dir within 0 to 7 even for a negative value. The result runs from 180 to 495
    // and is not brought back under 360: dir 2 gives 270 and dir 7 gives 495.
    return float(((dir & 7) + 4) * 45);
}

} // namespace

// The cases listed here return 0 even when the record argument is null, so such a message goes no
// further.
std::intptr_t CGameActor::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case AMSG_MOVE:
        if (const auto* record = FromArg<const SActorMoveRecord>(value1)) {
            m_moveStartTime = std::uint32_t(record->serverTime);
            if (FindPath(m_moveStartTime, record->fromX, record->fromY, record->fromSubX, record->fromSubY,
                    record->toX, record->toY, m_moveSpeed)) {
                // The cell changes to the target as soon as the path is found, not on arrival.
                // Without a path the old cell stays and the actor goes to action 0.
                m_cellX = record->toX;
                m_cellY = record->toY;
                SetAction(1, 1);
                m_pathStep = 0;
            } else {
                SetAction(0, 1);
            }
        }
        return 0;
    case AMSG_PLACE:
        if (const auto* record = FromArg<const SActorEntryRecord>(value1)) {
            OnPlace(*record);
        }
        return 0;
    case AMSG_APPEAR:
        if (auto* record = FromArg<SActorEntryRecord>(value1)) {
            OnAppear(*record, value2);
        }
        return 0;
    case AMSG_PLACE_MOVING:
    case AMSG_PLACE_MOVING2:
    case AMSG_APPEAR_MOVING:
    case AMSG_APPEAR_MOVING2:
        if (auto* record = FromArg<SActorMovingEntryRecord>(value1)) {
            OnMovingEntry(*record, message == AMSG_APPEAR_MOVING || message == AMSG_APPEAR_MOVING2);
        }
        return 0;
    case AMSG_MOVE_TO_CELL:
        OnMoveToCell(std::int32_t(value1), std::int32_t(value2), value3, value4);
        return 0;
    case AMSG_SET_CELL:
        m_cellX = std::int32_t(value1);
        m_cellY = std::int32_t(value2);
        // Sets the ground position at once, with no path or action change. The height in m_pos[1]
        // is left as it was.
        if (const IActorHost* host = ActorHost()) {
            host->CellToWorld(m_cellX, m_cellY, m_pos[0], m_pos[2]);
        }
        return 0;
    case AMSG_KNOCKBACK:
        OnKnockback(std::int32_t(value1), std::int32_t(value2));
        return 0;
    default:
        // The handlers are tried from left to right and the first one to return true ends the
        // search, so their order decides who gets a message that two of them accept.
        if (OnHitMessage(message, value1, value2, value3) || OnMarkMessage(sender, message, value1, value2, value3)
            || OnPresentationMessage(message, value1) || OnStateMessage(message, value1, value2, value3, value4)) {
            return 0;
        }
        return CAbleToMakeEffect::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// Updates an actor that already has its identity: the object id, job, look and move speed are not
// touched here, unlike in OnAppear.
void CGameActor::OnPlace(const SActorEntryRecord& record)
{
    if (IsOwnerKind(m_objectType)) {
        m_ownerGid = record.ownerGid;
    }
    PlaceAtCell(record.cellX, record.cellY);
    m_dirAngle = FacingAngle(record.dir);
    m_areaSizeX = record.areaSizeX;
    m_areaSizeY = record.areaSizeY;
    m_appearValue = record.appearValue;
    m_cellX = record.cellX;
    m_cellY = record.cellY;
    SetStateWords(record.bodyState, record.option, record.healthState, false);
    SetAction(0, 1);
    SetGuildIdAndEmblem(record.guildId, record.emblemVersion);
}

void CGameActor::OnAppear(SActorEntryRecord& record, std::intptr_t kind)
{
    if (IsOwnerKind(m_objectType)) {
        m_ownerGid = record.ownerGid;
    }
    m_gid = record.gid;
    // The job is rewritten in the caller's record too, and everything below, including the look
    // and the guild test, sees the changed job.
    record.job = GetRidingJob(record.job, record.option);
    m_job = record.job;
    SetBasicLook(record.job, record.sex, 0);
    PlaceAtCell(record.cellX, record.cellY);
    m_dirAngle = FacingAngle(record.dir);
    m_areaSizeX = record.areaSizeX;
    m_areaSizeY = record.areaSizeY;
    m_cellX = record.cellX;
    m_cellY = record.cellY;
    m_moveSpeed = record.moveSpeed;
    m_appearValue = record.appearValue;
    SetStateWords(record.bodyState, record.option, record.healthState, false);
    int action = 0;
    // The stand state counts only while a replay is loaded: 1 starts action 3, 2 starts action 6,
    // anything else action 0.
    if (g_ReplayMgr && g_ReplayMgr->GetMode() == CReplayMgr::kLoaded) {
        action = record.replayStandState == 1 ? 3 : record.replayStandState == 2 ? 6 : 0;
    }
    SetAction(action, 1);
    m_entryState = record.entryState;
    if (record.job == 722 || record.job == 1288) {
        SetGuildIdAndEmblem(record.guildId, record.emblemVersion);
    }
    SetStanding(record.standingValue, record.standingExtra);
    if (kind == 1) {
        m_tint = 0x44FFFFFF;
    } else if (kind == 2 && !IsOptionBit6(std::uint32_t(record.option))) {
        LaunchEffect(344);
    }
}

// Serves both a new actor and one already present. Only with appear set does it take the object id
// and jump to the record's starting point; otherwise the actor keeps its present position.
void CGameActor::OnMovingEntry(SActorMovingEntryRecord& record, bool appear)
{
    if (IsOwnerKind(m_objectType)) {
        m_ownerGid = record.ownerGid;
    }
    if (appear) {
        m_gid = record.gid;
    }
    m_moveSpeed = record.moveSpeed;
    m_moveStartTime = std::uint32_t(record.serverTime);
    record.job = GetRidingJob(record.job, record.option);
    m_job = record.job;
    m_appearValue = record.appearValue;
    SetBasicLook(record.job, record.sex, appear ? 0 : 1);
    SetStateWords(record.bodyState, record.option, record.healthState, false);
    m_entryState = record.entryState;
    SetGuildIdAndEmblem(record.guildId, record.emblemVersion);
    SetStanding(record.standingValue, record.standingExtra);
    if (appear) {
        if (const IActorHost* host = ActorHost()) {
            host->CellToWorldSub(record.fromX, record.fromY, record.fromSubX, record.fromSubY, m_pos[0], m_pos[2]);
            m_pos[1] = ActorGroundHeight(m_pos[0], m_pos[2], m_pos[1]);
        }
    }
    if (FindPath(m_moveStartTime, record.fromX, record.fromY, record.fromSubX, record.fromSubY, record.toX, record.toY,
            m_moveSpeed)) {
        m_cellX = record.toX;
        m_cellY = record.toY;
        SetAction(1, 1);
        m_pathStep = 0;
    } else if (appear) {
        SetAction(0, 1);
    }
}

void CGameActor::OnMoveToCell(std::int32_t cellX, std::int32_t cellY, std::intptr_t speed, std::intptr_t turn)
{
    // There is no server time in this message, so the local connection age starts the move.
    m_moveStartTime = g_clientState.GetConnectionAge();
    IActorHost* host = ActorHost();
    std::int32_t fromX = 0, fromY = 0, subX = 0, subY = 0;
    if (host) {
        // The start must be read from m_pos before PlaceAtCell below is called for the target
        // cell.
        host->WorldToCellSub(m_pos[0], m_pos[2], fromX, fromY, subX, subY);
    }
    // An explicit speed wins. With speed 0 the value is 55 when m_sitAfterWalk is set and 2
    // otherwise.
    const std::int32_t v = speed != 0 ? std::int32_t(speed) : m_sitAfterWalk ? 55 : 2;
    const int keepFacing = turn == 0 ? 1 : 0;
    const bool found = host && FindPath(m_moveStartTime, fromX, fromY, subX, subY, cellX, cellY, v);
    m_cellX = cellX;
    m_cellY = cellY;
    if (found) {
        PlaceAtCell(cellX, cellY);
        ClearStandCell();
        if (keepFacing) {
            // Copied after PlaceAtCell, so the slide target is taken from the position for the new
            // cell, not the old one.
            m_slideTarget = { m_pos[0], m_pos[2] };
        }
        SetAction(1, keepFacing);
        m_pathStep = 0;
        if (speed == 0) {
            m_slideNoTurn = 1;
        } else {
            m_slideNoTurn = 0;
            m_motionHeld = 1;
        }
        return;
    }
    // m_cellX and m_cellY already hold the target at this point, even though no path was found.
    if (host) {
        host->ClearCompanionMoves();
    }
    SetAction(0, keepFacing);
}

void CGameActor::OnKnockback(std::int32_t cellX, std::int32_t cellY)
{
    if (CClientState::IsPcJob(GetDisplayJob())) {
        if (CQenEffectBase* effect = LaunchEffect(166)) {
            effect->SendMsg(this, AMSG_EFFECT_VALUE, 0xFFFF, 243, 100, 0);
        }
        const SActorEffectHooks& hooks = ActorEffectHooks();
        const IActorHost* host = ActorHost();
        if (host && hooks.findEffect && hooks.setPosition) {
            if (CEffect* effect = hooks.findEffect(std::uint32_t(m_gid), 1140)) {
                // Moves effect 1140 to the target cell while keeping the actor's present height.
                std::array<float, 3> at { 0, m_pos[1], 0 };
                host->CellToWorld(cellX, cellY, at[0], at[2]);
                hooks.setPosition(effect, at);
            }
        }
    }
    // Speed 15 takes the held-motion branch of OnMoveToCell, and turn 0 keeps the facing. The
    // frame settings below must come after this call, since it sets an action of its own.
    SendMsg(nullptr, AMSG_MOVE_TO_CELL, cellX, cellY, 15, 0);
    // The middle value is ignored; play mode 1 restarts the action once and the hold keeps
    // its frame.
    SetMotionDelay(m_baseAction, 6, 1);
    m_curMotion = 7;
    // OnMoveToCell sets the hold only when it finds a path; setting it here covers the other case.
    m_motionHeld = 1;
}
