/*
 * Turns the interface's storage, cart and trade requests into packets. SendTradeRequest looks the
 * message up in a table of item moves first, since those share one packet layout, and leaves the
 * others to a switch. Its result tells whether the message was one of these, not whether a packet
 * went out: a refused trade still answers true. Offering an item passes through
 * RequestTradeAddItem, which uses exchangeOfferPending to keep a second offer back while one is
 * open.
 */
#include "mode/game/gamemode.h"

#include "appbase/clientinfo.h"
#include "appmode/modemsg.h"
#include "mode/packets/fixedpacket.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"

#include <array>
#include <cstdint>
#include <string>

namespace {

constexpr std::uint32_t kTradeRefusalColor = 0x0000FF;
constexpr int kTradeBlockedMsg = 72;
constexpr int kTradeItemTwiceMsg = 51;
constexpr int kTradeKindsFullMsg = 297;
// The service whose trade refusal switch also keeps its own requests back.
constexpr int kTradeBlockingService = 6;
// The offered count goes into replays as a pseudo packet of the recorder's own.
constexpr std::uint16_t kTradeReplayPacketId = 0x08AE;
constexpr std::uint16_t kTradeReplayKind = 903;
// Two bytes each for the id, the kind and the length, then four for the count: 2 + 2 + 2 + 4 = 10.
constexpr std::uint16_t kTradeReplayLength = 10;

// An item move between the inventory, the cart and the storage: the packet (the second
// storage's own when it has one) and the list whose item is marked as moving.
enum class ETradeMoveSource { Inventory, Cart, Storage };
struct STradeMove {
    int message;
    std::uint16_t id;
    std::uint16_t secondStorageId; // 0: the same packet for both storages
    ETradeMoveSource source;
};
// The search stops at the first row with the message, so a message needs exactly one row here; a
// second row for it would never be reached.
constexpr STradeMove kTradeMoves[] = {
    { GMSG_REQ_STORAGE_PUT, 0x0364, 0x09E1, ETradeMoveSource::Inventory },
    { GMSG_REQ_STORAGE_TAKE, 0x0365, 0x09E2, ETradeMoveSource::Storage },
    { GMSG_REQ_CART_PUT, 0x0126, 0, ETradeMoveSource::Inventory },
    { GMSG_REQ_CART_TAKE, 0x0127, 0, ETradeMoveSource::Cart },
    { GMSG_REQ_STORAGE_TO_CART, 0x0128, 0x09E4, ETradeMoveSource::Storage },
    { GMSG_REQ_CART_TO_STORAGE, 0x0129, 0x09E3, ETradeMoveSource::Cart },
};

bool TradeSecondStorage() { return g_clientState.m_storageAccess.secondStorage != 0; }

} // namespace

bool CGameMode::SendTradeRequest(int message, std::intptr_t value1, std::intptr_t value2)
{
    for (const STradeMove& move : kTradeMoves) {
        if (move.message != message) {
            continue;
        }
        const int index = static_cast<int>(value1);
        switch (move.source) {
        case ETradeMoveSource::Inventory:
            g_clientState.MarkInventoryItemMoving(index);
            break;
        case ETradeMoveSource::Cart:
            g_clientState.MarkCartItemMoving(index);
            break;
        case ETradeMoveSource::Storage:
            g_clientState.MarkStorageItemMoving(index);
            break;
        }
        // With the second storage in use GMSG_REQ_STORAGE_PUT goes out as 0x09E1, otherwise as
        // 0x0364. GMSG_REQ_CART_PUT has 0 in that column, so it stays 0x0126 in both cases.
        const std::uint16_t id = move.secondStorageId != 0 && TradeSecondStorage() ? move.secondStorageId : move.id;
        SendFixedPacket(id, 8, [&](CPacketWriter& p) {
            // The index fills bytes 2 and 3 and the second value bytes 4 to 7, which with the id
            // makes the 8 bytes announced above.
            p.U16(2, static_cast<std::uint16_t>(value1));
            p.U32(4, static_cast<std::uint32_t>(value2));
        });
        return true;
    }
    switch (message) {
    case GMSG_REQ_STORAGE_CLOSE:
        SendFixedPacket(TradeSecondStorage() ? 0x09BE : 0x0193, 2, [](CPacketWriter&) { });
        return true;
    case GMSG_REQ_TRADE: {
        if (GetServiceType() == kTradeBlockingService && g_clientState.m_cmdNoTrade != 0) {
            ClearAndReport(kTradeBlockedMsg, kTradeRefusalColor);
            return true;
        }
        // The windows close and the shop lists empty before the name is looked up, so this happens
        // even when no request follows.
        SendMsg(GMSG_CLOSE_TRADE_WINDOWS);
        g_clientState.ClearShopItemLists();
        const auto accountId = static_cast<std::uint32_t>(value1);
        std::string name = GetActorName(accountId);
        // An actor without a name gets no request, and the earlier partner name then stays as it
        // was.
        if (!name.empty()) {
            exchangePartnerName = std::move(name);
            SendFixedPacket(0x00E4, 6, [&](CPacketWriter& p) { p.U32(2, accountId); });
        }
        return true;
    }
    case GMSG_REQ_TRADE_ADD_ITEM:
        RequestTradeAddItem(value1, value2);
        return true;
    default:
        return false;
    }
}

void CGameMode::RequestTradeAddItem(std::intptr_t index, std::intptr_t count)
{
    if (g_clientState.IsInTradeMySlots(static_cast<int>(index))) {
        ClearAndReport(kTradeItemTwiceMsg, kTradeRefusalColor);
        return;
    }
    // Index 0 is exempt from the limit on kinds, so it can still be offered when the slots are
    // full.
    if (index != 0 && g_clientState.IsTradeMySlotsFull()) {
        ClearAndReport(kTradeKindsFullMsg, kTradeRefusalColor);
        return;
    }
    if (exchangeOfferPending != 0) {
        return;
    }
    // Set before sending; from here on further offers are dropped without a message until the flag
    // is 0 again.
    exchangeOfferPending = 1;
    exchangeOfferedCount = static_cast<std::int32_t>(count);
    SendFixedPacket(0x00E8, 8, [&](CPacketWriter& p) {
        p.U16(2, static_cast<std::uint16_t>(index));
        p.U32(4, static_cast<std::uint32_t>(count));
    });
    if (g_ReplayMgr && g_ReplayMgr->IsRecording()) {
        CPacketWriter record(kTradeReplayPacketId, kTradeReplayLength);
        record.U16(2, kTradeReplayKind);
        record.U16(4, kTradeReplayLength);
        record.U32(6, static_cast<std::uint32_t>(exchangeOfferedCount));
        g_ReplayMgr->RecordPacket(record.Take(), CReplayMgr::kStampNow);
    }
}
