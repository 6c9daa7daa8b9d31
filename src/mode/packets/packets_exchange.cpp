/*
 * Runs the player-to-player exchange from the server's side of the talk: answers to a request,
 * answers to an own offer, and what the partner puts on the table. The row table maps packet ids
 * to lambdas that read fields at fixed offsets and call CGameMode handlers. An accepted request,
 * in either form, goes through ApplyExchangeStart, which empties both trade sides in g_clientState
 * and rebuilds the window; later packets then fill those sides. Some values are not in the
 * packets, so exchangePartnerName and exchangeOfferedCount must already be set when the answers
 * arrive.
 */
#include "gamedata/formatmsg.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/itemrecords.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint32_t kExchangeColor = 0x0000FF;
constexpr int kExchangeWnd = 31;
constexpr int kExchangePartnerMsg = 50;
constexpr int kPartnerRefusedNameMsg = 1708;
// The game mode's messages: 40 ends a conversation or shop visit, 53 reports a partner's
// offer the server sent with a negative count.
constexpr int kEndConversationMsg = 40;
constexpr int kNegativeOfferMsg = 53;

// 3 starts the exchange in both answer forms. 5 is tested only by the longer form; in the short
// form it reaches RequestAnswerMsg, which returns 0, so no line appears.
enum EExchangeAnswer : std::uint8_t { kAccepted = 3, kRefusedWithName = 5 };

// The line of a request answer other than the start; 0 for none.
int RequestAnswerMsg(std::uint8_t result)
{
    switch (result) {
    case 0: return 70;
    case 1: return 71;
    case 2: return 72;
    case 4: return 69;
    default: return 0;
    }
}

// Called only for results other than 0, since 0 means the offer was taken. A result without a
// case, such as 2, gives 0 and shows no line.
int OfferAnswerMsg(std::uint8_t result)
{
    switch (result) {
    case 1: return 73;
    case 3: return 1938;
    case 4: return 1939;
    default: return 0;
    }
}

// Offsets count from the start of the packet id, which fills bytes 0 and 1, so the first field
// sits at 2.
const SGamePacketRow kExchangeRows[] = {
    { 0x00E7, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvExchangeRequestResult(packet.U8(2)); } },
    { 0x01F5,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvExchangeRequestResultEx(packet.U8(2), packet.U32(3), packet.I16(7));
        } },
    { 0x00EA,
        [](CGameMode& mode, const CPacketView& packet) {
            mode.OnRecvExchangeOfferResult(packet.I16(2), packet.U8(4));
        } },
    { 0x080F, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvExchangeItem(packet); } },
    { 0x0A09, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvExchangeItemEx(packet); } },
};

} // namespace

std::span<const SGamePacketRow> ExchangePacketRows()
{
    return kExchangeRows;
}

void CGameMode::OnRecvExchangeRequestResult(std::uint8_t result)
{
    if (result == kAccepted) {
        // The short answer carries neither the partner's character id nor a level, so zeros stand
        // in for both.
        ApplyExchangeStart(0, 0);
    } else if (const int msg = RequestAnswerMsg(result); msg != 0) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine(GetMsgString(msg), kExchangeColor);
    }
}

void CGameMode::OnRecvExchangeRequestResultEx(std::uint8_t result, std::uint32_t partnerCharId, std::int16_t partnerLevel)
{
    if (result == kRefusedWithName) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine(FormatMsg(kPartnerRefusedNameMsg, exchangePartnerName), kExchangeColor);
    } else if (result == kAccepted) {
        ApplyExchangeStart(partnerCharId, partnerLevel);
    } else {
        // 3 and 5 are already handled, so the short form only picks a message here and cannot
        // start an exchange with zeros in place of the partner's values.
        OnRecvExchangeRequestResult(result);
    }
}

