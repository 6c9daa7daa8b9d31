/*
 * Carries out the item services: lists and results for identifying, card insertion, refining,
 * repair and crafting, along with item use, arrow and monster information packets. List packets
 * fill a choice window by sending it one message per entry; result packets print lines, start
 * effects on the player's actor or change items. Items are taken from g_clientState as copies by
 * inventory index, so an edit counts only once it is stored again. Refine, repair and craft lists
 * turn an empty list away before touching a window, while identify and card lists open theirs
 * regardless.
 */
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/inventoryindex.h"
#include "ui/manager/windowids.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr std::uint32_t kServiceDoneColor = 0xFFFF00;
constexpr std::uint32_t kServiceFailedColor = 0x0000FF;
constexpr std::uint32_t kServiceAmmoColor = 0xFFFF64;
constexpr int kServiceEmptyListMsg = 424;

// The choice windows and their messages.
constexpr int kIdentifyWnd = 73;
constexpr int kCardInsertWnd = 74;
constexpr int kMakeTargetWnd = 79;
constexpr int kRepairWnd = 107;
constexpr int kWeaponRefineWnd = 111;
constexpr int kMonsterInfoWnd = 77;
// One message number with arguments that depend on the window: the identify and card windows get
// the id text and the index, the weapon refine window the id and the index, the repair window a
// whole record and the crafting window the id alone.
constexpr int kServiceAddEntryMsg = 31;
constexpr int kServiceRedrawMsg = 60;
constexpr int kServiceClearMsg = 75;
constexpr int kServiceCardIndexMsg = 77;
constexpr int kMonsterInfoMsg = 79;

// The index lists carry a 16-bit inventory index each from offset 4; the refine and repair
// lists 23-byte records (index, item id, ...); the crafting list 16-byte records (item id, ...).
constexpr std::size_t kServiceIndexBytes = 2;
constexpr std::size_t kServiceRepairRecordBytes = 23;
constexpr std::size_t kServiceCraftRecordBytes = 16;
// Counts the whole packet with its 16-bit id, since the copy is made from offset 0.
constexpr std::size_t kMonsterInfoBytes = 29;

constexpr int kRefineSuccessEffect = 154;
constexpr int kRefineFailureEffect = 155;
constexpr int kResultStepStage = 2;
constexpr int kResultFirstStep = 3;
// The crafting results 0 to 7 and the effect each shows on the player; from result 2 on, an
// effect of the same id that still runs is ended first.
constexpr std::array<int, 8> kCraftEffects { 154, 155, 305, 306, 1015, 1016, 1017, 1018 };
constexpr std::int16_t kCraftFirstRestarted = 2;

constexpr int kUsedItemMarked = 607;
// The monsters whose information the window never shows.
constexpr std::array<std::uint16_t, 5> kHiddenMonsterIds { 1285, 1286, 1287, 1829, 1830 };

const SGamePacketRow kItemServiceRows[] = {
    { 0x0177, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvIdentifyList(packet); }> },
    { 0x0179, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvIdentifyResult(packet.I16(2), packet.U8(4));
      }> },
    { 0x017B, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCardInsertList(packet); }> },
    { 0x017D, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvCardInsertResult(packet.I16(2), packet.I16(4), packet.U8(6));
      }> },
    { 0x0221, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvWeaponRefineList(packet); }> },
    { 0x0188, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvRefineResult(packet.I16(2), packet.I16(4), packet.I16(6));
      }> },
    { 0x01FC, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvRepairList(packet); }> },
    { 0x01FE, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvRepairResult(packet.U8(4)); }> },
    { 0x018D, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvCraftList(packet); }> },
    { 0x018F, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvCraftResult(packet.I16(2));
      }> },
    { 0x0223, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvItemChangeResult(packet.I32(2), packet.I32(6));
      }> },
    { 0x01C8, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvItemUseAck(packet.U16(2), packet.I32(4), packet.U32(8), packet.I16(12), packet.U8(14));
      }> },
    { 0x013C, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvAmmoIndex(packet.I16(2)); }> },
    { 0x013B, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvAmmoFailure(packet.I16(2)); }> },
    { 0x018C, WholeOnly<[](CGameMode& mode, const CPacketView& packet) { mode.OnRecvMonsterInfo(packet); }> },
};

// The inventory item of an index; false when there is none (its copy has index 0).
bool FindServiceItem(int index, SItemInfo& item)
{
    // The caller's item is overwritten even when the answer is false. It is a copy, so changes to
    // it have to be handed back to the client state.
    item = g_clientState.GetItemByIndex(index);
    return item.m_index != 0;
}

