/*
 * Turns the server's answers about items into state changes, chat lines and window messages: use,
 * wear, take-off, removal, storage, MVP rewards and trade. The two versions of the wear and
 * take-off answers code success differently, so thin handlers translate each into a success flag
 * for a common routine. Items are found in g_clientState by inventory index, and pending marks and
 * lock times kept in the game mode are released as answers arrive. Items held back for a trade
 * return to the inventory when the trade fails or is cancelled.
 */
#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "appbase/language.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "state/clientstate.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr std::uint32_t kResultFailureColor = 0x0000FF;
constexpr std::uint32_t kResultNoticeColor = 0xFFFF00;
constexpr std::uint32_t kResultBoundColor = 0x6EFFFF;
constexpr int kResultItemNoticeKind = 6;
constexpr int kResultItemRemovedKind = 5;
constexpr int kResultWearFailedMsg = 372;
constexpr int kResultEquipRefusedMsg = 1953;
constexpr int kResultItemRemovedMsg = 1609;
constexpr int kResultItemBoundMsg = 1328;
constexpr int kResultExchangeWnd = 31;
constexpr int kResultExchangeAcceptWnd = 32;
constexpr int kResultStorageCountMsg = 55;
constexpr int kResultTradeRequestMsg = 50;
constexpr int kResultTradeItemAddedMsg = 51;
constexpr int kResultTradeItemRefusedMsg = 52;
// The item ids above 500 and below 600 (the potions) show the use effect on the own character.
constexpr int kResultPotionIdsAbove = 500;
constexpr int kResultPotionIdsBelow = 600;
// The mvp text is built in a buffer of 256 bytes.
constexpr std::size_t kResultMvpTextBytes = 255;
// The game mode's message that ends an item drag; the trade answer that refuses.
constexpr int kResultEndDragMsg = 18;
constexpr int kResultTradeRefused = 4;

const SGamePacketRow kItemResultRows[] = {
    { 0x00A8, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvUseItemResult(packet.U16(2), packet.I16(4), packet.U8(6));
      }> },
    { 0x00AA, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvWearResult(packet.U16(2), packet.U16(4), packet.U16(6), packet.U8(8));
      }> },
    { 0x08D0, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvWearResultV2(packet.U16(2), packet.U16(4), packet.U16(6), packet.U8(8));
      }> },
    { 0x00AC, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          // The two bytes at 2 are not handed on: a take-off is applied by its location alone.
          mode.OnRecvTakeOffResult(packet.U16(4), packet.U8(6));
      }> },
    { 0x08D1, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvTakeOffResultV2(packet.U16(4), packet.U8(6));
      }> },
    { 0x00AF, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvItemRemoved(packet.U16(2), packet.I16(4));
      }> },
    { 0x02D3, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemBindNotice(packet.U16(2)); }> },
    { 0x00F2, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvStorageCount(packet.I16(2), packet.I16(4));
      }> },
    { 0x00F6, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvStorageItemRemoved(packet.I16(2), packet.U32(4));
      }> },
    { 0x00F8, WholeOnly<[](CGameMode& mode, const CPacketView&) { mode.OnRecvStorageClosed(); }> },
    { 0x010A, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMvpItem(packet.U32(2)); }> },
    { 0x010B, WholeOnly<[](CGameMode& mode, const CPacketView&) { mode.OnRecvMvpExp(); }> },
    { 0x010D, WholeOnly<[](CGameMode& mode, const CPacketView&) { mode.OnRecvMvpNone(); }> },
    { 0x00E5, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvTradeRequest(packet.Name(2)); }> },
    { 0x01F4, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          // The name fills the 24 bytes from 2 to 25, which puts the character id at 26 and the
          // level at 30.
          mode.OnRecvTradeRequestV2(packet.Name(2), packet.U32(26), packet.I16(30));
      }> },
    { 0x00EC,
        WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvTradeItemAddResult(packet.U8(2)); }> },
    { 0x00EE, WholeOnly<[](CGameMode& mode, const CPacketView&) { mode.OnRecvTradeCancelled(); }> },
    { 0x00F0, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvTradeComplete(packet.U8(2)); }> },
    { 0x00F1, WholeOnly<[](CGameMode& mode, const CPacketView&) { mode.OnRecvTradeItemsReturned(); }> },
};

} // namespace

