/*
 * Ties three packet ids to handlers of the game mode and gives the table out as a span. One
 * handler changes a card of a worn item in the shared client state, one opens a choice window and
 * then sends it the packet's list, and the last opens a window without reading its packet.
 */
#include "mode/gamemode.h"
#include "mode/gamemodehost.h"
#include "mode/gamepackettable.h"
#include "mode/handlerids.h"
#include "mode/packetguard.h"
#include "mode/packetview.h"
#include "state/clientstate.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int kCartChoiceMsg = 34;
constexpr int kSecondCostumeWnd = 259;
// The choices start behind these 8 bytes; the 32-bit value at offset 4 goes to the window as a
// separate argument.
constexpr std::size_t kCartChoiceHead = 8;

enum ECardAction : std::uint8_t { kSetCard = 1, kClearCard = 2, kClearCardToo = 3 };

const SGamePacketRow kPackageItemRows[] = {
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
    // A negative slot would become a huge index in the cast below, so both ends are checked first.
    if (slot < 0 || slot >= static_cast<int>(g_clientState.m_equipSlots.size())) {
        return;
    }
    SItemInfo& worn = g_clientState.m_equipSlots[static_cast<std::size_t>(slot)];
    if (worn.m_index == 0 || position < 0 || position >= static_cast<int>(worn.m_cards.size())) {
        return;
    }
    // An action other than 1, 2 or 3 leaves the card as it is.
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
    // The message carries this vector's address as a plain integer, so the vector has to live
    // until SendWindowMsg returns.
    const std::vector<std::uint8_t> list(choices.begin(), choices.end());
    if (m_host.MakeWindow(kCartChoiceWnd)) {
        m_host.SendWindowMsg(kCartChoiceWnd, kCartChoiceMsg, reinterpret_cast<std::intptr_t>(list.data()),
            static_cast<std::intptr_t>(list.size()), packet.I32(4));
    }
}

void CGameMode::OnRecvOpenSecondCostumeWnd()
{
    m_host.MakeWindow(kSecondCostumeWnd);
}
