#include "gamedata/guildmgr.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "net/qenconnection.h"
#include "state/clientstate.h"
#include "ui/manager/windowids.h"
#include "ui/text/tipboxwindow.h"
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr std::uint32_t kWindowNoticeColor = 0x64FFFF;
constexpr int kDynamicNpcMissingScriptMsg = 2631;
constexpr int kMileageWnd = 267;
constexpr int kWindowNoticeValuesMsg = 34;
constexpr int kTipBoxWnd = 315;
constexpr int kRenewQuestWnd = 321;
constexpr int kRenewQuestOpenMsg = 23;
// The kinds of the window request that the older request packet shares.
constexpr std::uint8_t kSharedOpenUiKinds = 4;
constexpr std::size_t kEmblemPieceAt = 14;
// Set when the client has told the map server that the map is loaded; while it is set the
// hotkeys and the slots' double clicks do nothing. The end of the hold is the server's answer.
constexpr int kMapLoadedKey = 5;

const SGamePacketRow kWindowNoticeRows[] = {
    { 0x0A17, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvDynamicNpcResult(p.I32(2)); } },
    { 0x0A15,
        [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMileageInfo(p.U8(2), p.I8(3), p.I32(4), p.I32(8)); } },
    { 0x0AE2, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvOpenUi(p.U8(2), p.I32(3)); } },
    { 0x0B1B, [](CGameMode& mode, const CPacketView&) { mode.OnRecvReleaseHeldSends(); } },
    { 0x0B36, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvGuildEmblemChunk(p); } },
};

} // namespace

std::span<const SGamePacketRow> WindowNoticePacketRows()
{
    return kWindowNoticeRows;
}

void CGameMode::OnRecvDynamicNpcResult(std::int32_t result)
{
    switch (result) {
    case 1:
        m_host.AddChatLineOfKind("dynamic npc create error found(unknown) ", kWindowNoticeColor, 0);
        break;
    case 2:
        m_host.AddChatLineOfKind("dynamic npc not found ", kWindowNoticeColor, 0);
        break;
    case 3:
        m_host.AddChatLineOfKind(GetMsgString(kDynamicNpcMissingScriptMsg), kWindowNoticeColor, 0);
        break;
    default:
        break;
    }
}

void CGameMode::OnRecvMileageInfo(std::uint8_t flag, std::int8_t value, std::int32_t first, std::int32_t second)
{
    if (m_host.MakeWindow(kMileageWnd)) {
        m_host.SendWindowMsg(kMileageWnd, kWindowNoticeValuesMsg, flag != 0 ? 1 : 0, first, second, value);
    }
}

void CGameMode::RestoreMileageWindow()
{
    const CClientState::SMileage& kept = g_clientState.m_mileage;
    if (kept.active) {
        // The kept background index came from the packet's signed byte.
        OnRecvMileageInfo(1, static_cast<std::int8_t>(kept.background), kept.points, kept.elapsedSeconds);
    }
}

void CGameMode::OnRecvOpenUi(std::uint8_t kind, std::int32_t value)
{
    if (kind <= kSharedOpenUiKinds) {
        OnRecvOpenUiRequest(kind);
        return;
    }
    switch (kind) {
    case 5:
        if (m_host.MakeWindow(kTipBoxWnd)) {
            if (auto* tipBox = dynamic_cast<ITipBoxWindow*>(m_host.GetWindow(kTipBoxWnd))) {
                tipBox->ShowTip(value);
            }
        }
        break;
    case 6:
        if (m_host.MakeWindow(kRenewQuestWnd)) {
            m_host.SendWindowMsg(kRenewQuestWnd, kRenewQuestOpenMsg, 0, value);
        }
        break;
    case 7:
        if (m_host.MakeWindow(kAttendanceWnd)) {
            m_host.SendWindowMsg(kAttendanceWnd, kWindowNoticeValuesMsg, value);
        }
        break;
    default:
        break;
    }
}

// The server ends the hold on outgoing packets and discards what the hold kept back, so the
// actions the player made meanwhile are dropped rather than sent late; the count is logged.
void CGameMode::OnRecvReleaseHeldSends()
{
    CQenConnection& connection = m_host.Connection();
    const std::size_t droppedBytes = connection.HeldQueue().GetSize();
    connection.ClearHeldQueue();
    connection.SetHold(false);
    g_clientState.SetKeyedValue(kMapLoadedKey, 0);
    if (droppedBytes != 0) {
        std::fprintf(stderr, "quenmark: the held sends were released: %zu bytes dropped\n", droppedBytes);
    }
}

// The guild manager keeps the transfer, caps its size and writes the finished emblem.
void CGameMode::OnRecvGuildEmblemChunk(const CPacketView& packet)
{
    const std::uint16_t kind = packet.U16(4);
    if (!g_GuildMgr || kind > static_cast<std::uint16_t>(CGuildMgr::EEmblemRecord::End)) {
        return;
    }
    g_GuildMgr->OnEmblemRecord(
        static_cast<CGuildMgr::EEmblemRecord>(kind), packet.I32(6), packet.I32(10), packet.Tail(kEmblemPieceAt));
}
