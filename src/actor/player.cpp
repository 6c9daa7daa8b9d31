/*
 * Turns orders for the own character into walks, attacks, pick-ups and skill requests. SendMsg
 * stores an order as a command with its target and skill. OnProcess steps that command once per
 * call: the step functions measure the reach, then either ask for a walk or send the request to
 * the game mode through further messages to the same object. A walk request moves nothing by
 * itself; the character sets out when AMSG_MOVE brings a move record. The steps share the walk
 * target cell, which keeps them from asking twice for the same walk and which SetAction clears for
 * any action but walking. Init copies the character's look, place and states from the client
 * state, which must be filled before construction.
 */
#include "actor/player.h"

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/isoneof.h"
#include "actor/qeneffectbase.h"

#include "3dlib/renderer.h"
#include "3dlib/screenoverlays.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "state/ownstatuslist.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "world/navigationmgr.h"
#include "world/pathfinder.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

// Also the amount by which the timers are set back when they must not hold up the next request, so
// it may not be shorter than the chase, approach and walk intervals.
constexpr std::uint32_t kAttackIntervalMs = 1200;
constexpr std::uint32_t kChaseIntervalMs = 1200;
// Shorter than the chase interval because a kAttack walk heads for the cell the target is going
// to, while a chase follows its position.
constexpr std::uint32_t kApproachIntervalMs = 450;
// A walk request that comes sooner than this after the last one sent is dropped, not kept for
// later.
constexpr std::uint32_t kWalkThrottleMs = 350;
// The client repeats a held walk at this interval; the own character asks at half of it.
constexpr std::uint32_t kWalkRepeatMs = 1000;
constexpr int kMoveEffect = 164;
constexpr int kDeathEffect = 372;
constexpr int kDeathEffectValue = 300;
// A character's walk when the server has not told its speed yet: ms per cell.
constexpr std::int32_t kDefaultMoveSpeed = 150;
constexpr int kStatus856 = 856;
constexpr int kStateOn = 1;
constexpr int kCameraInfoWindow = 289;
constexpr int kSkill125Window = 84;
// The least range of a skill on a ground object, and the skill that keeps its own.
constexpr int kObjectSkillRange = 5;
constexpr int kOwnRangeSkill = 124;
constexpr int kSkill220Window = 101;
constexpr int kGroundSkillWindowMsg = 68;
constexpr int kNoHomunTargetMsg = 3287;

// The skills an option-bit-1 character may still use on a target (and, but the last, on a cell).
constexpr int kHiddenTargetSkills[] = { 137, 212, 529, 530, 592 };
constexpr int kHiddenGroundSkills[] = { 137, 212, 529, 530 };

// Five world units for each cell of range, plus 5.5 of slack. Range 1 reaches 10.5 units, so a
// target two cells away in a straight line, at 10, still counts as in reach.
bool InReach(float distance, int range)
{
    return distance <= float(range) * 5.0f + 5.5f;
}

// How far a skill reaches, in cells: its own range, not the range of a plain attack.
int SkillReach(int skillId, int level)
{
    const IActorHost* host = ActorHost();
    return host ? host->GetSkillAttackRange(skillId, level) : 1;
}

// The value of a status in the own list; 0 when it is not there.
std::int32_t OwnStatusValue(int statusId)
{
    // The first entry with the id decides. An entry that holds 0 looks the same to the caller as a
    // missing one.
    for (const SOwnStatusEntry& entry : g_ownStatusList.Entries()) {
        if (entry.id == std::uint32_t(statusId)) {
            return entry.value;
        }
    }
    return 0;
}

// Gives null without a world, for an unknown id and for an object that is no CGameActor. The steps
// look the target up again at each call instead of keeping a pointer, since it may leave the world
// between two calls.
CGameActor* ActorById(std::int32_t id)
{
    CWorld* world = HostWorld();
    return world ? dynamic_cast<CGameActor*>(world->GetAnyActorByAID(std::uint32_t(id))) : nullptr;
}

// The own character's walk speed as the server last gave it (ms per cell). Its walks and its
// chase test read it at each order, so a speed change within the map holds from the next walk.
std::int32_t OwnMoveSpeed()
{
    // Zero and negative speeds both count as not told yet.
    return g_clientState.m_own.m_param0 > 0 ? g_clientState.m_own.m_param0 : kDefaultMoveSpeed;
}

} // namespace

CPlayer::CPlayer()
{
    Init();
}

