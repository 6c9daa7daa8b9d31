/*
 * Gives actors access to the game mode without their knowing its class. Many methods only pass
 * their arguments on to m_mode; the rest adapt them, by guarding against a missing world, casting
 * objects or protecting output arguments. Message sprites, signs and emotions choose their effect
 * kind, files and action and then share LaunchMsgEffect, which makes the effect, hands it to the
 * world and starts it.
 */
#include "mode/game/gamemodeactorhost.h"

#include "3dlib/actres.h"
#include "3dlib/sprres.h"
#include "actor/actorclassfactory.h"
#include "actor/actorfollower.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/dummyeffectlauncher.h"
#include "actor/gameactor.h"
#include "actor/questmark.h"
#include "actor/renderobject.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "mode/game/gamemode.h"
#include "mode/game/msgspritetable.h"
#include "resource/floattoint.h"
#include "state/clientstate.h"
#include "world/3dground.h"
#include "world/world.h"

#include <memory>

// The result can be null, so the methods here that use the world test it first.
CWorld* CGameModeActorHost::World() const
{
    return m_mode.World();
}

CView* CGameModeActorHost::View() const
{
    return m_mode.View();
}

int CGameModeActorHost::StepsThisFrame() const
{
    // A static of the game mode class, so the value is not tied to the mode this host belongs to.
    return CGameMode::s_stepsThisFrame;
}

std::uint64_t CGameModeActorHost::LaunchDummyEffect(
    const std::array<float, 3>& position, int effectId, int frames, std::int64_t value)
{
    CWorld* world = m_mode.World();
    // The leading :: selects the free function; without it the name would find this class's own
    // overloads.
    return world ? ::LaunchDummyEffect(*world, position, effectId, frames, value) : 0;
}

void CGameModeActorHost::LaunchDummyEffect(int effectId, const std::array<float, 3>& pos, float angle, int value)
{
    // The arguments change places: an angle of 90.7 with a value of 333 becomes 333 frames and a
    // value of 90. An angle that has no 32-bit integer form counts as 0.
    LaunchDummyEffect(pos, effectId, value, TruncToInt32(angle).value_or(0));
}

std::intptr_t CGameModeActorHost::SendMsg(
    int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3)
{
    return m_mode.SendMsg(message, value1, value2, value3, 0);
}

void CGameModeActorHost::WorldToCell(float x, float z, std::int32_t& cellX, std::int32_t& cellY) const
{
    m_mode.WorldToCell(x, z, cellX, cellY);
}

bool CGameModeActorHost::GroundLight(std::int32_t cellX, std::int32_t cellY, std::array<float, 3>& rgb) const
{
    const CWorld* world = m_mode.World();
    const C3dGround* ground = world ? world->Ground() : nullptr;
    // On this early exit rgb is not written, so a caller must look at the result before using the
    // colour.
    if (!ground || !ground->HasColorGrid()) {
        return false;
    }
    return ground->GetSubCellColor(cellX, cellY, rgb[0], rgb[1], rgb[2]) != 0;
}

bool CGameModeActorHost::PickOption() const
{
    return m_mode.pickOption != 0;
}

bool CGameModeActorHost::ShiftAtPick() const
{
    return CGameMode::s_shiftAtPick;
}

void CGameModeActorHost::RemoveEmblemWnd(std::uint32_t windowSerial)
{
    m_mode.RemoveEmblemWnd(windowSerial);
}

void CGameModeActorHost::MakeCorpse(const SCorpseRequest& request)
{
    // A request may lack either resource; its name is then passed as an empty string.
    const std::string actName = request.action ? std::string(request.action->GetName()) : std::string();
    const std::string sprName = request.sprite ? std::string(request.sprite->GetName()) : std::string();
    auto* corpse = dynamic_cast<CRenderObject*>(m_mode.MakeCorpse(
        request.pos, actName, sprName, request.baseAction, request.motion, request.dirAngle));
    // The cast gives null both when no corpse was made and when it is not a render object. A job
    // of 0 or below leaves the corpse's own value in place.
    if (corpse && request.spriteJob > 0) {
        corpse->m_spriteJob = request.spriteJob;
    }
}

