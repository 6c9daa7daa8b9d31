#include "mode/game/gamemode.h"

#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"

#include <cstdint>
#include <string>

namespace {

constexpr int kItemFlagCartWnd = 40;
constexpr int kItemFlagStorageWnd = 33;
constexpr int kWarpChoiceWnd = 39;
constexpr int kWarpChoiceValueMsg = 59;
constexpr int kWarpChoiceEntryMsg = 27;
constexpr std::size_t kWarpChoiceListHead = 6;
constexpr std::size_t kWarpChoiceEntryBytes = 16;
// The last byte of an entry never belongs to its name.
constexpr std::size_t kWarpChoiceNameBytes = 15;
constexpr const char* kWarpChoiceCancel = "cancel";

const SGamePacketRow kPartyWarpRows[] = {
    { 0x0A43, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvPartyMemberInfo(p); }> },
    { 0x0AB2, WholeOnly<[](CGameMode& mode, const CPacketView& p) {
          mode.OnRecvPartyMemberState(p.U32(2), p.U8(6));
      }> },
    { 0x0AA7, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvItemFlagClear(p.U16(2)); }> },
    { 0x0ABE, WholeOnly<[](CGameMode& mode, const CPacketView& p) { mode.OnRecvWarpPointList(p); }> },
};

} // namespace

std::span<const SGamePacketRow> PartyWarpPacketRows()
{
    return kPartyWarpRows;
}

// The texts are bounded copies of their fields (a name need not end in a zero); this layout
// carries no character id.
void CGameMode::OnRecvPartyMemberInfo(const CPacketView& packet)
{
    ApplyPartyMemberInfo(packet.Name(43), packet.U32(2), packet.MapName(67), packet.I32(6), packet.U8(18),
        packet.U16(10), packet.U16(12), packet.Name(19), packet.U8(83), packet.U8(84), 0);
}

void CGameMode::OnRecvPartyMemberState(std::uint32_t accountId, std::uint8_t state)
{
    const auto aid = static_cast<int>(accountId);
    if (g_clientState.GetPartyMemberByAid(aid).m_aid == 0) {
        return;
    }
    g_clientState.SetPartyMemberState(aid, state);
    g_clientState.RefreshMessengerAndMembers();
}

// The inventory first, then the shortcut windows, then the cart and the storage with their
// windows.
void CGameMode::OnRecvItemFlagClear(std::uint16_t index)
{
    g_clientState.ClearInventoryItemFlag(index);
    itemChanged = 1;
    if (const auto refresh = ClientStateHooks().refreshShortcutWnds) {
        refresh();
    }
    g_clientState.ClearCartItemFlag(index);
    if (m_host.HasWindow(kItemFlagCartWnd)) {
        m_host.SendWindowMsg(kItemFlagCartWnd, kListRefreshMsg);
    }
    g_clientState.ClearStorageItemFlag(index);
    if (m_host.HasWindow(kItemFlagStorageWnd)) {
        m_host.SendWindowMsg(kItemFlagStorageWnd, kListRefreshMsg);
    }
}

// The window is made anew, so no entry of an earlier list stays. Its answer, the chosen name
// or "cancel" with the kept value, comes back as game-mode message 74.
void CGameMode::OnRecvWarpPointList(const CPacketView& packet)
{
    if (m_host.HasWindow(kWarpChoiceWnd)) {
        m_host.DeleteWindow(kWarpChoiceWnd);
    }
    m_host.MakeWindow(kWarpChoiceWnd);
    m_host.SendWindowMsg(kWarpChoiceWnd, kWarpChoiceValueMsg, packet.U16(4));
    const std::size_t count = packet.RecordCount(kWarpChoiceListHead, kWarpChoiceEntryBytes);
    for (std::size_t n = 0; n < count; ++n) {
        const std::string name = packet.Text(kWarpChoiceListHead + n * kWarpChoiceEntryBytes, kWarpChoiceNameBytes);
        if (!name.empty()) {
            m_host.SendWindowMsg(kWarpChoiceWnd, kWarpChoiceEntryMsg, reinterpret_cast<std::intptr_t>(name.c_str()));
        }
    }
    m_host.SendWindowMsg(kWarpChoiceWnd, kWarpChoiceEntryMsg, reinterpret_cast<std::intptr_t>(kWarpChoiceCancel));
}