void CPlayer::Init()
{
    const std::uint32_t now = plat::Ms32();
    // The place must be set first: the cell lookup below reads m_pos.
    PlaceAtCell(g_clientState.m_posX, g_clientState.m_posY);
    m_cellX = g_clientState.m_posX;
    m_cellY = g_clientState.m_posY;
    m_walkTargetX = -1;
    m_walkTargetY = -1;
    if (const IActorHost* host = ActorHost()) {
        host->WorldToCell(m_pos[0], m_pos[2], m_walkTargetX, m_walkTargetY);
    }
    m_groundX = 0;
    m_groundY = 0;
    // Directions count in steps of 45 degrees, half a turn away from the angle. Direction 2 gives
    // 270, and OnTurnToCell goes back the same way: 270 / 45 + 4 = 10, and 10 & 7 = 2.
    m_dirAngle = float(g_clientState.m_dir * 45 + 180);
    m_gid = g_clientState.m_accountId;
    // A map change makes a new own actor; the guild it belongs to does not change with it.
    m_guildId = g_GuildInfo.m_guildId;
    m_pathStep = -1;
    m_command = kNone;
    m_orderTarget = 0;
    m_pickable = 1;
    // Set back by a full interval so that the first attack and the first walk go out without
    // waiting. The unsigned subtraction also holds when the clock has just started or wraps.
    m_lastAttackTime = m_lastMoveRequestTime = m_lastWalkMessageTime = now - kAttackIntervalMs;
    if (g_Renderer) {
        m_screenX = g_Renderer->Width() / 2;
        m_screenY = g_Renderer->Height() / 2;
    }
    m_deferredMove = 0;
    m_deferredMoveX = m_deferredMoveY = -1;
    SetAction(0, 1);
    m_moveSpeed = OwnMoveSpeed();
    m_effectGate = 1;
    m_sex = g_clientState.GetCharSex();

    const int bodyState = g_clientState.m_own.m_stateValues[0];
    const int healthState = g_clientState.m_own.m_stateValues[1];
    const int option = g_clientState.m_effectState;
    const int savedBody = m_bodyState;
    const int savedOption = m_option;
    const int savedHealth = m_healthState;
    // The new state words stand in the members while the costume, look, robe and status are
    // applied, so whatever reads them there finds the new states and not the defaults of a fresh
    // actor.
    m_bodyState = bodyState;
    m_option = option;
    m_healthState = healthState;
    SetCostume(g_clientState.m_own.m_lookType13, 0);
    SetLookWithOption(g_clientState.GetDisplayJob(), m_sex, g_clientState.m_head, g_clientState.m_own.m_lookType2[0],
        g_clientState.m_own.m_lookType2[1], g_clientState.m_accessoryBottom, g_clientState.m_accessoryTop,
        g_clientState.m_accessoryMid, g_clientState.m_headPalette, g_clientState.m_bodyPalette, option);
    SetRobe(g_clientState.m_robe, 0);
    // Sent as a state message to itself, so a status that outlasted the map change is applied the
    // same way as one that arrives during play.
    if (const std::int32_t value = OwnStatusValue(kStatus856); value != 0) {
        SendMsg(this, AMSG_STATE, kStatus856, kStateOn, value, 0);
    }
    // The old words go back before SetStateWords, which is thus handed the new values while the
    // members still hold the former ones. Without this it could see no difference between them.
    m_bodyState = savedBody;
    m_option = savedOption;
    m_healthState = savedHealth;
    SetStateWords(bodyState, option, healthState, false);

    LaunchEffect164();
    StartStatusEffects();
    m_disguiseEffect = 0;
}

// Keeps the effect's object id instead of a pointer, so a finished effect can't be reached through
// it; 0 means none. SendMsg clears the id when the effect detaches or is stopped.
void CPlayer::LaunchEffect164()
{
    // A running one ends first, so there is never a second icon column.
    SendMsg(this, AMSG_EFFECT_STOP, kMoveEffect, 0, 0, 0);
    CQenEffectBase* moveEffect = LaunchEffect(kMoveEffect);
    m_moveEffect = moveEffect ? moveEffect->ObjectId() : 0;
}

// Without a host the answer is 0, which a caller can't tell from a real answer of 0.
std::intptr_t CPlayer::ToGameMode(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3) const
{
    IActorHost* host = ActorHost();
    return host ? host->SendMsg(message, value1, value2, value3) : 0;
}

// Holds for attacks, pick-ups and skills on ground objects. Skills on a target or a cell make
// their own test, because some of them stay allowed under option bit 1.
bool CPlayer::IsOrderBlocked() const
{
    return m_actionKind == 6 || IsOptionBit1(std::uint32_t(m_option));
}

bool CPlayer::OnProcess()
{
    const std::uint32_t now = plat::Ms32();
    // The order of these steps matters: queued messages come before StepCommand, so an order
    // delivered now is acted on in the same call.
    HoldIfPetrified();
    RepeatStateEffects(now);
    DeliverQueuedMessages(now);
    UpdateOverheadWindows();
    StepHpBar();
    StepHighlightAndTint();
    // AMSG_REMEMBER_REQUEST set the flag and the time. If no AMSG_MOVE has come 500 ms later, the
    // character makes a move record from where it stands and walks on its own. OnMove clears the
    // flag, so one remembered request leads to one such walk at most.
    if (m_repeatWalk && now - m_walkRequestTime >= kWalkRepeatMs / 2) {
        SActorMoveRecord move;
        move.serverTime = std::int32_t(g_clientState.GetConnectionAgeAt(now));
        if (const IActorHost* host = ActorHost()) {
            host->WorldToCellSub(m_pos[0], m_pos[2], move.fromX, move.fromY, move.fromSubX, move.fromSubY);
        }
        move.toX = m_walkTargetX;
        move.toY = m_walkTargetY;
        SendMsg(this, AMSG_MOVE, ToArg(&move), 0, 0, 0);
    }
    StepCommand();
    const bool alive = ProcessState(now);
    PlayFrameSounds();
    PlayPendingFrameSound();
    UpdateDisguiseMark(GetDisguiseJob() > 0);
    // The camera information window follows the camera while it is switched on.
    if (g_WindowMgr && g_clientState.m_showCameraInfo != 0) {
        if (UIWindow* window = g_WindowMgr->GetWindow(kCameraInfoWindow)) {
            window->Invalidate();
        }
    }
    return alive;
}

