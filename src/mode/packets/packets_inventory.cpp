/*
 * Applies the server's inventory packets to g_clientState, the shared record of carried and worn
 * items. A row table maps packet ids to lambdas, which hand the whole packet or fields read at
 * fixed offsets to a CGameMode handler. The equipment list handlers pick a record layout and two
 * flags for one common routine, which empties the old state, applies record after record and then
 * refreshes the shortcut windows. The remaining handlers replace the other items, change one item,
 * or report timed items in the chat.
 */
#include "gamedata/formatmsg.h"
#include "gamedata/itemtable.h"
#include "gamedata/petevolutionmgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/itemrecords.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "ui/manager/windowids.h"

#include <cstdio>

namespace {

constexpr int kMailReturnedMsg = 2734;
constexpr std::uint32_t kMailReturnedColor = 0x64FFFF;
// The game mode's message that ends the mail being written: it tells the server and returns
// the attached items.
constexpr int kEndMailMsg = 291;
constexpr std::uint32_t kTimedItemColor = 0x00FFFF;
// Numbers in the message table. The arguments given to FormatMsg have to suit each line: the gone
// and last-minute lines take the item name alone, the minutes and seconds lines take the name and
// a number.
constexpr int kTimedItemGoneMsg = 1258;
constexpr int kTimedItemMinutesMsg = 1256;
constexpr int kTimedItemLastMinuteMsg = 1257;
constexpr int kTimedItemSecondsMsg = 1270;

bool IsPetEggOut(const SItemInfo& item)
{
    // For an id in this range a nonzero m_isDamaged is read as the egg's pet being out. An item
    // outside the range is never taken for one, whatever that field holds.
    return CClientState::IsItemId9001To9499(item.ItemIdNumber()) && item.m_isDamaged != 0;
}

// The name of an item id in the item table ("" when the table has none).
std::string ItemTableName(std::uint32_t itemId)
{
    return GetItemTableEntry(static_cast<int>(itemId)).m_identifiedName.value_or("");
}

// Offsets count from the start of the packet, so 2 is the first byte behind the 16-bit packet id.
// The 0x07FA row passes over the two bytes at 2 and takes the index from 4.
const SGamePacketRow kInventoryRows[] = {
    { 0x00A4, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvInventoryEquipListV1(packet); } },
    { 0x0295, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvInventoryEquipListV2(packet); } },
    { 0x02D0, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvInventoryEquipListV3(packet); } },
    { 0x0901, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvInventoryEquipListV4(packet); } },
    { 0x0992, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvInventoryEquipListV5(packet); } },
    { 0x0A0D, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvInventoryEquipListV6(packet); } },
    { 0x0991, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvInventoryNormalList(packet); } },
    { 0x0908, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemFlag3(packet.U16(2), packet.U8(4)); } },
    { 0x07FA,
        [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemConsumed(packet.U16(4), packet.I16(6)); } },
    { 0x0299,
        [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvTimedItemRemoved(packet.I16(2), packet.U32(4)); } },
    { 0x0298,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvTimedItemRemaining(packet.U32(2), packet.U32(6));
        } },
};

} // namespace

std::span<const SGamePacketRow> InventoryPacketRows()
{
    // The span looks into a static array, so it stays valid as long as the program runs.
    return kInventoryRows;
}

void CGameMode::OnRecvInventoryEquipListV1(const CPacketView& packet)
{
    // Without the second set, costume slots are neither cleared nor filled, and a record with a
    // costume location goes through EquipItem like other worn items.
    ApplyInventoryEquipList(packet, kEquip30, false, false);
}

void CGameMode::OnRecvInventoryEquipListV2(const CPacketView& packet)
{
    ApplyInventoryEquipList(packet, kEquip34, false, false);
}

void CGameMode::OnRecvInventoryEquipListV3(const CPacketView& packet)
{
    ApplyInventoryEquipList(packet, kEquip38, true, false);
}

void CGameMode::OnRecvInventoryEquipListV4(const CPacketView& packet)
{
    ApplyInventoryEquipList(packet, kEquip37, true, false);
}