std::span<const SGamePacketRow> ItemResultPacketRows()
{
    return kItemResultRows;
}

int CGameMode::ItemDecreaseTo(int count, int left)
{
    // The server names the count left, but DecreaseItem wants the number to take off. With 10
    // held, 7 left gives 3, 12 left gives 0 and -5 left gives 10, so a decrease never raises the
    // count or goes beyond what is held. The 64-bit subtraction cannot overflow. The inner max
    // keeps the upper bound at 0 or more, since std::clamp requires it not to lie below the lower
    // one.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t { count } - left, 0, std::max(count, 0)));
}

void CGameMode::OnRecvUseItemResult(std::uint16_t index, std::int16_t countLeft, std::uint8_t result)
{
    // A copy from before the decrease, so the id can still be read when the last piece has been
    // used.
    const SItemInfo item = g_clientState.GetItemByIndex(index);
    if (result != 0 && item.m_index != 0) {
        g_clientState.DecreaseItem(index, ItemDecreaseTo(item.m_count, countLeft));
        const int itemId = item.ItemIdNumber();
        // Both ends are excluded: 501 and 599 show the effect, 500 and 600 do not.
        if (itemId > kResultPotionIdsAbove && itemId < kResultPotionIdsBelow) {
            if (CGameActor* own = OwnPlayer()) {
                own->SendMsg(nullptr, AMSG_WARP_EFFECT, 0, 0, 0, 0);
            }
        }
    }
    // Cleared whatever the result and even for an unknown index, so a refused use does not stay
    // marked as pending.
    itemUsePending = 0;
}

void CGameMode::OnRecvWearResult(std::uint16_t index, std::uint16_t location, std::uint16_t look, std::uint8_t result)
{
    // In this version 1 is success, 0 and 2 print the failure line, and other values fail without
    // a word.
    ApplyWearResult(index, location, look, result == 1, result == 0 || result == 2 ? kResultWearFailedMsg : 0);
}

void CGameMode::OnRecvWearResultV2(std::uint16_t index, std::uint16_t location, std::uint16_t look, std::uint8_t result)
{
    // Here 0 is success and 1 the refusal with a line of its own. Passing these values to the
    // first version would swap success and failure.
    ApplyWearResult(index, location, look, result == 0, result == 1 ? kResultEquipRefusedMsg : 0);
}

// Any answer lifts the two-second lock on equip requests at once.
void CGameMode::ApplyWearResult(
    std::uint16_t index, std::uint32_t location, std::uint16_t look, bool success, int failureMsg)
{
    // Setting the time back by the full throttle makes the lock look expired already: at 50000 ms
    // with two seconds it becomes 48000. This stands before the result check, so a refusal lifts
    // the lock as well.
    lastItemActionTime = plat::Ms32() - kItemThrottleMs;
    if (success) {
        SItemInfo item = g_clientState.GetItemByIndex(index);
        // An index that is not held changes nothing. The location and look are those of the
        // server's answer, and they must be in the copy before OnItemEquipped receives it.
        if (item.m_index != 0) {
            item.m_wearLocation = static_cast<int>(location);
            item.m_viewKind = look;
            g_clientState.OnItemEquipped(item);
        }
    } else if (failureMsg != 0) {
        m_host.AddChatLineOfKind(GetMsgString(failureMsg), kResultFailureColor, kResultItemNoticeKind);
    }
}

void CGameMode::OnRecvTakeOffResult(std::uint16_t location, std::uint8_t result)
{
    // Every nonzero result is a success in this version.
    ApplyTakeOffResult(location, result != 0);
}