void CPlayer::SetAction(int kind, int flag)
{
    // Kind 3 is final here: no later call through this method changes the action, and a waiting
    // deferred move is not sent any more.
    if (m_actionKind == 3) {
        return;
    }
    if (kind != 1) {
        // Once the character does anything but walk, the old walk target no longer holds. Left in
        // place, it would make AskWalkTo and the attack step refuse to ask for the same cell
        // again.
        m_walkTargetX = m_walkTargetY = -1;
    }
    // A move that AMSG_MOVE_REQUEST_DEFERRED stored during kind 2, 5 or 6 goes out as soon as the
    // next action is set. The fields are cleared before sending, so a nested SetAction can't send
    // it twice.
    if (m_deferredMove && (m_actionKind == 2 || m_actionKind == 5 || m_actionKind == 6)) {
        m_deferredMove = 0;
        const std::int32_t x = m_deferredMoveX;
        const std::int32_t y = m_deferredMoveY;
        m_deferredMoveX = m_deferredMoveY = -1;
        SendMsg(this, AMSG_MOVE_REQUEST, x, y, 0, 0);
    }
    if (kind == 3) {
        // The game mode hears of the death while m_actionKind still holds the previous action; the
        // base class changes it at the end.
        ToGameMode(GMSG_DIED);
        if (IActorHost* host = ActorHost()) {
            host->LaunchDummyEffect(kDeathEffect, m_pos, 0, kDeathEffectValue);
        }
        // Death ends a turned screen: the sprites are no longer drawn turned, and the next
        // map does not turn it again.
        g_ScreenOverlays.SetDistortionCount(0);
    }
    CPc::SetAction(kind, flag);
}

// Starts the walk that a move record describes. The record is read during the call and no pointer
// to it is kept.
void CPlayer::OnMove(std::intptr_t value)
{
    const auto* record = FromArg<const SActorMoveRecord>(value);
    if (!record) {
        return;
    }
    m_repeatWalk = 0;
    m_moveStartTime = std::uint32_t(record->serverTime);
    // The path starts at the record's cell and time, not at the drawn position, so that the walk
    // keeps step with the server.
    bool found = FindPath(m_moveStartTime, record->fromX, record->fromY, record->fromSubX, record->fromSubY,
        record->toX, record->toY, OwnMoveSpeed());
    // When no path leads from the record's start, for example because the two positions have
    // drifted apart, the search runs again from where the character stands. If that fails too, the
    // current action goes on.
    if (!found) {
        if (const IActorHost* host = ActorHost()) {
            std::int32_t x = 0, y = 0, subX = 0, subY = 0;
            host->WorldToCellSub(m_pos[0], m_pos[2], x, y, subX, subY);
            found = FindPath(m_moveStartTime, x, y, subX, subY, record->toX, record->toY, OwnMoveSpeed());
        }
    }
    if (found) {
        // From here on m_cellX and m_cellY name the end of the walk, not the cell the character is
        // in. Code that needs the present cell converts m_pos instead.
        m_cellX = record->toX;
        m_cellY = record->toY;
        SetAction(1, 1);
        m_pathStep = 0;
    }
    // The route guide follows the player's destination: it redraws while guiding and ends on
    // arrival.
    g_NavigationMgr.OnPlayerDestination(record->toX, record->toY);
}

void CPlayer::OnTurnToCell(std::int32_t cellX, std::int32_t cellY)
{
    // Only these kinds turn on request; in the others the call changes nothing and the game mode
    // is not told.
    if (m_actionKind != 0 && m_actionKind != 4 && m_actionKind != 6) {
        return;
    }
    const IActorHost* host = ActorHost();
    if (!host) {
        return;
    }
    float x = 0;
    float z = 0;
    host->CellToWorld(cellX, cellY, x, z);
    const float angle = GetAngleTo(m_pos[0], m_pos[2], x, z);
    // Rounds to the nearest of eight directions: 30 degrees becomes 52.5 and gives 1, while 350
    // becomes 372.5, wraps to 12.5 and gives 0. The doubled fmod brings negative angles into range
    // too.
    const int d = int(std::floor(std::fmod(std::fmod(angle + 22.5f, 360.0f) + 360.0f, 360.0f) / 45.0f)) & 7;
    const float dAngle = float(d * 45);
    const float diff = std::fmod(std::fmod(m_dirAngle - dAngle, 360.0f) + 360.0f, 360.0f);
    // How many 45-degree steps the body is from the wanted direction, 0 to 7. Values 1 to 3 lie on
    // one side, 5 to 7 on the other; 0 and 4 turn the whole body with the head straight.
    const int e = int(std::floor(diff / 45.0f + 0.5f)) & 7;
    float body = dAngle;
    switch (e) {
    case 1:
        // One step away, the first request turns just the head and leaves the body. A second one
        // for the same direction finds the head turned, straightens it and turns the body.
        m_headTurn = m_headTurn == 1 ? 0 : 1;
        body = m_headTurn == 1 ? m_dirAngle : dAngle;
        break;
    case 2:
    case 3:
        // Further away the body stops one step short and the head covers the rest. With the body
        // at 180 and a wanted 90, the body goes to 135 and the head turns.
        m_headTurn = 1;
        body = dAngle + 45.0f;
        break;
    case 5:
    case 6:
        m_headTurn = 2;
        body = dAngle - 45.0f;
        break;
    case 7:
        m_headTurn = m_headTurn == 2 ? 0 : 2;
        body = m_headTurn == 2 ? m_dirAngle : dAngle;
        break;
    default:
        m_headTurn = 0;
        break;
    }
    // Snaps to a multiple of 45 and wraps below 360: a wanted 0 with the head on the other side
    // gives -45, stored as 315.
    m_dirAngle = std::fmod(std::round(body / 45.0f) * 45.0f + 360.0f, 360.0f);
    m_curMotion = m_headTurn;
    const int direction = (int(m_dirAngle / 45.0f) + 4) & 7;
    ToGameMode(GMSG_TURN, direction, m_headTurn);
}