// The line of an arrow failure of reason 3 by the player's display job; 0 for none.
int AmmoJobMsg(int displayJob)
{
    switch (displayJob) {
    case 12:
    case 4013:
    case 4035:
    case 4059:
    case 4065:
    case 4101:
        return 1040;
    case 24:
        return 1175;
    case 25:
    case 4222:
        return 0;
    default:
        return 245;
    }
}

} // namespace

std::span<const SGamePacketRow> ItemServicePacketRows()
{
    return kItemServiceRows;
}

// The identify and card windows take the existing items of the listed indexes, by item id text.
void CGameMode::FillItemChoiceWindow(int windowId, const CPacketView& packet, bool withCardIndex)
{
    m_host.MakeWindow(windowId);
    // A window still open from an earlier list would otherwise keep its old entries next to the
    // new ones.
    m_host.SendWindowMsg(windowId, kServiceClearMsg);
    // The entries name only the equipment, so the card window is told separately, and before them,
    // which card is to be inserted.
    if (withCardIndex) {
        m_host.SendWindowMsg(windowId, kServiceCardIndexMsg, pendingCardIndex);
    }
    const std::size_t count = packet.RecordCount(kListHeadBytes, kServiceIndexBytes);
    // Built once from the item list as it stands now. The pointers it yields are used only inside
    // the loop, which does not change the list.
    const CInventoryIndex inventory(g_clientState.m_itemList);
    for (std::size_t n = 0; n < count; ++n) {
        const std::int16_t index = packet.I16(kListHeadBytes + n * kServiceIndexBytes);
        // Index 0 is no item, as FindServiceItem has it. The window copies the text.
        const SItemInfo* item = index != 0 ? inventory.Find(index) : nullptr;
        if (item) {
            m_host.SendWindowMsg(windowId, kServiceAddEntryMsg, ToArg(item->m_itemId.c_str()), index);
        }
    }
    // One redraw after the last entry. It also runs when no entry was added, so an empty list
    // shows an empty window.
    m_host.SendWindowMsg(windowId, kServiceRedrawMsg);
}

// A service list without records tells the player so and leaves the windows as they are.
bool CGameMode::RefuseEmptyServiceList(std::size_t count)
{
    // True means that the caller must stop. It is asked before a window is made or deleted, so an
    // empty list does not close a window that is in use.
    if (count != 0) {
        return false;
    }
    m_host.ShowMsgBox(GetMsgString(kServiceEmptyListMsg), kBoxTitle, kBoxWidth, kBoxHeight);
    return true;
}

void CGameMode::OnRecvIdentifyList(const CPacketView& packet)
{
    FillItemChoiceWindow(kIdentifyWnd, packet, false);
}

void CGameMode::OnRecvIdentifyResult(std::int16_t index, std::uint8_t result)
{
    // Result 0 prints its line even if the item is no longer held; only the update needs the item.
    // Results above 1 are ignored.
    if (result == 0) {
        m_host.AddChatLine(GetMsgString(491), kServiceDoneColor);
        SItemInfo item;
        if (FindServiceItem(index, item)) {
            item.m_isIdentified = 1;
            g_clientState.UpdateInventoryItem(item, true);
        }
    } else if (result == 1) {
        m_host.AddChatLine(GetMsgString(492), kServiceFailedColor);
    }
}

void CGameMode::OnRecvCardInsertList(const CPacketView& packet)
{
    FillItemChoiceWindow(kCardInsertWnd, packet, true);
}

// The card is used up even when the equipment has no free slot left for it.
void CGameMode::OnRecvCardInsertResult(std::int16_t equipIndex, std::int16_t cardIndex, std::uint8_t result)
{
    // Result 1 is the failure, 0 the success, and other values change nothing.
    if (result == 1) {
        m_host.AddChatLine(GetMsgString(494), kServiceFailedColor);
        return;
    }
    if (result != 0) {
        return;
    }
    m_host.AddChatLine(GetMsgString(493), kServiceDoneColor);
    SItemInfo equipment;
    SItemInfo card;
    // Both items must be held before either is changed. Otherwise a card could be used up with no
    // equipment to receive it.
    if (!FindServiceItem(equipIndex, equipment) || !FindServiceItem(cardIndex, card)) {
        return;
    }
    // A slot holding 0 is free, and the first such slot is taken: with 4001 in the first slot and
    // 0 in the second, the card goes into the second.
    const auto freeSlot = std::find(equipment.m_cards.begin(), equipment.m_cards.end(), 0);
    if (freeSlot != equipment.m_cards.end()) {
        *freeSlot = card.ItemIdNumber();
    }
    g_clientState.DecreaseItem(cardIndex, 1);
    // The slot was filled in a copy, so without this call the card would be gone and the equipment
    // unchanged.
    g_clientState.UpdateInventoryItem(equipment, true);
}