void CGameMode::OnRecvTakeOffResultV2(std::uint16_t location, std::uint8_t result)
{
    // The sense is reversed: only 0 succeeds. Result 1 also prints the refusal line, while higher
    // values fail silently; the lock is lifted in each case.
    ApplyTakeOffResult(location, result == 0);
    if (result == 1) {
        m_host.AddChatLineOfKind(GetMsgString(kResultEquipRefusedMsg), kResultFailureColor, kResultItemNoticeKind);
    }
}

void CGameMode::ApplyTakeOffResult(std::uint32_t location, bool success, std::uint16_t index)
{
    // Take-off has a lock time of its own, apart from the one that wear answers reset. It too is
    // lifted before the result is looked at.
    lastUnequipTime = plat::Ms32() - kItemThrottleMs;
    // A location of 0 names no slot, so there is nothing to take off even when the answer says
    // success.
    if (!success || location == 0) {
        return;
    }
    const int mask = static_cast<int>(location);
    // The second set is kept apart from the normal slots and needs its own call, which goes by the
    // mask alone. The index matters only for the normal slots.
    if (CClientState::IsEquipLocationMask(mask)) {
        g_clientState.TakeOffSecondSet(mask);
    } else {
        g_clientState.OnItemUnequipped(mask, index);
    }
}

void CGameMode::OnRecvItemRemoved(std::uint16_t index, std::int16_t amount)
{
    // Held items go back first, so the lookup and the decrease below work on the inventory with
    // those items in it.
    if (heldItemsFlag != 0) {
        heldItemsFlag = 0;
        g_clientState.ReturnHeldItems();
    }
    const SItemInfo item = g_clientState.GetItemByIndex(index);
    // The name comes from the copy taken before the decrease, which may remove the last piece. An
    // amount of 0 or less, or an index not held, prints no line.
    if (item.m_index != 0 && amount > 0) {
        m_host.AddChatLineOfKind(FormatMsg(kResultItemRemovedMsg, item.GetFullName(), amount), kResultNoticeColor, kResultItemRemovedKind);
    }
    // A negative amount would raise the count.
    g_clientState.DecreaseItem(index, std::max<int>(amount, 0));
    itemDropPending = 0;
}

void CGameMode::OnRecvItemBindNotice(std::uint16_t index)
{
    // Only the player is told; the item itself is not changed here.
    const SItemInfo item = g_clientState.GetItemByIndex(index);
    if (item.m_index != 0) {
        m_host.AddChatLine(FormatMsg(kResultItemBoundMsg, item.GetFullName()), kResultBoundColor);
    }
}

void CGameMode::OnRecvStorageCount(std::int16_t stored, std::int16_t capacity)
{
    // Made first, so that the message has a window to reach even when the count arrives before the
    // storage is open.
    m_host.MakeWindow(CClientState::kStorageWnd);
    m_host.SendWindowMsg(CClientState::kStorageWnd, kResultStorageCountMsg, stored, capacity);
}

void CGameMode::OnRecvStorageItemRemoved(std::int16_t index, std::uint32_t amount)
{
    // The amount is unsigned: taken as it is, a large one would wrap the count upward.
    const int held = std::max(g_clientState.FindStorageItem(index).m_count, 0);
    // DecreaseStorageItem takes its index and amount from an item, so an otherwise blank one
    // carries them.
    SItemInfo item;
    item.m_index = index;
    // The smaller value is chosen in unsigned arithmetic, where held, already 0 or more, keeps its
    // value. An amount of 4294967295 with 30 held takes off 30, and the result always fits an int.
    item.m_count = static_cast<int>(std::min<std::uint32_t>(amount, static_cast<std::uint32_t>(held)));
    g_clientState.DecreaseStorageItem(item);
    itemChanged = 1;
}

void CGameMode::OnRecvStorageClosed()
{
    m_host.DeleteWindow(CClientState::kStorageWnd);
    // The storage has to be emptied at this point, because the start of a bracketed storage list
    // opens the window without clearing. Items left here would mix with the next list.
    g_clientState.ClearStorageList();
}