// Works from the skill, level and cell stored by earlier messages, so those must arrive before
// AMSG_GROUND_SKILL_EXECUTE.
void CPlayer::OnGroundSkillExecute()
{
    // A homunculus skill needs a target the player marked for the homunculus: without one the
    // player is told how to mark one and nothing is asked.
    if (g_clientState.m_hasHomun && CClientState::IsSkillId8000Range(m_skillId)) {
        const IActorHost* host = ActorHost();
        const CWorld* world = host ? host->World() : nullptr;
        if (!world || !world->HasMarkedActors()) {
            if (g_WindowMgr) {
                g_WindowMgr->SendMsg(1, GetMsgString(kNoHomunTargetMsg), 0, 0, 0);
            }
            return;
        }
    }
    // Lives on the stack and is passed by address to the window or the game mode, so a receiver
    // must copy what it needs after the call.
    SGroundSkill request { m_skillId, m_groundX, m_groundY, m_skillLevel };
    // Two skills carry a text: a window of their own asks for it, and its OK hands the skill
    // with the text to the game mode.
    const int windowId = m_skillId == 125 ? kSkill125Window : m_skillId == 220 ? kSkill220Window : 0;
    if (windowId != 0) {
        if (UIWindow* window = g_WindowMgr ? g_WindowMgr->MakeWindow(windowId) : nullptr) {
            window->SendMsg(nullptr, kGroundSkillWindowMsg, ToArg(&request), 0, 0, 0);
        }
        // Returns even when no window could be made: these two skills are not requested without
        // their text.
        return;
    }
    std::intptr_t pathLength = 0;
    if (m_skillId == 264 || m_skillId == 2564) {
        // The search must start at the present cell, because m_cellX holds the walk's end while
        // the character moves. The length stays 0 when no path is found and for all other skills.
        std::int32_t ownX = m_cellX;
        std::int32_t ownY = m_cellY;
        if (const IActorHost* host = ActorHost()) {
            host->WorldToCell(m_pos[0], m_pos[2], ownX, ownY);
        }
        CPathInfo path;
        if (g_PathFinder.FindPath(0, ownX, ownY, 8, 8, m_groundX, m_groundY, m_moveSpeed, path, 0)) {
            pathLength = std::intptr_t(path.Cells().size());
        }
    }
    ToGameMode(GMSG_GROUND_SKILL_REQUEST, ToArg(&request), pathLength);
}