void CGameMode::OnRecvInventoryEquipListV5(const CPacketView& packet)
{
    // The first list with the last flag on: an egg that is out can now cause a feeding setting to
    // be sent.
    ApplyInventoryEquipList(packet, kEquip41, true, true);
}

void CGameMode::OnRecvInventoryEquipListV6(const CPacketView& packet)
{
    ApplyInventoryEquipList(packet, kEquip67, true, true);
}

// The equipment items and the worn sets are replaced by the list: an unworn record becomes the
// inventory item of its index, a worn one goes to its slots (the second set for the locations
// kept there, from the lists that know a second set). The newest lists also turn the pet's
// automatic feeding off on the server when the pet out cannot feed itself.
void CGameMode::ApplyInventoryEquipList(
    const CPacketView& packet, const SEquipLayout& layout, bool secondSet, bool autoFeed)
{
    // The old state has to go before the first record is applied. An item the list no longer names
    // would otherwise stay, and a slot would keep an item that has been taken off.
    g_clientState.RemoveEquipItems();
    g_clientState.ClearEquipSlots();
    if (secondSet) {
        g_clientState.ClearCostumeEquipSlots();
    }
    // Record n starts at kListHeadBytes + n * layout.size. A list without records still clears
    // everything above and refreshes the windows.
    const std::size_t count = packet.RecordCount(kListHeadBytes, layout.size);
    for (std::size_t n = 0; n < count; ++n) {
        const SItemInfo item = ReadEquipRecord(packet, kListHeadBytes + n * layout.size, layout);
        ApplyInventoryEquipRecord(item, secondSet, autoFeed);
    }
    RefreshShortcutWnds();
}

void CGameMode::RefreshShortcutWnds()
{
    // The hook is optional; while none is set, the refresh is skipped.
    if (ClientStateHooks().refreshShortcutWnds) {
        ClientStateHooks().refreshShortcutWnds();
    }
}

void CGameMode::ApplyInventoryEquipRecord(const SItemInfo& item, bool secondSet, bool autoFeed)
{
    // Nothing is cleared here, so the caller must have emptied the worn sets. The bracketed item
    // lists use this method too, with both flags on.
    const bool eggOut = IsPetEggOut(item);
    if (eggOut) {
        // Stored before the feeding check below, which finds the egg again through this index.
        g_clientState.m_petInfo.eggItemIndex = item.m_index;
    }
    if (item.m_wearLocation == 0) {
        g_clientState.AddItem(item, false);
        g_clientState.UpdateInventoryItem(item, false);
    } else if (secondSet && CClientState::IsEquipLocationMask(item.m_wearLocation)) {
        g_clientState.PutCostumeEquipItem(item);
    } else {
        g_clientState.EquipItem(item);
    }
    if (autoFeed && eggOut) {
        const int eggId = g_clientState.GetItemByIndex(g_clientState.m_petInfo.eggItemIndex).ItemIdNumber();
        // Without an evolution manager the pet counts as one that cannot feed itself. The setting
        // is sent only while it stands at 1, so a pet already set to 0 causes no traffic.
        const bool feedsItself = g_PetEvolutionMgr && g_PetEvolutionMgr->IsAutoFeedingPet(eggId);
        if (!feedsItself && g_clientState.m_petAutoFeed == 1) {
            g_clientState.SendPetAutoFeedSetting(0);
        }
    }
}

void CGameMode::OnRecvInventoryNormalList(const CPacketView& packet)
{
    ApplyInventoryNormalList(packet, kNormalRecordBytes, &ReadNormalRecord);
}

// The list replaces every item of the other types; the shortcut windows refresh once at the end.
void CGameMode::ApplyInventoryNormalList(const CPacketView& packet, std::size_t recordBytes, const ItemRecordReader& read)
{
    // Equipment stays, because it comes in a list of its own that clears nothing but equipment and
    // worn sets. Neither list wipes out what the other brought.
    g_clientState.RemoveNonEquipItems();
    const std::size_t count = packet.RecordCount(kListHeadBytes, recordBytes);
    for (std::size_t n = 0; n < count; ++n) {
        g_clientState.UpdateInventoryItem(read(packet, kListHeadBytes + n * recordBytes), false);
    }
    RefreshShortcutWnds();
}

