/*
 * Handles the two walk packets, one for any actor and one for the player's own. Each is unpacked
 * into an SMoveData, its start tick synchronizes the connection time, and the walk goes to the
 * actor as an AMSG_MOVE message.
 */
#include "mode/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "mode/gamepackettable.h"
#include "mode/packetview.h"
#include "mode/wireencodings.h"
#include "state/clientstate.h"

namespace {

// A walk as the move packets carry it: the start tick, then the packed cells at `cellsAt`.
SMoveData ReadMove(const CPacketView& packet, std::size_t tickAt, std::size_t cellsAt)
{
    SMoveData move;
    move.startTick = packet.I32(tickAt);
    DecodeMoveData(packet.Array<6>(cellsAt), move.srcX, move.srcY, move.dstX, move.dstY, move.subCellX, move.subCellY);
    return move;
}

// 0x0086 has the actor id at 2, the cells at 6 to 11 and the tick at 12; 0x0087 has no id and puts
// the tick at 2, before the cells.
const SGamePacketRow kActorMoveRows[] = {
    { 0x0086, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvActorMove(p.U32(2), ReadMove(p, 12, 6)); } },
    { 0x0087, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvPlayerMove(ReadMove(p, 2, 6)); } },
};

// The walk as the actors' move message takes it.
void SendMove(CGameActor& actor, const SMoveData& move)
{
    SActorMoveRecord record;
    record.serverTime = move.startTick;
    record.fromX = move.srcX;
    record.fromY = move.srcY;
    record.fromSubX = move.subCellX;
    record.fromSubY = move.subCellY;
    record.toX = move.dstX;
    record.toY = move.dstY;
    // The record is a local, so the pointer is valid only until this function returns.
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
    // Done even when no actor was found, since the tick is useful without one.
    g_clientState.SyncConnectionTime(static_cast<std::uint32_t>(move.startTick));
    if (actor) {
        SendMove(*actor, move);
    }
}

void CGameMode::OnRecvPlayerMove(const SMoveData& move)
{
    g_clientState.SyncConnectionTime(static_cast<std::uint32_t>(move.startTick));
    if (CGameActor* player = OwnPlayer()) {
        SendMove(*player, move);
    }
}