// Cases that return are handled here completely; those that break go on to CPc. Many cases send
// further messages to this same object, so members may change during such a call.
std::intptr_t CPlayer::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    const std::uint32_t now = plat::Ms32();
    switch (message) {
    case AMSG_MOVE:
        OnMove(value1);
        return 0;
    case AMSG_STAND:
        SetAction(0, 1);
        return 0;
    case AMSG_REMEMBER_REQUEST:
        m_repeatWalk = 1;
        m_walkRequestTime = now;
        m_walkTargetX = std::int32_t(value1);
        m_walkTargetY = std::int32_t(value2);
        return 0;
    case AMSG_ATTACK_TARGET:
        // A blocked order or an unknown target leaves the previous command running.
        if (const CGameActor* target = IsOrderBlocked() ? nullptr : ActorById(std::int32_t(value1))) {
            m_orderTarget = std::int32_t(value1);
            m_attackSent = 0;
            m_attackMode = std::int32_t(value2);
            m_attackCount = 0;
            // Speeds are ms per cell, so a larger number is slower. With an own speed of 150 the
            // limit is 200: a target at 250 is chased by its position, one at 200 or less is
            // approached at the cell it is heading for.
            const auto slow = std::uint32_t(4 * OwnMoveSpeed() / 3);
            m_command = std::uint32_t(target->m_moveSpeed) > slow ? kChase : kAttack;
        }
        return 0;
    case AMSG_STOP_ATTACK:
        // Ends whichever command is running, skills and pick-ups included. The target, skill and
        // attack mode keep their values, and AttackInReach relies on that.
        m_attackSent = 0;
        m_command = kNone;
        ToGameMode(GMSG_STOP_ATTACK);
        return 0;
    case AMSG_ATTACK_CONTINUE:
        // Mode 2 marks the coming attack as the last. If one attack has already gone out, the
        // order ends at once. A skill on an actor keeps its command, and only the game mode is
        // told.
        if (m_command == kAttack || m_command == kChase || m_command == kSkillOnObject) {
            if (m_attackMode) {
                m_attackMode = 2;
            }
            if (m_attackCount != 0) {
                SendMsg(this, AMSG_STOP_ATTACK, 0, 0, 0, 0);
                ToGameMode(GMSG_ATTACK_ENDED);
            }
        } else if (m_command == kSkillOnActor) {
            ToGameMode(GMSG_STOP_ATTACK);
        }
        return 0;
    case AMSG_TURN_TO_CELL:
        OnTurnToCell(std::int32_t(value1), std::int32_t(value2));
        return 0;
    case AMSG_MOVE_REQUEST_DEFERRED:
        // The running command must end first, or its next step would ask for a walk of its own. A
        // later deferred move replaces an earlier one.
        SendMsg(this, AMSG_STOP_ATTACK, 0, 0, 0, 0);
        if (m_actionKind == 2 || m_actionKind == 5 || m_actionKind == 6) {
            m_deferredMove = 1;
            m_deferredMoveX = std::int32_t(value1);
            m_deferredMoveY = std::int32_t(value2);
        } else {
            m_deferredMove = 0;
            m_deferredMoveX = m_deferredMoveY = -1;
            SendMsg(this, AMSG_MOVE_REQUEST, value1, value2, 0, 0);
        }
        return 0;
    case AMSG_PICKUP_TARGET:
        if (!IsOrderBlocked()) {
            m_command = kPickUp;
            m_orderTarget = std::int32_t(value1);
        }
        return 0;
    case AMSG_ATTACK_ONCE:
        ToGameMode(GMSG_ACTION_REQUEST, 0, m_orderTarget);
        return 0;
    case AMSG_SIT_STAND:
    case AMSG_SIT_STAND2:
        if (!IsOptionBit1(std::uint32_t(m_option))) {
            // Nothing changes here yet: the character asks for 2 when standing and 3 when in kind
            // 6, and other kinds ask for nothing.
            if (m_actionKind == 0) {
                ToGameMode(GMSG_ACTION_REQUEST, 2, 0);
            } else if (m_actionKind == 6) {
                ToGameMode(GMSG_ACTION_REQUEST, 3, 0);
            }
        }
        return 0;
    case AMSG_ATTACK_REPEAT: {
        const CGameActor* target = ActorById(m_orderTarget);
        // Only a target that is found and has type 7 holds the request back; with a missing target
        // it still goes out.
        if (!target || target->m_objectType != 7) {
            ToGameMode(GMSG_ACTION_REQUEST, 7, m_orderTarget);
        }
        return 0;
    }
    case AMSG_SKILL_ON_TARGET:
        // The level is not part of this message: the one from the last AMSG_SET_SKILL_LEVEL, or
        // from a skill record, applies.
        if (m_actionKind != 6
            && (!IsOptionBit1(std::uint32_t(m_option))
                || std::ranges::find(kHiddenTargetSkills, int(value2)) != std::end(kHiddenTargetSkills))) {
            m_command = kSkillOnActor;
            m_orderTarget = std::int32_t(value1);
            m_skillId = std::int32_t(value2);
        }
        return 0;
    case AMSG_OWN_42:
        ToGameMode(GMSG_SKILL_REQUEST, m_skillId, m_orderTarget, m_skillLevel);
        return 0;
    case AMSG_OWN_60:
        if (!IsOrderBlocked()) {
            // Switches a running kAttack to kChase; any other command becomes kAttack. Clearing
            // the walk target and setting the timer back lets the next step ask for a walk at
            // once.
            m_command = m_command == kAttack ? kChase : kAttack;
            m_orderTarget = std::int32_t(value1);
            m_lastMoveRequestTime = now - kAttackIntervalMs;
            m_attackSent = 0;
            m_attackCount = 0;
            m_walkTargetX = m_walkTargetY = -1;
        }
        return 0;
    case AMSG_SKILL_ON_GROUND:
        if (m_actionKind != 6
            && (!IsOptionBit1(std::uint32_t(m_option))
                || std::ranges::find(kHiddenGroundSkills, int(value1)) != std::end(kHiddenGroundSkills))) {
            m_command = kSkillOnCell;
            m_skillId = std::int32_t(value1);
            m_groundX = std::int32_t(value2);
            m_groundY = std::int32_t(value3);
            m_orderTarget = 0;
        }
        return 0;
    case AMSG_GROUND_SKILL_EXECUTE:
        OnGroundSkillExecute();
        return 0;
    case AMSG_SET_SKILL_LEVEL:
        m_skillLevel = std::int32_t(value1);
        return 0;
    case AMSG_MOVE_REQUEST:
        if (IActorHost* host = ActorHost()) {
            // The pending click is dropped even when the throttle below swallows the request.
            host->ClearPendingClick();
        }
        if (now - m_lastWalkMessageTime >= kWalkThrottleMs) {
            m_lastWalkMessageTime = now;
            ToGameMode(GMSG_WALK_REQUEST, value1, value2);
        }
        return 0;
    case AMSG_SKILL_ON_TARGET_REC:
        // Unlike the other skill orders this one brings its level along. The attack fields are
        // reset as well, because with skill 0 StepSkillOnObject attacks through AttackInReach.
        if (const auto* record = FromArg<const SSkillRecord>(value2); record && !IsOrderBlocked()) {
            m_command = kSkillOnObject;
            m_skillId = record->skillId;
            m_skillLevel = record->level;
            m_orderTarget = std::int32_t(value1);
            m_attackMode = std::int32_t(value3);
            m_attackSent = 0;
            m_attackCount = 0;
        }
        return 0;
    case AMSG_OWN_149:
        m_path = CPathInfo {};
        return 0;
    case AMSG_EFFECT_DETACH:
        // Compared by id, so the end of another effect leaves the remembered one alone. The base
        // class still handles the message in both cases.
        if (sender && sender->ObjectId() == m_moveEffect) {
            m_moveEffect = 0;
        }
        break;
    case AMSG_EFFECT_STOP:
        if (value1 == kMoveEffect) {
            // The base class must act first; only then does the effect list tell whether the
            // effect is really gone.
            const std::intptr_t result = CPc::SendMsg(sender, message, value1, value2, value3, value4);
            // A stopped effect is detached first and never reports its end: forget it here.
            if (!IsInEffectList(m_moveEffect)) {
                m_moveEffect = 0;
            }
            return result;
        }
        break;
    default:
        break;
    }
    return CPc::SendMsg(sender, message, value1, value2, value3, value4);
}