// The exchange starts from an empty window, even when one was open.
void CGameMode::ApplyExchangeStart(std::uint32_t partnerCharId, std::int16_t partnerLevel)
{
    SendMsg(kEndConversationMsg);
    exchangeOpen = 1;
    g_clientState.ClearTradeMySlots();
    g_clientState.ClearTradeYourSlots();
    if (m_host.HasWindow(kExchangeWnd)) {
        m_host.DeleteWindow(kExchangeWnd);
    }
    if (m_host.MakeWindow(kExchangeWnd)) {
        // The message carries a pointer into exchangePartnerName's own buffer, which holds good
        // only until that string is next changed.
        m_host.SendWindowMsg(kExchangeWnd, kExchangePartnerMsg,
            reinterpret_cast<std::intptr_t>(exchangePartnerName.c_str()), partnerCharId, partnerLevel);
    }
}

void CGameMode::OnRecvExchangeOfferResult(std::int16_t index, std::uint8_t result)
{
    // Cleared for refusals too, so a failed offer does not leave the pending mark standing.
    exchangeOfferPending = 0;
    itemChanged = 1;
    if (result == 0 && index != 0) {
        // The answer names only the inventory index; the amount is the one remembered when
        // offering. Offering 5 of a stack of 20 puts a record with count 5 on the table, and only
        // this local copy has its count changed.
        SItemInfo item = g_clientState.GetItemByIndex(index);
        item.m_count = exchangeOfferedCount;
        g_clientState.AddTradeItem(item);
    } else if (result == 0) {
        // The offered money leaves the own money; sums that do not fit stay at the limits.
        const auto add = [](int a, std::int64_t b) {
            // b is 64 bits wide, so the sum is formed in 64 bits before the clamp: INT32_MAX plus
            // 1 stays INT32_MAX instead of overflowing.
            return static_cast<int>(std::clamp<std::int64_t>(a + b, INT32_MIN, INT32_MAX));
        };
        // Index 0 with result 0 means money. The count is widened before the minus sign, so even
        // INT32_MIN can be negated. With 1000 owned and 300 offered, the own money becomes 700 and
        // the amount on the table grows by 300.
        g_clientState.m_own.m_money = add(g_clientState.m_own.m_money, -std::int64_t { exchangeOfferedCount });
        g_clientState.RefreshItemWnd();
        g_clientState.SetTradeMyDazo(add(g_clientState.m_tradeMyDazo, exchangeOfferedCount));
    } else if (const int msg = OfferAnswerMsg(result); msg != 0) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine(GetMsgString(msg), kExchangeColor);
    }
}

void CGameMode::OnRecvExchangeItem(const CPacketView& packet)
{
    ApplyExchangeItem(packet, false);
}

void CGameMode::OnRecvExchangeItemEx(const CPacketView& packet)
{
    ApplyExchangeItem(packet, true);
}

// An item or money the partner put on the table; item id 0 is money.
void CGameMode::ApplyExchangeItem(const CPacketView& packet, bool options, bool extraValues)
{
    const std::int32_t count = packet.I32(7);
    if (count < 0) {
        SendMsg(kNegativeOfferMsg);
    }
    const std::int32_t itemId = packet.I32(2);
    if (itemId == 0) {
        // The count is handed over as the partner's whole amount, not added to an earlier one as
        // on the own side.
        g_clientState.SetTradeYourDazo(count);
        return;
    }
    SItemInfo item;
    item.m_itemType = packet.U8(6);
    item.SetItemId(itemId);
    item.m_isIdentified = packet.U8(11);
    item.m_isDamaged = packet.U8(12);
    item.m_refineLevel = packet.U8(13);
    ReadItemCards(packet, 14, item);
    // The packet carries no inventory index for the partner's item, so the record gets -1 instead
    // of a slot number.
    item.m_index = -1;
    item.m_count = count;
    if (options) {
        // Options start at 30, after the cards read from 14. Only 0x0A09 asks for them; the
        // shorter 0x080F must not be read at these offsets.
        ReadItemOptions(packet, 30, item);
    }
    if (extraValues) {
        ReadItemExtraValues(packet, 55, 59, item);
    }
    g_clientState.AddTradeYourItem(item);
}