void CGameMode::OnRecvWeaponRefineList(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kListHeadBytes, kServiceRepairRecordBytes);
    if (RefuseEmptyServiceList(count)) {
        return;
    }
    m_host.MakeWindow(kWeaponRefineWnd);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = kListHeadBytes + n * kServiceRepairRecordBytes;
        // The record has the index at 0 and the item id at 2, but the message takes the id first.
        m_host.SendWindowMsg(kWeaponRefineWnd, kServiceAddEntryMsg, packet.I32(at + 2), packet.I16(at));
    }
}

// The refining window plays the result itself; otherwise the player's actor and the chat show it.
void CGameMode::OnRecvRefineResult(std::int16_t result, std::int16_t index, std::int16_t level)
{
    // The level is the finished value, not a step to add, so applying it twice leaves the same
    // item. Each call looks the item up afresh, and an index that is not held changes nothing.
    const auto applyLevel = [index, level] {
        SItemInfo item;
        if (FindServiceItem(index, item)) {
            item.m_refineLevel = level;
            g_clientState.UpdateInventoryItem(item, true);
        }
    };
    // Done before the window check, because that branch returns early and the new level must be
    // stored there too.
    applyLevel();
    if (m_host.HasWindow(kRefiningWnd)) {
        // The cast gives null when the window does not offer this interface, and then no step is
        // set.
        auto* refining = dynamic_cast<IRefiningResult*>(m_host.GetWindow(kRefiningWnd));
        if (refining && result >= 0 && result <= 3) {
            // Results 0 to 3 become steps 3 to 6; a value outside that range leaves the window's
            // step alone.
            refining->SetResultStep(kResultStepStage, kResultFirstStep + result);
        }
        return;
    }
    int effectId = 0;
    int msgId = 0;
    // Results 1 and 2 share the failure effect and differ only in their line. Other values, among
    // them the 3 that the refining window accepts, show nothing here.
    switch (result) {
    case 0:
        effectId = kRefineSuccessEffect;
        msgId = 498;
        break;
    case 1:
        effectId = kRefineFailureEffect;
        msgId = 499;
        break;
    case 2:
        effectId = kRefineFailureEffect;
        msgId = 1537;
        break;
    default:
        break;
    }
    if (effectId != 0) {
        // The actor may be missing; the effect is then skipped, but the chat line still appears.
        if (CGameActor* own = OwnPlayer()) {
            LaunchActorEffect(*own, effectId);
        }
        m_host.AddChatLine(GetMsgString(msgId), kServiceDoneColor);
    }
    applyLevel();
}

// The repair window is made anew for each list; each entry gets its own copy of the record.
void CGameMode::OnRecvRepairList(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kListHeadBytes, kServiceRepairRecordBytes);
    if (RefuseEmptyServiceList(count)) {
        return;
    }
    m_host.DeleteWindow(kRepairWnd);
    m_host.MakeWindow(kRepairWnd);
    for (std::size_t n = 0; n < count; ++n) {
        // A local array that is gone after this pass of the loop, so the window cannot keep the
        // address it is sent.
        const auto record = packet.Array<kServiceRepairRecordBytes>(kListHeadBytes + n * kServiceRepairRecordBytes);
        m_host.SendWindowMsg(kRepairWnd, kServiceAddEntryMsg, ToArg(record.data()));
    }
}

void CGameMode::OnRecvRepairResult(std::uint8_t result)
{
    // No item changes here: 0 and 1 each print a line, and other values print nothing.
    if (result == 0) {
        m_host.AddChatLine(GetMsgString(813), kServiceDoneColor);
    } else if (result == 1) {
        m_host.AddChatLine(GetMsgString(814), kServiceFailedColor);
    }
}

void CGameMode::OnRecvCraftList(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kListHeadBytes, kServiceCraftRecordBytes);
    if (RefuseEmptyServiceList(count)) {
        return;
    }
    // Deleting the old window first removes the entries of an earlier list. Of each 16-byte record
    // only the leading item id is sent on.
    m_host.DeleteWindow(kMakeTargetWnd);
    m_host.MakeWindow(kMakeTargetWnd);
    for (std::size_t n = 0; n < count; ++n) {
        m_host.SendWindowMsg(
            kMakeTargetWnd, kServiceAddEntryMsg, packet.I32(kListHeadBytes + n * kServiceCraftRecordBytes));
    }
}