// May be called at each step: a cell already asked for is not asked for again until SetAction or a
// new order clears the walk target.
void CPlayer::AskWalkTo(std::int32_t cellX, std::int32_t cellY)
{
    if (cellX == m_walkTargetX && cellY == m_walkTargetY) {
        return;
    }
    m_walkTargetX = cellX;
    m_walkTargetY = cellY;
    SendMsg(this, AMSG_MOVE_REQUEST, cellX, cellY, 0, 0);
}

// Kinds 0, 1 and 4 allow attacks for every job. The listed jobs add 7 and 8, and the later range
// adds 16 and up as well: job 4054 may attack in kind 17, job 16 may not.
bool CPlayer::MayAttack() const
{
    const int kind = m_actionKind;
    if (kind == 0 || kind == 1 || kind == 4) {
        return true;
    }
    const int d = GetDisplayJob();
    if (IsOneOf(d, { 16, 4017, 4039 })) {
        return kind == 7 || kind == 8;
    }
    if ((d >= 4046 && d <= 4265) || d == 24 || d == 25) {
        return kind == 7 || kind == 8 || kind >= 16;
    }
    return false;
}

void CPlayer::StepCommand()
{
    switch (m_command) {
    case kAttack:
    case kChase:
        StepAttack();
        break;
    case kPickUp:
        StepPickUp();
        break;
    case kSkillOnActor:
        StepSkillOnActor();
        break;
    case kSkillOnObject:
        StepSkillOnObject();
        break;
    case kSkillOnCell:
        StepSkillOnCell();
        break;
    default:
        break;
    }
}

void CPlayer::AttackInReach()
{
    // The last attack ends the command before it goes out. The stop also clears m_attackSent, so
    // the request below is not held back by an earlier one.
    if (m_attackMode == 2) {
        SendMsg(this, AMSG_STOP_ATTACK, 0, 0, 0, 0);
    }
    const std::uint32_t now = plat::Ms32();
    // m_attackSent stays set until a stop or a new order, so one order sends one repeating request
    // rather than one at each step.
    if (!m_attackSent && now - m_lastAttackTime >= kAttackIntervalMs) {
        ++m_attackCount;
        m_lastAttackTime = now;
        m_attackSent = 1;
        // m_attackMode still reads 2 here, since the stop above leaves it alone.
        SendMsg(this, m_attackMode == 2 ? AMSG_ATTACK_ONCE : AMSG_ATTACK_REPEAT, 0, 0, 0, 0);
    }
}

bool CPlayer::IsAtWalkTarget() const
{
    // The action must be tested too: OnMove writes the destination into m_cellX when the walk
    // begins, so the cells alone would count a character just setting out as arrived.
    return m_cellX == m_walkTargetX && m_cellY == m_walkTargetY && m_actionKind != 1;
}