void CGameMode::OnRecvMvpItem(std::uint32_t itemId)
{
    // The reward need not be in the inventory: an item with nothing but its id, stored as text, is
    // enough to ask for the name.
    SItemInfo item;
    item.m_itemId = std::to_string(itemId);
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLine(GetMsgString(143) + item.GetFullName() + GetMsgString(144), kResultNoticeColor);
}

void CGameMode::OnRecvMvpExp()
{
    m_host.SendManagerMsg(kChatShowMsg);
    // The limit applies to the joined text, not to each part. It is one less than the buffer's 256
    // bytes, leaving room for the closing zero.
    m_host.AddChatLine(CutAtCharacter(std::string(GetMsgString(145)) + GetMsgString(146), kResultMvpTextBytes), kResultNoticeColor);
}

void CGameMode::OnRecvMvpNone()
{
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLine(GetMsgString(147), kResultFailureColor);
}

void CGameMode::OnRecvTradeRequest(const std::string& name)
{
    // This version carries the name alone, so the id and level go on as 0.
    ApplyTradeRequest(name, 0, 0);
}

void CGameMode::OnRecvTradeRequestV2(const std::string& name, std::uint32_t charId, std::int16_t level)
{
    ApplyTradeRequest(name, charId, level);
}

// With the refusal switch on, the request is answered at once and the player never asked.
void CGameMode::ApplyTradeRequest(const std::string& name, std::uint32_t charId, std::int16_t level)
{
    // The refusal leaves the accept window and the stored partner name as they were.
    if (g_clientState.m_cmdNoTrade != 0) {
        SendMsg(GMSG_REQ_TRADE_REPLY, kResultTradeRefused);
        return;
    }
    m_host.MakeWindow(kResultExchangeAcceptWnd);
    // The name travels as a bare address that is good only while the string lives, so the window
    // must take what it needs during the message.
    m_host.SendWindowMsg(
        kResultExchangeAcceptWnd, kResultTradeRequestMsg, reinterpret_cast<std::intptr_t>(name.c_str()), charId, level);
    exchangePartnerName = name;
}

void CGameMode::OnRecvTradeItemAddResult(std::uint8_t result)
{
    // Without an exchange window the answer has nowhere to go, and results above 1 have no meaning
    // here; both are dropped.
    if (!m_host.HasWindow(kResultExchangeWnd) || result > 1) {
        return;
    }
    m_host.SendWindowMsg(kResultExchangeWnd, result == 0 ? kResultTradeItemAddedMsg : kResultTradeItemRefusedMsg);
}

void CGameMode::OnRecvTradeCancelled()
{
    exchangeOfferPending = 0;
    exchangeOpen = 0;
    // The drag is ended while the exchange window still exists and before the held items go back.
    SendMsg(kResultEndDragMsg);
    m_host.DeleteWindow(kResultExchangeWnd);
    // A cancel can come while the request is still being asked or after the trade has opened, so
    // both windows are closed.
    m_host.DeleteWindow(kResultExchangeAcceptWnd);
    heldItemsFlag = 0;
    g_clientState.ReturnHeldItems();
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLine(GetMsgString(74), kResultFailureColor);
}

void CGameMode::OnRecvTradeComplete(std::uint8_t result)
{
    exchangeOpen = 0;
    SendMsg(kResultEndDragMsg);
    m_host.DeleteWindow(kResultExchangeWnd);
    m_host.SendManagerMsg(kChatShowMsg);
    // On success the held items are not returned here, as they belong to the trade. Result 1 gives
    // them back. Other values close the window without a line.
    if (result == 0) {
        m_host.AddChatLine(GetMsgString(75), kResultNoticeColor);
    } else if (result == 1) {
        heldItemsFlag = 0;
        g_clientState.ReturnHeldItems();
        m_host.AddChatLine(GetMsgString(76), kResultFailureColor);
    }
}

void CGameMode::OnRecvTradeItemsReturned()
{
    // Only the items are given back; the trade windows and the exchange marks are not touched.
    heldItemsFlag = 0;
    g_clientState.ReturnHeldItems();
}