void CGameMode::OnRecvItemFlag3(std::uint16_t index, std::uint8_t value)
{
    // This is a copy, so the change below counts only once UpdateInventoryItem has stored it. An
    // index of 0 in the copy means that no such item is held.
    SItemInfo item = g_clientState.GetItemByIndex(index);
    if (item.m_index == 0) {
        return;
    }
    // The field holds the reverse of the packet's byte: 0 is stored as 1, and 1 or a higher value
    // as 0.
    item.m_stateB = value == 0 ? 1 : 0;
    g_clientState.UpdateInventoryItem(item, true);
}

void CGameMode::OnRecvItemConsumed(std::uint16_t index, std::int16_t count)
{
    // The mail is ended while its window still exists, and its attached items are back in the
    // inventory before the count is lowered further down.
    if (m_host.HasWindow(kMailComposeWnd)) {
        m_host.AddChatLine(GetMsgString(kMailReturnedMsg), kMailReturnedColor);
        SendMsg(kEndMailMsg);
        m_host.DeleteWindow(kMailComposeWnd);
    }
    // Clearing the flag along with the return keeps a later packet from returning the same items
    // again.
    if (heldItemsFlag != 0) {
        heldItemsFlag = 0;
        g_clientState.ReturnHeldItems();
    }
    // A count below 1 would raise the item's count instead of lowering it.
    if (count > 0) {
        g_clientState.DecreaseItem(index, count);
    } else {
        // Static, so the line is written once per run and repeated packets do not fill the log.
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "item use with count %d ignored\n", count);
        }
    }
    itemDropPending = 0;
    itemChanged = 1;
    SPetInfo& pet = g_clientState.m_petInfo;
    // When the item used is the egg of the current pet, the pet's job and egg index both go back
    // to -1. A job that is already -1 means there is no pet to drop.
    if (pet.job != -1 && pet.eggItemIndex == index) {
        pet.job = -1;
        pet.eggItemIndex = -1;
    }
}

void CGameMode::OnRecvTimedItemRemoved(std::int16_t index, std::uint32_t itemId)
{
    // The packet carries no count, so one piece is taken off. The name below comes from the item
    // table by id and does not depend on the item still being held.
    g_clientState.DecreaseItem(index, 1);
    m_host.SendManagerMsg(kChatShowMsg);
    AddTimedItemLine(FormatMsg(kTimedItemGoneMsg, ItemTableName(itemId)));
}

void CGameMode::OnRecvTimedItemRemaining(std::uint32_t itemId, std::uint32_t secondsLeft)
{
    const std::string name = ItemTableName(itemId);
    // Whole minutes, rounded down: 150 seconds give 2 and the minutes line, 45 seconds give 0 and
    // the seconds line. The quotient is at most 71582788, so the signed cast below cannot make it
    // negative.
    const std::uint32_t minutes = secondsLeft / 60;
    m_host.SendManagerMsg(kChatShowMsg);
    AddTimedItemLine(static_cast<std::int32_t>(minutes) > 0 ? FormatMsg(kTimedItemMinutesMsg, name, minutes)
                                                            : FormatMsg(kTimedItemSecondsMsg, name, secondsLeft));
    // True from 60 to 119 seconds, when this line follows the one that says 1 minute. At 120 or 59
    // seconds it is left out.
    if (minutes == 1) {
        AddTimedItemLine(FormatMsg(kTimedItemLastMinuteMsg, name));
    }
}

// A timed item's line goes to both panes of the chat window.
void CGameMode::AddTimedItemLine(const std::string& text)
{
    m_host.AddChatLine(text, kTimedItemColor);
    m_host.AddSecondChatLine(text, kTimedItemColor);
}