void CGameModeActorHost::MakeGrannyCorpse(
    const std::array<float, 3>& position, float yaw, const std::string& modelName)
{
    m_mode.MakeGrannyCorpse(position, yaw, modelName);
}

void CGameModeActorHost::LaunchArrow(const std::array<float, 3>& from, std::uint32_t targetGid, float delay, int job)
{
    m_mode.LaunchArrow(from, targetGid, delay, job);
}

void CGameModeActorHost::LaunchMandragoraAttack(std::uint32_t targetGid, int job)
{
    m_mode.LaunchMandragoraAttack(targetGid, job, 0);
}

void CGameModeActorHost::CellToWorld(std::int32_t cellX, std::int32_t cellY, float& x, float& z) const
{
    m_mode.CellToWorld(cellX, cellY, x, z);
}

void CGameModeActorHost::CellToWorldSub(
    std::int32_t cellX, std::int32_t cellY, std::int32_t subX, std::int32_t subY, float& x, float& z) const
{
    m_mode.CellToWorldSub(cellX, cellY, subX, subY, x, z);
}

void CGameModeActorHost::WorldToCellSub(
    float x, float z, std::int32_t& cellX, std::int32_t& cellY, std::int32_t& subX, std::int32_t& subY) const
{
    m_mode.WorldToCellSub(x, z, cellX, cellY, subX, subY);
}

void CGameModeActorHost::ClearInputTimers()
{
    m_mode.SetInputTimers(0, 0);
}

std::string CGameModeActorHost::GetActorName(std::uint32_t id)
{
    return m_mode.GetActorName(id);
}

std::uint32_t CGameModeActorHost::MakeEmblemWnd(CGameObject* actor, int guildId, int)
{
    // For an object that is not a game actor the cast passes null on to the game mode.
    return m_mode.MakeEmblemWnd(dynamic_cast<CGameActor*>(actor), guildId);
}

bool CGameModeActorHost::HasPositionPing(std::uint32_t id) const
{
    return m_mode.HasPositionPing(id);
}

void CGameModeActorHost::ClearItemUsePending()
{
    m_mode.itemUsePending = 0;
}

void CGameModeActorHost::ClearCompanionMoves()
{
    for (CGameMode::SCompanionMove& move : m_mode.companionMoves) {
        // Only the flag is reset; the entries stay in the list with their other values.
        move.pending = false;
    }
}

bool CGameModeActorHost::IsInActorList(std::uint32_t id) const
{
    return m_mode.IsInActorList(id);
}

void CGameModeActorHost::AddReportedId(std::uint32_t id)
{
    m_mode.AddReportedId(id);
}

bool CGameModeActorHost::FindQuestMark(std::uint32_t id, SQuestMark& mark) const
{
    // The mark is written only when one is found, so the caller's record keeps its content on
    // false.
    const auto found = m_mode.QuestMarks().find(id);
    if (found == m_mode.QuestMarks().end()) {
        return false;
    }
    mark = found->second;
    return true;
}

int CGameModeActorHost::GetSkillAttackRange(int skillId, int level) const
{
    return m_mode.GetSkillAttackRange(skillId, level);
}

bool CGameModeActorHost::CanWalkTo(std::int32_t cellX, std::int32_t cellY) const
{
    return m_mode.CanWalkTo(cellX, cellY);
}

bool CGameModeActorHost::FindReachableCellToward(
    std::int32_t cellX, std::int32_t cellY, std::int32_t& outX, std::int32_t& outY) const
{
    // The game mode's search changes the cell it is given. Working on copies keeps outX and outY
    // untouched when it fails, and lets a caller pass the same variables for input and output.
    std::int32_t x = cellX;
    std::int32_t y = cellY;
    if (!m_mode.FindReachableCellToward(x, y)) {
        return false;
    }
    outX = x;
    outY = y;
    return true;
}

