/*
 * Handles packets about items put into mail, cards in worn equipment, the cart choice list, the
 * second costume window and the log of an opened package. Mail and card packets change
 * g_clientState directly, the window packets go through m_host, and the package log is written out
 * by WritePackageLog. The helpers at the top turn raw packet fields into an item, an item name or
 * a message number for these handlers.
 */
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/itemrecords.h"
#include "mode/packets/packagelog.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "state/clientstate.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kCartChoiceMsg = 34;
constexpr int kSecondCostumeWnd = 259;
constexpr std::size_t kCartChoiceHead = 8;
constexpr std::uint32_t kAttachLineColor = 0x64FFFF;
constexpr std::size_t kPackageContentHead = 8;
constexpr std::size_t kPackageContentBytes = 10;

// Two action values clear a card, and OnRecvEquipCardChange treats them alike.
enum ECardAction : std::uint8_t { kSetCard = 1, kClearCard = 2, kClearCardToo = 3 };

// Returns 0 for a result without a message, which the caller takes as a sign to show nothing.
int AttachRefusedMsg(std::uint8_t result)
{
    switch (result) {
    case 1: return 2630;
    case 2: return 2629;
    case 3: return 2697;
    case 4: return 2699;
    default: return 0;
    }
}

// Reads the item at its fixed offsets: the cards fill the bytes from 15 up to 31, where the
// options begin. The two bytes at 56 are not part of the item; OnRecvMailItemAdded reads them
// itself. It is called only for result 0.
SItemInfo AttachedItem(const CPacketView& packet)
{
    SItemInfo item;
    item.m_index = packet.I16(3);
    item.m_count = packet.I16(5);
    item.SetItemId(packet.I32(7));
    item.m_itemType = packet.U8(11);
    item.m_isIdentified = packet.U8(12);
    item.m_isDamaged = packet.U8(13);
    item.m_refineLevel = packet.U8(14);
    ReadItemCards(packet, 15, item);
    ReadItemOptions(packet, 31, item);
    item.m_stateB = packet.U8(58);
    item.m_location = packet.I32(59);
    return item;
}

std::string PackageItemName(std::int32_t itemId)
{
    SItemInfo item;
    item.SetItemId(itemId);
    return item.GetBaseName();
}

const SGamePacketRow kPackageItemRows[] = {
    { 0x0A05, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMailItemAdded(packet); }> },
    { 0x0A31, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvPackageItemLog(packet); }> },
    { 0x0A3F, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvEquipCardChange(packet.I16(2), packet.I16(4), packet.I32(6), packet.U8(10));
      }> },
    { 0x097F, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCartSelectList(packet); }> },
    { 0x0A02, [](CGameMode& mode, const CPacketView&) { mode.OnRecvOpenSecondCostumeWnd(); } },
};

} // namespace

std::span<const SGamePacketRow> PackageItemPacketRows()
{
    return kPackageItemRows;
}

// The card of the item worn at the first slot of the location; nothing worn there changes
// nothing, and no window is told.
void CGameMode::OnRecvEquipCardChange(int location, int position, std::int32_t cardId, std::uint8_t action)
{
    std::array<int, 3> slots {};
    CClientState::GetEquipSlotIds(location, slots);
    const int slot = slots[0];
    if (slot < 0 || slot >= static_cast<int>(g_clientState.m_equipSlots.size())) {
        return;
    }
    // Held by reference, so the card is changed in the client state itself and not in a copy.
    SItemInfo& worn = g_clientState.m_equipSlots[static_cast<std::size_t>(slot)];
    // An index of 0 marks an empty slot. The position comes from the packet, so it is checked
    // against the card array before it is used as an index.
    if (worn.m_index == 0 || position < 0 || position >= static_cast<int>(worn.m_cards.size())) {
        return;
    }
    // An action other than the three known ones leaves the card as it was.
    if (action == kSetCard) {
        worn.m_cards[static_cast<std::size_t>(position)] = cardId;
    } else if (action == kClearCard || action == kClearCardToo) {
        worn.m_cards[static_cast<std::size_t>(position)] = 0;
    }
}

// The window copies the choices during the call.
void CGameMode::OnRecvCartSelectList(const CPacketView& packet)
{
    const std::span<const std::uint8_t> choices = packet.Tail(kCartChoiceHead);
    if (choices.empty()) {
        return;
    }
    const std::vector<std::uint8_t> list(choices.begin(), choices.end());
    // The message carries a bare pointer into the local list, which is gone once this handler
    // returns, so it must be sent directly and not queued. It is sent only when the window could
    // be made.
    if (m_host.MakeWindow(kCartChoiceWnd)) {
        m_host.SendWindowMsg(kCartChoiceWnd, kCartChoiceMsg, reinterpret_cast<std::intptr_t>(list.data()),
            static_cast<std::intptr_t>(list.size()), packet.I32(4));
    }
}

void CGameMode::OnRecvOpenSecondCostumeWnd()
{
    m_host.MakeWindow(kSecondCostumeWnd);
}

void CGameMode::OnRecvMailItemAdded(const CPacketView& packet)
{
    const std::uint8_t result = packet.U8(2);
    if (result == 0) {
        // The item is built from the packet and not from the inventory, so the attachment is
        // complete even though the next steps take the same count out of the inventory slot.
        const SItemInfo item = AttachedItem(packet);
        g_clientState.AddMailAttachment(item);
        g_clientState.DecreaseItem(item.m_index, item.m_count);
        // Replaces the stored value with the packet's own figure; nothing is added up here.
        g_clientState.m_mailAttachmentValue = packet.U16(56);
        m_host.AddChatLine(GetMsgString(2594), kAttachLineColor);
    } else if (const int msg = AttachRefusedMsg(result); msg != 0) {
        m_host.AddChatLine(GetMsgString(msg), kAttachLineColor);
    }
}

// Nothing is shown when the log cannot be written.
void CGameMode::OnRecvPackageItemLog(const CPacketView& packet)
{
    // The record count comes from the packet's length, and an empty package still writes a log,
    // with no entries.
    const std::size_t count = packet.RecordCount(kPackageContentHead, kPackageContentBytes);
    std::vector<SPackageLogEntry> entries;
    entries.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        // Records are 10 bytes after a head of 8, so the second starts at 18, with its item id at
        // 18, the 16-bit field at 22 and the 32-bit field at 24.
        const std::size_t at = kPackageContentHead + n * kPackageContentBytes;
        entries.push_back({ PackageItemName(packet.I32(at)), packet.I32(at + 6), packet.U16(at + 4) });
    }
    // The package's own item id sits in the head at byte 4, and its name is looked up in the same
    // way as those of the contents.
    WritePackageLog(PackageItemName(packet.I32(4)), plat::LocalNow(), entries);
}