void CPlayer::StepAttack()
{
    CGameActor* target = ActorById(m_orderTarget);
    const IActorHost* host = ActorHost();
    // The command is kept in all these cases and tried again at the next step.
    if (!target || !host || target->m_actionKind == 3 || !MayAttack()) {
        return;
    }
    const auto targetPos = target->Position();
    const float distance = ReachDistance(*target, GetDistance(targetPos[0], targetPos[2]));
    const std::int32_t range = g_clientState.m_own.m_attackRange;
    if (InReach(distance, range) || IsAtWalkTarget()) {
        AttackInReach();
        return;
    }
    float pointX = targetPos[0];
    float pointZ = targetPos[2];
    // The point decides from which side ApproachCell comes. A chase uses the target's position, a
    // plain attack the cell it is heading for.
    if (m_command != kChase) {
        host->CellToWorld(target->m_cellX, target->m_cellY, pointX, pointZ);
    }
    // A free cell at the attack's reach, on the side of the target the character comes from.
    std::int32_t cellX = target->m_cellX;
    std::int32_t cellY = target->m_cellY;
    ApproachCell(*target, pointX, pointZ, cellX, cellY);
    float fromX = 0;
    float fromZ = 0;
    host->CellToWorld(cellX, cellY, fromX, fromZ);
    host->FindFreeCellAtDistance(m_pos[0], m_pos[2], fromX, fromZ, range, cellX, cellY);
    const std::uint32_t now = plat::Ms32();
    const std::uint32_t interval = m_command == kChase ? kChaseIntervalMs : kApproachIntervalMs;
    // No new walk for a cell already asked for, during action kind 2, after the attack has gone
    // out, or before the interval has passed. Without these tests a moving target would cause a
    // request at nearly each step.
    if ((cellX == m_walkTargetX && cellY == m_walkTargetY) || m_actionKind == 2 || m_attackSent
        || now - m_lastMoveRequestTime < interval) {
        return;
    }
    m_walkTargetX = cellX;
    m_walkTargetY = cellY;
    m_lastMoveRequestTime = now;
    SendMsg(this, AMSG_MOVE_REQUEST, cellX, cellY, 0, 0);
}

void CPlayer::StepPickUp()
{
    CWorld* world = HostWorld();
    const auto itemId = static_cast<std::uint32_t>(m_orderTarget);
    auto* item = world ? dynamic_cast<CRenderObject*>(world->GetItemByAID(itemId)) : nullptr;
    IActorHost* host = ActorHost();
    // While walking or in another kind up to 15 the step just waits, so the distance is judged
    // after the character has come to rest.
    if (!item || !host || (m_actionKind >= 1 && m_actionKind <= 15)) {
        return;
    }
    std::int32_t itemX = 0, itemY = 0, ownX = 0, ownY = 0;
    host->WorldToCell(item->m_pos[0], item->m_pos[2], itemX, itemY);
    host->WorldToCell(m_pos[0], m_pos[2], ownX, ownY);
    // The eight cells around the item count as near enough, diagonals included.
    if (std::abs(itemX - ownX) > 1 || std::abs(itemY - ownY) > 1) {
        // The free cell beside the item on the character's side.
        std::int32_t besideX = itemX;
        std::int32_t besideY = itemY;
        host->StepTowardFreeCell(ownX, ownY, besideX, besideY);
        AskWalkTo(besideX, besideY);
        return;
    }
    SendMsg(this, AMSG_TURN_TO_CELL, itemX, itemY, 0, 0);
    // The command stays after the request, so this step runs again. Listing the id keeps it from
    // asking for the same item twice.
    if (!host->IsInActorList(itemId)) {
        host->AddReportedId(itemId);
        ToGameMode(GMSG_PICKUP_REQUEST, m_orderTarget);
    }
}

void CPlayer::StepSkillOnActor()
{
    // A skill on oneself skips the lookup; the distance is then 0 and the request goes out in this
    // step.
    CGameActor* target = m_orderTarget == m_gid ? this : ActorById(m_orderTarget);
    const IActorHost* host = ActorHost();
    if (!target || !host || !MayCast()) {
        return;
    }
    // A free cell at the skill's reach from where the target is going, on the side the
    // character comes from, is the walk target; the walk asked for ends one target size
    // nearer the character.
    const int range = SkillReach(m_skillId, m_skillLevel);
    float fromX = 0;
    float fromZ = 0;
    host->CellToWorld(target->m_cellX, target->m_cellY, fromX, fromZ);
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    host->FindFreeCellAtDistance(m_pos[0], m_pos[2], fromX, fromZ, range, cellX, cellY);
    const float distance = ReachDistance(*target, target->GetDistance3(m_pos[0], m_pos[1], m_pos[2]));
    if (InReach(distance, range) || IsAtWalkTarget()) {
        // The request reads the stored skill and target, then the stop ends the command so that
        // the skill is not sent again at the next step.
        SendMsg(this, AMSG_OWN_42, 0, 0, 0, 0);
        SendMsg(this, AMSG_STOP_ATTACK, 0, 0, 0, 0);
        return;
    }
    if ((cellX == m_walkTargetX && cellY == m_walkTargetY) || m_actionKind == 2) {
        return;
    }
    // Stored before ApproachCell shifts the cell, because the test above compares with the
    // unshifted one. Storing the shifted cell would make that test fail and the walk be asked for
    // again.
    m_walkTargetX = cellX;
    m_walkTargetY = cellY;
    const auto targetPos = target->Position();
    ApproachCell(*target, targetPos[0], targetPos[2], cellX, cellY);
    SendMsg(this, AMSG_MOVE_REQUEST, cellX, cellY, 0, 0);
}