void CGameModeActorHost::StepTowardFreeCell(
    std::int32_t targetX, std::int32_t targetY, std::int32_t& cellX, std::int32_t& cellY) const
{
    m_mode.StepTowardFreeCell(targetX, targetY, cellX, cellY);
}

void CGameModeActorHost::FindFreeCellAtDistance(float targetX, float targetZ, float originX, float originZ,
    int distance, std::int32_t& cellX, std::int32_t& cellY) const
{
    m_mode.FindFreeCellAtDistance(targetX, targetZ, originX, originZ, distance, cellX, cellY);
}

// The template can be defined in the source file because it is private and its callers are the
// launch methods below.
template <class SetUp>
CGameObject* CGameModeActorHost::LaunchMsgEffect(const std::array<float, 3>& position, std::int32_t ownerGid,
    int effectKind, const char* sprite, const char* action, int actionIndex, SetUp setUp)
{
    CWorld* world = m_mode.World();
    const SActorClassFactory& factory = ActorClassFactory();
    // Checked before anything is made, so an effect never exists without a world to own it.
    if (!world || !factory.newMsgEffect) {
        return nullptr;
    }
    std::unique_ptr<CRenderObject> made = factory.newMsgEffect();
    if (!made) {
        return nullptr;
    }
    // Ownership passes to the world here; the pointer used below and returned is only borrowed.
    CGameObject* effect = world->AddObject(std::move(made));
    effect->SendMsg(nullptr, AMSG_EFFECT_OWNER, ownerGid, effectKind, 0, 0);
    // An effect that does not offer this interface skips its set-up but is still started.
    if (auto* follower = dynamic_cast<IActorFollower*>(effect)) {
        setUp(*follower);
    }
    // The start message carries the addresses of this copy and of the file pair, both local to
    // this call. The receiver has to read them while it handles the message and must not keep the
    // pointers.
    std::array<float, 3> at = position;
    SSpriteFilePair files { sprite, action };
    effect->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(at.data()), ToArg(&files), actionIndex, 0);
    return effect;
}

CGameObject* CGameModeActorHost::LaunchMessageSprite(
    int kind, const std::array<float, 3>& position, std::int32_t ownerGid, std::uint8_t showValue)
{
    const SMsgSpriteRow row = MsgSpriteRow(kind);
    // The value reaches the effect through the set-up step, so it is in place before the start
    // message arrives.
    return LaunchMsgEffect(position, ownerGid, row.effectKind, row.sprite, row.action, row.actionIndex,
        [showValue](IActorFollower& effect) { effect.SetSpriteValue(showValue); });
}

CGameObject* CGameModeActorHost::LaunchMsgSign(
    const std::array<float, 3>& position, std::intptr_t extra, std::int32_t ownerGid)
{
    return LaunchMsgEffect(position, ownerGid, 13, "이팩트\\msg.spr", "이팩트\\msg.act", 0,
        [extra](IActorFollower& effect) { effect.SetSignExtra(extra); });
}

CGameObject* CGameModeActorHost::LaunchEmotion(const std::array<float, 3>& position, int emotion, std::int32_t ownerGid)
{
    int action = 0;
    CLuaBridge* lua = MainLuaBridge();
    // The script call takes one integer and returns one. A missing bridge, a failed call and an
    // answer of -1 all end in action 0; the reset also discards the -1 already stored in the
    // variable.
    if (!lua || !lua->Call("GetEmotionAction", "d>d", emotion, &action) || action == -1) {
        action = 0;
    }
    // An emotion has nothing to set in advance, so its set-up is empty.
    return LaunchMsgEffect(position, ownerGid, 1, "이팩트\\emotion.spr", "이팩트\\emotion.act", action,
        [](IActorFollower&) { });
}