// The product's item id (offset 4) shows nowhere.
void CGameMode::OnRecvCraftResult(std::int16_t result)
{
    CGameActor* own = OwnPlayer();
    // The sign is tested first, so the cast sees only values from 0 up, and the result is known to
    // lie inside the effect table before it is used as an index.
    if (!own || result < 0 || static_cast<std::size_t>(result) >= kCraftEffects.size()) {
        return;
    }
    // Result 0 gives effect 154 and result 4 gives effect 1015.
    const int effectId = kCraftEffects[static_cast<std::size_t>(result)];
    if (result >= kCraftFirstRestarted && IsEffectRunning(*own, effectId)) {
        EndOneActorEffect(*own, effectId);
    }
    LaunchActorEffect(*own, effectId);
}

void CGameMode::OnRecvItemChangeResult(std::int32_t result, std::int32_t itemId)
{
    static constexpr std::uint32_t kColors[] = { 0xFFFF00, 0xCDCD00, 0xC8C8FF, 0xC8C8FF };
    if (result < 0 || result > 3) {
        return;
    }
    // This item serves only to build a name: it is made from the id and marked as identified
    // before GetFullName is asked.
    SItemInfo item;
    item.SetItemId(itemId);
    item.m_isIdentified = 1;
    m_host.AddChatLine(FormatMsg(911 + result, item.GetFullName()), kColors[result]);
}

// A use never raises the item's count: a count left above the held one takes nothing off.
void CGameMode::OnRecvItemUseAck(
    std::uint16_t index, std::int32_t itemId, std::uint32_t accountId, std::int16_t countLeft, std::uint8_t result)
{
    // The packet also tells of other players' item use. Their index refers to their own inventory,
    // so only an answer for this account may change items or lift the pending mark.
    if (accountId == static_cast<std::uint32_t>(g_clientState.m_accountId)) {
        // Cleared before the result is read, so a refused use is no longer pending either.
        itemUsePending = 0;
        if (result == 0) {
            return;
        }
        SItemInfo item;
        if (FindServiceItem(index, item)) {
            // With 5 held and 4 left, 1 is taken off. The copy keeps the item's id readable below
            // even if that was the last piece.
            g_clientState.DecreaseItem(index, ItemDecreaseTo(item.m_count, countLeft));
            if (item.ItemIdNumber() == kUsedItemMarked) {
                item607Mark = 0;
            }
        }
    }
    // Reached for the player and for others alike. The player's own failures have returned above,
    // so this test holds back the failed uses of others.
    if (result != 0) {
        ShowItemUseEffect(itemId, accountId);
    }
}

// An arrow slot answer lifts the two-second lock on equip requests at once.
void CGameMode::OnRecvAmmoIndex(std::int16_t index)
{
    g_clientState.SetAmmoIndex(index);
    lastItemActionTime = plat::Ms32() - kItemThrottleMs;
}

void CGameMode::OnRecvAmmoFailure(std::int16_t reason)
{
    static constexpr int kMsgs[] = { 242, 243, 244 };
    static constexpr std::uint32_t kColors[] = { 0x0000FF, kServiceAmmoColor, kServiceAmmoColor };
    if (reason >= 0 && reason <= 2) {
        m_host.SendManagerMsg(kChatShowMsg);
        m_host.AddChatLine(GetMsgString(kMsgs[reason]), kColors[reason]);
    } else if (reason == 3) {
        // The line depends on the display job, and a job without one gives 0 and stays silent.
        // Unlike the branch above, this one sends no message to show the chat.
        if (const int msgId = AmmoJobMsg(g_clientState.GetDisplayJob()); msgId != 0) {
            m_host.AddChatLine(GetMsgString(msgId), kServiceAmmoColor);
        }
    }
}

// The window keeps its own copy of the packet's bytes.
void CGameMode::OnRecvMonsterInfo(const CPacketView& packet)
{
    const std::uint16_t monsterId = packet.U16(2);
    // Tested before the window is made, so a hidden monster neither opens the window nor replaces
    // what an open one shows.
    if (std::find(kHiddenMonsterIds.begin(), kHiddenMonsterIds.end(), monsterId) != kHiddenMonsterIds.end()) {
        return;
    }
    // Copied from offset 0 with the packet id included, so positions in the record are the same as
    // positions in the packet.
    const auto record = packet.Array<kMonsterInfoBytes>(0);
    m_host.MakeWindow(kMonsterInfoWnd);
    m_host.SendWindowMsg(kMonsterInfoWnd, kMonsterInfoMsg, ToArg(record.data()));
}