void CPlayer::StepSkillOnObject()
{
    CWorld* world = HostWorld();
    const auto* object
        = world ? dynamic_cast<const CGameActor*>(world->GetSkillByAID(std::uint32_t(m_orderTarget))) : nullptr;
    IActorHost* host = ActorHost();
    if (!object || !host || !MayCast()) {
        return;
    }
    int range = SkillReach(m_skillId, m_skillLevel);
    // Without an aimed skill a ground object is reached from five cells at least, or from the
    // attack's reach when that is longer.
    if (host->SendMsg(GMSG_GET_SKILL_TARGET_KIND, 0, 0, 0) == 0 && range < kObjectSkillRange
        && m_skillId != kOwnRangeSkill) {
        // With a skill range of 1 and an attack range of 2 this gives 5; with an attack range of 9
        // it gives 9.
        range = std::max(g_clientState.m_own.m_attackRange, kObjectSkillRange);
    }
    const auto at = object->Position();
    std::int32_t objectX = 0;
    std::int32_t objectY = 0;
    // Distance and walk are both measured from the object's cell, not from its exact position.
    host->WorldToCell(at[0], at[2], objectX, objectY);
    float x = 0;
    float z = 0;
    host->CellToWorld(objectX, objectY, x, z);
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    host->FindFreeCellAtDistance(m_pos[0], m_pos[2], x, z, range, cellX, cellY);
    const int job = object->GetDisplayJob();
    if (InReach(GetDistance(x, z), range) || IsAtWalkTarget()) {
        // The ground objects a click attacks.
        if (m_skillId == 0 && IsOneOf(job, { 141, 143, 152, 218, 222, 230 })) {
            // The command is not ended here, so a later AMSG_ATTACK_CONTINUE still finds it.
            AttackInReach();
            return;
        }
        SendMsg(this, AMSG_OWN_42, 0, 0, 0, 0);
        SendMsg(this, AMSG_STOP_ATTACK, 0, 0, 0, 0);
        return;
    }
    // The ground objects walked to while attacking.
    if (m_actionKind != 2 || IsOneOf(job, { 141, 143, 152 })) {
        AskWalkTo(cellX, cellY);
    }
}

void CPlayer::StepSkillOnCell()
{
    const IActorHost* host = ActorHost();
    if (!host || !MayCast()) {
        return;
    }
    float x = 0;
    float z = 0;
    host->CellToWorld(m_groundX, m_groundY, x, z);
    const int range = SkillReach(m_skillId, m_skillLevel);
    if (InReach(GetDistance(x, z), range) || IsAtWalkTarget()) {
        // Must come before the stop, and the command ends whether a request went out, a window
        // opened or nothing was asked.
        SendMsg(this, AMSG_GROUND_SKILL_EXECUTE, 0, 0, 0, 0);
        SendMsg(this, AMSG_STOP_ATTACK, 0, 0, 0, 0);
        return;
    }
    // The aimed cell itself may be one no one can stand on: the walk ends at a free cell in
    // the skill's reach of it.
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    host->FindFreeCellAtDistance(m_pos[0], m_pos[2], x, z, range, cellX, cellY);
    if (m_actionKind != 2) {
        AskWalkTo(cellX, cellY);
    }
}

// Shifts the given cell by the target's size towards the character, by r on both axes for a
// diagonal; a target of radius 0 leaves it as it is. With the character 10 units east and 10 north
// the angle is 45, so both coordinates grow by r.
void CPlayer::ApproachCell(
    const CGameActor& target, float targetX, float targetZ, std::int32_t& cellX, std::int32_t& cellY) const
{
    const int r = target.m_objectType == 1 ? 5 : target.GetLocationRadius();
    if (r == 0) {
        return;
    }
    // East is +x and north +z (the cell grid's +y).
    float a = std::atan2(m_pos[2] - targetZ, m_pos[0] - targetX) * 180.0f / 3.141592f;
    // atan2 gives negative angles for the south side: -90 becomes 270, which lowers cellY. An
    // angle that is not finite counts as east.
    a = std::isfinite(a) ? std::fmod(a + 360.0f, 360.0f) : 0.0f;
    if (a < 25.0f || a >= 340.0f) {
        cellX += r;
    } else if (a < 70.0f) {
        cellX += r;
        cellY += r;
    } else if (a < 115.0f) {
        cellY += r;
    } else if (a < 160.0f) {
        cellX -= r;
        cellY += r;
    } else if (a < 205.0f) {
        cellX -= r;
    } else if (a < 250.0f) {
        cellX -= r;
        cellY -= r;
    } else if (a < 295.0f) {
        cellY -= r;
    } else {
        cellX += r;
        cellY -= r;
    }
}

// Takes the target's size off the distance so that InReach measures to its edge, never below 0.
// Radius 2 takes off (2 + 1) * 4 = 12: a distance of 20 becomes 8, within the 10.5 of range 1.
float CPlayer::ReachDistance(const CGameActor& target, float distance)
{
    if (target.m_objectType == 1) {
        return std::max(0.0f, distance - 20.0f);
    }
    const int radius = target.GetLocationRadius();
    if (radius > 0) {
        return std::max(0.0f, distance - float(radius + 1) * 4.0f);
    }
    return std::max(0.0f, distance);
}
