/*
 * Applies the packets that move, turn and animate actors, and those that report their state, hp,
 * map marks, side, name and progress bars. A table row decodes the fields and calls a CGameMode
 * handler, which usually finds the actor and sends it a message, with a record on the stack where
 * there are many values. What concerns the own character is also, or instead, written to
 * g_clientState, after a comparison with the account id. Windows are reached through m_host, and
 * map marks through the mode's own SendMsg. An actor that is not found is skipped, but clock,
 * window and mark updates may still happen.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "mode/packets/wireencodings.h"
#include "resource/3dattr.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// A walk as the move packets carry it: the start tick, then the packed cells at `cellsAt`.
SMoveData ReadMove(const CPacketView& packet, std::size_t tickAt, std::size_t cellsAt)
{
    // The two offsets are passed separately because the packets differ in order: 0x0086 has its
    // cells at 6 and the tick at 12, 0x0087 has the tick at 2 and the cells at 6.
    SMoveData move;
    move.startTick = packet.I32(tickAt);
    DecodeMoveData(packet.Array<6>(cellsAt), move.srcX, move.srcY, move.dstX, move.dstY, move.subCellX, move.subCellY);
    return move;
}

// A marker in the damage field, not an amount: an action that carries it is dropped whole.
constexpr std::int16_t kNoDamage = -30000;
constexpr std::int32_t kCompactAttackMotion = 432;
constexpr std::int32_t kCompactAttackedMotion = 288;
constexpr int kEquipRedrawMsg = 60;
constexpr int kPartyWnd = 34;
constexpr int kPartyHpMsg = 6;
constexpr int kPartyMarkMsg = 63; // game mode: id, x, y
constexpr int kGuildMarkMsg = 170; // game mode: id, x, y
constexpr int kGuildMarkGoneMsg = 171; // game mode: id

// Where two packets share a handler, the row evens out the differences. 0x0106 has 16-bit hp
// values and 0x080E 32-bit ones, and the last argument selects the rule for own ids.
const SGamePacketRow kActorMoveRows[] = {
    { 0x0086, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorMove(p.U32(2), ReadMove(p, 12, 6)); } },
    { 0x0087, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPlayerMove(ReadMove(p, 2, 6)); } },
    { 0x008B,
        [](CGameMode& mode, const CPacketView& p) {
            mode.OnRecvActorActionCompact(
                p.U32(2), p.U32(6), p.U32(10), p.I16(14), p.I16(16), p.I16(18), p.I16(20), p.U8(22));
        } },
    { 0x009C, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorDirection(p.U32(2), p.I16(6), p.U8(8)); } },
    { 0x00C0, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorEmotion(p.U32(2), p.U8(6)); } },
    { 0x0119,
        [](CGameMode& mode, const CPacketView& p) {
            mode.OnRecvActorState(p.U32(2), p.I16(6), p.I16(8), p.I16(10), p.U8(12));
        } },
    { 0x01FF, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorSetCell(p.U32(2), p.I16(6), p.I16(8)); } },
    { 0x010C, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMvpEffect(p.U32(2)); } },
    { 0x0106, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMemberHp(p.U32(2), p.I16(6), p.I16(8), false); } },
    { 0x080E, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMemberHp(p.U32(2), p.I32(6), p.I32(10), true); } },
    { 0x0A0E, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorHp(p.U32(2), p.I32(6), p.I32(10)); } },
    { 0x02E0, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorHp(p.U32(2), p.I16(30), p.I16(32)); } },
    { 0x0107,
        [](CGameMode& mode, const CPacketView& p) {
            mode.OnRecvPartyMemberMark(p.U32(2), p.I16(6), p.I16(8), false);
        } },
    { 0x02DF,
        [](CGameMode& mode, const CPacketView& p) {
            mode.OnRecvPartyMemberMark(p.U32(2), p.I16(32), p.I16(34), true);
        } },
    { 0x01EB, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildMemberMark(p.U32(2), p.I16(6), p.I16(8)); } },
    { 0x01EC, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildMemberMap(p.U32(6), p.MapName(10)); } },
    { 0x02DD, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorSide(p.U32(2), p.U8(30)); } },
    { 0x02EF, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorFont(p.U32(2), p.U16(6)); } },
    { 0x0095, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorName(p.U32(2), p.Name(6)); } },
    { 0x00A1, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGroundItemGone(p.U32(2)); } },
    { 0x0120, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvSkillObjectGone(p.U32(2)); } },
    { 0x02F0, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPlayerProgressBar(p.U32(6)); } },
    { 0x02F2, [](CGameMode& mode, const CPacketView&) { mode.OnRecvPlayerProgressBarStop(); } },
    { 0x09D1, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorProgressBar(p.U32(2), p.U32(10)); } },
};

// A bar of the server's seconds, in milliseconds: a count that would not fit is the longest.
std::intptr_t BarMs(std::uint32_t seconds)
{
    // The product is taken in 64 bits because 32 would wrap: 4294968 seconds would become 704 ms.
    // From 2147484 seconds on, the result is held at 2147483647.
    return static_cast<std::intptr_t>(
        std::min<std::uint64_t>(std::uint64_t { seconds } * 1000, std::numeric_limits<std::int32_t>::max()));
}

bool IsOwnId(std::uint32_t id)
{
    return id == static_cast<std::uint32_t>(g_clientState.m_accountId);
}

// The walk as the actors' move message takes it.
void SendMove(CGameActor& actor, const SMoveData& move)
{
    // Lives on the stack, so the actor must be done with the pointer when SendMsg returns. Only
    // the starting cell has a sub-cell part.
    SActorMoveRecord record;
    record.serverTime = move.startTick;
    record.fromX = move.srcX;
    record.fromY = move.srcY;
    record.fromSubX = move.subCellX;
    record.fromSubY = move.subCellY;
    record.toX = move.dstX;
    record.toY = move.dstY;
    actor.SendMsg(nullptr, AMSG_MOVE, ToArg(&record), 0, 0, 0);
}

} // namespace

std::span<const SGamePacketRow> ActorMovePacketRows()
{
    return kActorMoveRows;
}

void CGameMode::OnRecvActorMove(std::uint32_t id, const SMoveData& move)
{
    CGameActor* actor = ViewedActor(id);
    // The clock takes the tick even when the actor is not in view, and before the walk is sent, so
    // the actor handles its start time against the synchronised clock.
    g_clientState.SyncConnectionTime(static_cast<std::uint32_t>(move.startTick));
    if (actor) {
        SendMove(*actor, move);
    }
}

void CGameMode::OnRecvPlayerMove(const SMoveData& move)
{
    // As in OnRecvActorMove, the clock comes first and does not depend on finding the player.
    g_clientState.SyncConnectionTime(static_cast<std::uint32_t>(move.startTick));
    if (CGameActor* player = OwnPlayer()) {
        SendMove(*player, move);
    }
}

void CGameMode::OnRecvActorActionCompact(std::uint32_t sourceId, std::uint32_t targetId, std::uint32_t startTick,
    std::int16_t pushX, std::int16_t pushY, std::int16_t damage, std::int16_t count, std::uint8_t actionType)
{
    if (damage == kNoDamage) {
        return;
    }
    // The compact form names the cell the target is pushed to and has fixed motions; unlike the
    // full forms it makes no one talk and never reaches a skill object.
    SAttackRecord info;
    info.damage = damage;
    info.actionType = actionType;
    info.targetGid = static_cast<std::int32_t>(targetId);
    info.startTick = startTick;
    info.hitCount = count;
    info.cellX = pushX;
    info.cellY = pushY;
    info.attackSpeed = kCompactAttackMotion;
    info.targetMotion = kCompactAttackedMotion;
    // The message goes to the source; the target is only named in the record, by its id.
    if (CGameActor* actor = LookTarget(sourceId)) {
        actor->SendMsg(nullptr, AMSG_ACTION, ToArg(&info), 0, 0, 0);
    }
}

void CGameMode::OnRecvActorDirection(std::uint32_t id, std::int16_t headDir, std::uint8_t bodyDir)
{
    if (CGameActor* actor = LookTarget(id)) {
        // Eight directions of 45 degrees, turned by half a circle: 0 gives 180 and 2 gives 270.
        // The result is not brought below 360, so 7 gives 495.
        actor->m_dirAngle = static_cast<float>((bodyDir + 4) * 45);
        actor->SendMsg(nullptr, AMSG_PC_SET_STATE, headDir, 0, 0, 0);
    }
}

void CGameMode::OnRecvActorEmotion(std::uint32_t id, std::uint8_t emotion)
{
    // An emotion from a blocked id is dropped before an actor is even looked up.
    if (g_clientState.m_play.IsBlocked(id)) {
        return;
    }
    if (CGameActor* actor = LookTarget(id)) {
        actor->SendMsg(nullptr, AMSG_EMOTION, emotion, 0, 0, 0);
    }
}

void CGameMode::OnRecvActorState(
    std::uint32_t id, std::int16_t bodyState, std::int16_t healthState, std::int16_t option, std::uint8_t extra)
{
    // The record puts the option before the health state, the reverse of the parameters. Since
    // they share a type, the compiler would not notice a swap.
    const SActorStateInfo record { bodyState, option, healthState, extra };
    if (IsOwnId(id)) {
        g_clientState.m_own.m_stateValues = { bodyState, healthState };
        // Stored before HasCart is asked below, so that the answer can reflect the new option.
        g_clientState.m_effectState = option;
        if (m_host.HasWindow(kEquipWnd)) {
            m_host.SendWindowMsg(kEquipWnd, kEquipRedrawMsg);
        }
        // Without a cart, its list and its window go together, so no window is left showing old
        // contents.
        if (!g_clientState.HasCart()) {
            g_clientState.ClearCartList();
            m_host.DeleteWindow(CClientState::kCartWnd);
        }
    }
    // Also reached for the own character, whose actor needs the states as well as g_clientState.
    if (CGameActor* actor = LookTarget(id)) {
        actor->SendMsg(nullptr, AMSG_SET_STATES, ToArg(&record), 0, 0, 0);
    }
}

// Puts the actor on the cell at once, without a walk. With no map attributes loaded the height is
// 0.
void CGameMode::OnRecvActorSetCell(std::uint32_t id, std::int16_t x, std::int16_t y)
{
    float wx = 0;
    float wz = 0;
    CellToWorld(x, y, wx, wz);
    const C3dAttr* attr = m_world ? m_world->Attr() : nullptr;
    const float height = attr ? attr->GetHeight(wx, wz) : 0.0f;
    if (CGameActor* actor = LookTarget(id)) {
        actor->m_pos = { wx, height, wz };
        // Set together with the position; otherwise the slide target would still name a place from
        // before the jump.
        actor->m_slideTarget = { wx, wz };
    }
}

void CGameMode::OnRecvMvpEffect(std::uint32_t id)
{
    if (CGameActor* actor = LookTarget(id)) {
        actor->SendMsg(nullptr, AMSG_EFFECT_68, 0, 0, 0, 0);
    }
}

// Own units are left out: with `anyOwnUnit` each of them, without it only those of type 9. The
// party window and the listed windows are told even if the actor is not in view.
void CGameMode::OnRecvMemberHp(std::uint32_t id, std::int32_t hp, std::int32_t maxHp, bool anyOwnUnit)
{
    const int aid = static_cast<int>(id);
    if (anyOwnUnit ? g_clientState.IsOwnUnitId(aid) : g_clientState.IsOwnUnitType9Id(aid)) {
        return;
    }
    if (CGameActor* actor = ViewedActor(id)) {
        actor->SendMsg(nullptr, AMSG_HP_BAR, hp, maxHp, 0, 0);
    }
    if (m_host.HasWindow(kPartyWnd)) {
        m_host.SendWindowMsg(kPartyWnd, kPartyHpMsg, kPartyWnd, aid, hp, maxHp);
    }
    m_host.NotifyListedWnds(aid, hp, maxHp);
}

// Unlike OnRecvMemberHp, this updates only the bar over the actor and tells no window.
void CGameMode::OnRecvActorHp(std::uint32_t id, std::int32_t hp, std::int32_t maxHp)
{
    if (g_clientState.IsOwnUnitId(static_cast<int>(id))) {
        return;
    }
    if (CGameActor* actor = ViewedActor(id)) {
        actor->SendMsg(nullptr, AMSG_HP_BAR, hp, maxHp, 0, 0);
    }
}

void CGameMode::OnRecvPartyMemberMark(std::uint32_t id, std::int16_t x, std::int16_t y, bool skipOwn)
{
    if (skipOwn && IsOwnId(id)) {
        return;
    }
    // Sent without looking for an actor, so a member out of view is still marked.
    SendMsg(kPartyMarkMsg, static_cast<std::intptr_t>(id), x, y);
}

void CGameMode::OnRecvGuildMemberMark(std::uint32_t id, std::int16_t x, std::int16_t y)
{
    if (IsOwnId(id)) {
        return;
    }
    SendMsg(kGuildMarkMsg, static_cast<std::intptr_t>(id), x, y);
}

// The mark on the map goes when the member is on another map, but none is added here for the same
// map: the position comes with OnRecvGuildMemberMark.
void CGameMode::OnRecvGuildMemberMap(std::uint32_t id, const std::string& mapName)
{
    const std::array<char, 16>& current = g_clientState.m_mapName;
    // The stored name may fill all 16 characters without a terminator, so its length is bounded by
    // the array.
    const bool sameMap = mapName == std::string(current.data(), strnlen(current.data(), current.size()));
    if (!sameMap) {
        SendMsg(kGuildMarkGoneMsg, static_cast<std::intptr_t>(id));
    }
    if (CGameActor* actor = ViewedActor(id)) {
        actor->m_marked = sameMap ? 1 : 0;
    }
}

void CGameMode::OnRecvActorSide(std::uint32_t id, std::uint8_t side)
{
    // The own side is only stored; it is what the sides of other actors are compared with below.
    if (IsOwnId(id)) {
        g_clientState.m_own.m_sideValue = side;
        return;
    }
    CGameActor* actor = ViewedActor(id);
    if (!actor) {
        return;
    }
    actor->SetBattleTeam(side);
    // Only an actor of another side has the word window. One that now matches the own side loses
    // it: with own side 1, an actor going from 2 to 1 has its window deleted.
    if (side != g_clientState.m_own.m_sideValue) {
        MakeWordDisplayWnd(*actor);
    } else if (actor->m_wordWnd != 0) {
        m_host.PostDeleteBySerial(actor->m_wordWnd);
        // Cleared with the deletion, so that the serial of a deleted window is not used again.
        actor->m_wordWnd = 0;
    }
}

void CGameMode::OnRecvActorFont(std::uint32_t id, std::uint16_t font)
{
    if (IsOwnId(id)) {
        // Only the low byte is kept for the own character, so 0x0105 becomes 5; another actor
        // keeps all 16 bits.
        g_clientState.m_own.m_nameFont = static_cast<std::uint8_t>(font & 0xFF);
    } else if (CGameActor* actor = ViewedActor(id)) {
        actor->m_chatColor = static_cast<std::int16_t>(font);
    }
}

void CGameMode::OnRecvActorName(std::uint32_t id, const std::string& name)
{
    m_nameCards.SetName(id, name);
    // The name may belong to the own pet, so it is passed on after the card is stored.
    ApplyOwnPetName(id, name);
}

void CGameMode::OnRecvGroundItemGone(std::uint32_t id)
{
    if (m_world) {
        m_world->RemoveItem(id);
    }
    // Done even without a world, since the list of reported ids is kept apart from the world's
    // items.
    RemoveReportedId(id);
}

void CGameMode::OnRecvSkillObjectGone(std::uint32_t id)
{
    if (m_world) {
        m_world->RemoveSkill(id);
    }
}

void CGameMode::OnRecvPlayerProgressBar(std::uint32_t seconds)
{
    if (CGameActor* player = OwnPlayer()) {
        player->SendMsg(nullptr, AMSG_CAST_BAR, BarMs(seconds), 0, 0, 0);
        // Set only when there is a player to show the bar on.
        g_clientState.m_own.m_progressBarFlag = 1;
    }
}

void CGameMode::OnRecvPlayerProgressBarStop()
{
    CGameActor* player = OwnPlayer();
    if (!player) {
        return;
    }
    player->SendMsg(nullptr, AMSG_CAST_BAR_OFF, 0, 0, 0, 0);
    // Only a character still in the casting action is put back to action 0; one that has since
    // begun something else keeps it.
    if (player->m_actionKind == kCastingAction) {
        player->SetAction(0, 1);
    }
}

void CGameMode::OnRecvActorProgressBar(std::uint32_t id, std::uint32_t seconds)
{
    if (CGameActor* actor = ViewedActor(id)) {
        // The flag in g_clientState is for the own player's bar, so it is left alone here.
        actor->SendMsg(nullptr, AMSG_CAST_BAR, BarMs(seconds), 0, 0, 0);
    }
}
