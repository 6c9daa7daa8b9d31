/*
 * Keeps the client's copy of the equipment swap set in step with the server and reports each
 * change in chat. The set lives in g_clientState as two groups, costume and equip, and the item's
 * wear location decides which group an item belongs to. Packets name items by inventory index, so
 * handlers first look up the item, then stamp the packet's location on it, then store or remove
 * it. A full list clears both groups before refilling them.
 */
#include "actor/player.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"

#include <cstdint>
#include <string>

namespace {

constexpr std::uint32_t kSwapFailureColor = 0x0000FF;
constexpr std::uint32_t kSwapDoneColor = 0xC8FF00;
constexpr int kSwapDoneChatKind = 6;
constexpr int kSwapRefusedMsg = 3009;
constexpr int kSwapAddFailedMsg = 3033;
constexpr int kSwapFailedMsg = 3040;
constexpr int kSwapAddedMsg = 3143;
constexpr int kSwapRemovedMsg = 3144;
constexpr int kSwapActionKind = 3;
constexpr std::size_t kSwapRecordBytes = 6;

// The item of an inventory index as the swap set keeps it, worn at the packet's location; an
// empty record (index 0) when the index holds no item.
SItemInfo SwapItem(int index, int location)
{
    SItemInfo item;
    g_clientState.FindItemByIndex(item, index, location);
    if (item.m_index != 0) {
        // The packet's location replaces whatever the inventory item had, because the choice
        // between the two groups is made from this field.
        item.m_wearLocation = location;
    }
    return item;
}

void StoreSwapItem(const SItemInfo& item)
{
    if (CClientState::IsEquipLocationMask(item.m_wearLocation)) {
        g_clientState.PutSwapCostumeItem(item);
    } else {
        g_clientState.PutSwapEquipItem(item);
    }
}

// The test must stay the same as in StoreSwapItem, or an item would be looked for in the group it
// was not put in.
void RemoveSwapItem(const SItemInfo& item)
{
    if (CClientState::IsEquipLocationMask(item.m_wearLocation)) {
        g_clientState.RemoveSwapCostumeItem(item);
    } else {
        g_clientState.RemoveSwapEquipItem(item);
    }
}

const SGamePacketRow kSwapRows[] = {
    { 0x0A98, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvSwapEquipAdd(packet.I16(2), packet.I32(4), packet.U16(8));
      }> },
    { 0x0A9A, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvSwapEquipRemove(packet.I16(2), packet.I32(4), packet.U16(8));
      }> },
    { 0x0A9B, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSwapEquipList(packet); } },
    { 0x0A9D, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvSwapEquipResult(packet.U16(2)); }> },
    { 0x0AC8, [](CGameMode& mode, const CPacketView&) { mode.OnRecvSwapEquipClear(); } },
};

} // namespace

std::span<const SGamePacketRow> SwapPacketRows()
{
    return kSwapRows;
}

void CGameMode::OnRecvSwapEquipAdd(int index, int location, int result)
{
    // Any nonzero result leaves the set unchanged; 3 gives message 3009 and the others 3033.
    if (result != 0) {
        m_host.AddChatLine(GetMsgString(result == 3 ? kSwapRefusedMsg : kSwapAddFailedMsg), kSwapFailureColor);
        return;
    }
    const SItemInfo item = SwapItem(index, location);
    StoreSwapItem(item);
    m_host.AddChatLineOfKind(item.GetFullName() + GetMsgString(kSwapAddedMsg), kSwapDoneColor, kSwapDoneChatKind);
}

void CGameMode::OnRecvSwapEquipRemove(int index, int location, int result)
{
    SItemInfo item = g_clientState.GetItemByIndex(index);
    // The location is set before the result is looked at because both branches below remove the
    // item, and removal picks the group by it.
    item.m_wearLocation = location;
    if (result == 0) {
        RemoveSwapItem(item);
        m_host.AddChatLineOfKind(
            item.GetFullName() + GetMsgString(kSwapRemovedMsg), kSwapDoneColor, kSwapDoneChatKind);
    } else if (result == 1) {
        m_host.AddChatLine(GetMsgString(kSwapRefusedMsg), kSwapFailureColor);
        // Result 1 shows the refusal text yet still takes the item out of the local set. Results
        // above 1 change nothing and show nothing.
        RemoveSwapItem(item);
    }
}

// A record whose item the inventory does not hold ends the list.
void CGameMode::OnRecvSwapEquipList(const CPacketView& packet)
{
    // The list replaces the set, so slots missing from the packet end up empty.
    OnRecvSwapEquipClear();
    const std::size_t count = packet.RecordCount(kListHeadBytes, kSwapRecordBytes);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kListHeadBytes + n * kSwapRecordBytes;
        // Each 6-byte record is a 2-byte index followed by a 4-byte location. Items stored before
        // a break stay in the set.
        const SItemInfo item = SwapItem(packet.I16(at), packet.I32(at + 2));
        if (item.m_index == 0) {
            break;
        }
        StoreSwapItem(item);
    }
}

// A swap done while the own character is busy (any action kind but standing) repeats its
// pending order; the drawn action index counts the facing and says nothing about that.
void CGameMode::OnRecvSwapEquipResult(int result)
{
    if (result == 0) {
        const auto* player = dynamic_cast<const CPlayer*>(OwnPlayer());
        if (player && player->m_actionKind != 0) {
            // The order goes out again as action kind 3 on the player's current m_orderTarget;
            // with action kind 0, or no own player, nothing is sent.
            SendMsg(GMSG_REQ_ACTION, kSwapActionKind, player->m_orderTarget, 0, 0);
        }
    } else {
        m_host.AddChatLine(GetMsgString(result == 1 ? kSwapRefusedMsg : kSwapFailedMsg), kSwapFailureColor);
    }
}

// Serves both the clear packet and the start of a list, so both groups must be emptied here.
void CGameMode::OnRecvSwapEquipClear()
{
    g_clientState.ClearSwapSetSlots();
    g_clientState.ClearSwapCostumeSlots();
}
