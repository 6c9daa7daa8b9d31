/*
 * Tracks what the mouse is dragging in m_drag and turns drops and item actions into server
 * packets. A Begin method fills the record; DropDragged first offers it to the windows and, if
 * none takes it, decides by the drag's source whether it becomes a drop request, a question for
 * the count or nothing. EndDrag resets the record. The equip, use and swap requests test the
 * player's state before they send. Several actions share lastItemActionTime through
 * ItemGatePasses, so a request that stamps it also holds back the next drop or equip.
 */
#include "mode/game/gamemode.h"

#include "actor/gameactor.h"
#include "appmode/modemsg.h"
#include "gamedata/bartermarketitemmgr.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/fixedpacket.h"
#include "mode/packets/handlerids.h"
#include "net/packetwriter.h"
#include "platform/clock.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>

namespace {

constexpr std::uint32_t kDragRedColor = 0x0000FF;
constexpr std::uint32_t kDragSwapAllColor = 0xC8FF00;
constexpr int kDragSwapAllChatKind = 6;
constexpr std::uint32_t kDragSwapAllGapMs = 10000;

constexpr int kDragInventoryWnd = 8;
constexpr int kDragNpcSayWnd = 16;
constexpr int kDragNpcChooseWnd = 17;
constexpr int kDragTradeWnd = 31;
constexpr int kDragStorageWnd = 33;
constexpr int kDragShortcutBarDropWnd = 36;
constexpr int kDragVendingMakeWnd = 41;
constexpr int kDragVendingPurchaseWnd = 44;
constexpr int kDragVendingMyShopWnd = 45;
constexpr int kDragEquipConfirmWnd = 138;
constexpr int kDragQuickSlotWnd = 159;
constexpr int kDragMailComposeWnd = 264;
constexpr int kDragItemBoxWnd = 290;
constexpr int kDragRefiningWnd = 295;
constexpr int kDragDropRefusingWnd = 296;
constexpr int kDragUpgradeBoxWnd = 302;
constexpr int kDragBarterWnd = 334;
// This value and kDragEquipConfirmMsg are messages sent to windows; the Msg constants from
// kDragTradeRefusalMsg on are ids of texts shown to the player.
constexpr int kDragDropCountMsg = 13;
constexpr int kDragEquipConfirmMsg = 91;
constexpr int kDragCastGaugeOverhead = 2;

constexpr int kDragTradeRefusalMsg = 1699;
constexpr int kDragDamagedMsg = 699;
constexpr int kDragSeatedItemMsg = 663;
constexpr int kDragAmmoWornMsg = 657;
constexpr int kDragItemWndDropMsg = 1696;
constexpr int kDragOpenItemWndMsg = 690;
constexpr int kDragCloseEquipWndMsg = 189;
constexpr int kDragCloseMailWndMsg = 2736;
constexpr int kDragSwapAllWaitMsg = 3230;

// Seated, these items cannot be used.
constexpr std::array<int, 6> kDragSeatedRefusedItems { 601, 602, 611, 605, 606, 22547 };
// The one item usable while the body state holds the character.
constexpr int kDragHeldBodyItem = 12725;
constexpr int kDragSeatedAction = 6;
// Item types whose swap-set place is the ammunition.
constexpr std::array<int, 4> kDragAmmoTypes { 10, 16, 17, 19 };

// Keeps the low 16 bits, the width of the packet fields for index and count: -1 goes out as
// 0xFFFF.
std::uint16_t DragU16(std::intptr_t value)
{
    return static_cast<std::uint16_t>(value);
}
std::uint32_t DragU32(std::intptr_t value)
{
    return static_cast<std::uint32_t>(value);
}

} // namespace

// Replaces any earlier drag. The record is cleared before the index test, so an empty item (index
// 0) leaves no drag at all instead of the old one.
void CGameMode::BeginItemDrag(int kind, const SItemInfo& item, int count, int slot)
{
    m_host.ShowWindow(kItemDropCountWnd, false);
    ClearDrag();
    if (item.m_index == 0) {
        return;
    }
    m_drag.m_kind = kind;
    m_drag.m_isSkill = 0;
    m_drag.m_index = item.m_index;
    m_drag.m_count = count;
    // DrawDraggedIcon loads the icon by this name and clears the drag when it is empty.
    m_drag.m_resName = g_clientState.GetItemResName(item.m_itemId, item.m_isIdentified != 0);
    // Despite its name, this field holds the item id; GetDraggedBarterGood reads it back as such.
    m_drag.m_itemName = item.m_itemId;
    m_drag.m_location = item.m_location;
    m_drag.m_wearState = item.m_wearLocation;
    m_drag.m_itemType = item.m_itemType;
    m_drag.m_identified = item.m_isIdentified;
    m_drag.m_slot = slot;
    m_drag.m_refine = item.m_refineLevel;
    for (std::size_t i = 0; i < m_drag.m_cards.size(); ++i) {
        m_drag.m_cards[i] = static_cast<std::uint32_t>(item.m_cards[i]);
    }
    // The count comes from a server record; the drag holds five.
    const int options = std::clamp(item.m_optionCount, 0, static_cast<int>(m_drag.m_options.size()));
    // Entries past this count are not copied, so readers must stop at m_optionCount.
    m_drag.m_optionCount = options;
    std::copy_n(item.m_options.begin(), options, m_drag.m_options.begin());
}

// The values go in after BeginItemDrag, which clears the record and would wipe them. An empty item
// starts no drag, so its values are not stored either.
void CGameMode::BeginBarterDrag(int kind, const SItemInfo& item, const SBarterDragValues& values, int count, int slot)
{
    BeginItemDrag(kind, item, count, slot);
    if (item.m_index != 0) {
        m_drag.barterValues = values;
    }
}

// Packs the good into the five general barter values, in the order GetDraggedBarterGood unpacks
// them. The float weight travels as its bit pattern: 1.5 is stored as 0x3FC00000 and comes back as
// exactly 1.5, where a plain conversion to int would give 1. Change both methods together.
void CGameMode::BeginBarterGoodDrag(int kind, const SBarterItem& good, int count)
{
    BeginBarterDrag(kind, good.item,
        { good.priceAmount, good.priceItemId, std::bit_cast<std::int32_t>(good.unitWeight),
            static_cast<std::uint8_t>(good.unlimited ? 1 : 0), good.index },
        count, 0);
}

// Rebuilds a good from the record. With no drag, or with a skill drag, it returns false and leaves
// the argument untouched.
bool CGameMode::GetDraggedBarterGood(SBarterItem& good)
{
    if (m_drag.m_kind == SDragRecord::kNone || m_drag.m_isSkill != 0) {
        return false;
    }
    good = {};
    // A fixed non-zero index, since BeginItemDrag treats 0 as no item; the good's own number is in
    // good.index.
    good.item.m_index = 1;
    good.item.m_itemId = m_drag.m_itemName;
    good.item.m_itemType = m_drag.m_itemType;
    good.item.m_count = m_drag.m_count;
    good.item.m_isIdentified = 1;
    good.priceAmount = m_drag.barterValues.first;
    good.priceItemId = m_drag.barterValues.second;
    good.unitWeight = std::bit_cast<float>(m_drag.barterValues.third);
    good.unlimited = m_drag.barterValues.flag != 0;
    good.index = m_drag.barterValues.fifth;
    return true;
}

// For a drag begun by BeginBarterGoodDrag this is the id of the item asked as price, not of the
// good being dragged.
int CGameMode::GetBarterItemId() const
{
    return m_drag.barterValues.second;
}

int CGameMode::GetBarterFlag() const
{
    return m_drag.barterValues.flag;
}

void CGameMode::BeginSkillDrag(int kind, int skillId, std::string_view resName, int level, int slot)
{
    m_host.ShowWindow(kItemDropCountWnd, false);
    ClearDrag();
    m_drag.m_kind = kind;
    // For skills the index field holds the skill id, so code that looks m_index up among the items
    // must test m_isSkill first.
    m_drag.m_index = skillId;
    m_drag.m_identified = 0;
    m_drag.m_resName = CClientState::GetItemActionName(resName);
    m_drag.m_itemName = std::string(resName);
    m_drag.m_skillName = std::string(resName);
    m_drag.m_skillLevel = level;
    m_drag.m_isSkill = 1;
    m_drag.m_slot = slot;
}

// Ammunition in use cannot be dropped. Returns true when it has refused and ended the drag, so the
// caller must stop there.
bool CGameMode::RefuseEquippedAmmoDrag()
{
    const int ammo = g_clientState.m_ammoIndex;
    if (m_drag.m_index != ammo || !g_clientState.HasItem(ammo)) {
        return false;
    }
    if (IsReplayPlayback()) {
        // EndDrag does nothing in a replay while this is set, so it is cleared before the drag is
        // ended.
        keepDragInReplay = 0;
    }
    SendMsg(GMSG_END_DRAG);
    m_host.ShowMsgBox(GetMsgString(kDragAmmoWornMsg), kBoxTitle, kBoxWidth, kBoxHeight);
    return true;
}

// Reads and clears the flag in one go: after one change the first call returns true and the next
// returns false.
bool CGameMode::TakeItemMoveReady()
{
    if (itemChanged == 0) {
        return false;
    }
    itemChanged = 0;
    return true;
}

// The window manager's close of its loading member window after a drop on the world is not
// built; the steps that would call it end there.
bool CGameMode::IsCarryingDrag()
{
    // While the count window is shown the drag still exists but is no longer on the pointer: its
    // icon is not drawn and DropDragged ignores further drops.
    return m_drag.m_kind != SDragRecord::kNone && !m_host.IsWindowShown(kItemDropCountWnd);
}

// Handles the release of the mouse. The order matters: stale drags are discarded first, then
// windows get their chance, and only what no window took can become a drop request.
void CGameMode::DropDragged(int x, int y)
{
    if (!IsCarryingDrag()) {
        return;
    }
    // Copied because ending the drag resets m_drag.m_kind, while the tests further down still need
    // the source.
    const int kind = m_drag.m_kind;
    // The item may have left the inventory or been taken off since the drag began. An inventory
    // drag is also discarded while the item throttle runs.
    if ((kind == kDragFromInventory && (!g_clientState.HasItem(m_drag.m_index) || !ItemGatePasses()))
        || (kind == kDragFromEquipment && !g_clientState.IsEquippedIndex(m_drag.m_index))) {
        m_drag.m_kind = SDragRecord::kNone;
        return;
    }
    if (m_host.DropOnWindow(x, y, m_drag)) {
        return; // the window that took it ends the drag
    }
    // Something pulled off a bar is never dropped into the world. A skill is handed back to its
    // own bar by id, whatever the position; an item still owned gives a message instead.
    if (kind == kDragFromQuickSlots || kind == kDragFromShortcutBar) {
        const int bar = kind == kDragFromQuickSlots ? kDragQuickSlotWnd : kDragShortcutBarDropWnd;
        if (m_drag.m_isSkill != 0 && m_host.HasWindow(bar)) {
            m_host.DropOnWindowById(bar, x, y, m_drag);
        }
        if (m_drag.m_isSkill == 0 && g_clientState.GetItemByIndex(m_drag.m_index).m_index != 0) {
            AddItemFailureLine(kDragItemWndDropMsg);
        }
        EndDrag();
        return;
    }
    if (kind == kDragFromInventory) {
        if (!m_host.HasWindow(kDragInventoryWnd)) {
            ReportRed(kDragOpenItemWndMsg);
            EndDrag();
            return;
        }
        // The player's lock against dropping from the item window cancels the drag without a
        // message.
        if (g_clientState.m_bLockItemDropFromItemWnd != 0) {
            m_drag.m_kind = SDragRecord::kNone;
            return;
        }
    } else if (kind == kDragFromRefining) {
        // The cast yields null when the window is not there, and then there is no choice to
        // forget. Control goes on to the tests below, where a refining drag ends at the latest at
        // the source test.
        if (auto* refining = dynamic_cast<IRefiningWindow*>(m_host.GetWindow(kDragRefiningWnd))) {
            refining->ForgetChosenItem();
        }
        SendMsg(GMSG_END_DRAG);
    }
    const auto open = [this](std::initializer_list<int> ids) {
        return std::ranges::any_of(ids, [this](int id) { return m_host.HasWindow(id); });
    };
    // With an NPC dialog or one of these windows open, a missed drop must not throw the item away,
    // so the drag just ends. The equipment and mail windows explain themselves in a line, unless
    // kDragDropRefusingWnd is open too.
    if (npcDialogOpen != 0
        || open({ kDragTradeWnd, kEquipWnd, kDragStorageWnd, kDragMailComposeWnd, kDragItemBoxWnd, kDragUpgradeBoxWnd,
            kDragRefiningWnd, kDragDropRefusingWnd, kDragBarterWnd })) {
        SendMsg(GMSG_END_DRAG);
        if (m_host.HasWindow(kDragDropRefusingWnd)) {
            return;
        }
        if (m_host.HasWindow(kEquipWnd)) {
            AddItemFailureLine(kDragCloseEquipWndMsg);
        }
        if (m_host.HasWindow(kDragMailComposeWnd)) {
            AddItemFailureLine(kDragCloseMailWndMsg);
        }
        return;
    }
    // From here on only inventory items are left; they alone can be dropped into the world.
    if (kind != kDragFromInventory) {
        SendMsg(GMSG_END_DRAG);
        return;
    }
    if (RefuseEquippedAmmoDrag()) {
        return;
    }
    // A single item needs no question; any other count goes to the count window, which leaves the
    // drag open until it is answered.
    if (m_drag.m_count == 1) {
        SendMsg(GMSG_REQ_DROP_ITEM, m_drag.m_index, 1);
        return;
    }
    m_host.ShowWindow(kItemDropCountWnd, true);
    // Without the count window the drag would stay open: it ends instead.
    if (!m_host.HasWindow(kItemDropCountWnd)) {
        SendMsg(GMSG_END_DRAG);
        return;
    }
    m_host.SendWindowMsg(kItemDropCountWnd, kDragDropCountMsg);
}

// Resets just the kind, index and count; names, cards and options stay until the next ClearDrag,
// so test m_kind before reading them.
void CGameMode::EndDrag()
{
    if (IsReplayPlayback() && keepDragInReplay != 0) {
        return;
    }
    m_drag.m_kind = SDragRecord::kNone;
    m_drag.m_index = 0;
    m_drag.m_count = 0;
    m_host.ShowWindow(kItemDropCountWnd, false);
}

// Sends at most one drop while an earlier drop or use is pending. The drag ends whether or not the
// packet went out.
void CGameMode::RequestDropItem(std::intptr_t index, std::intptr_t count)
{
    if (ItemGatePasses() && itemUsePending == 0 && itemDropPending == 0 && index != 0 && playerDead == 0) {
        itemDropPending = 1;
        SendFixedPacket(0x0363, 6, [&](CPacketWriter& p) {
            p.U16(2, DragU16(index));
            p.U16(4, DragU16(count));
        });
    }
    SendMsg(GMSG_END_DRAG);
}

// With confirm set, the trade, damage and confirmation tests run first; without it, only the
// throttle and the death test apply.
void CGameMode::RequestEquip(std::intptr_t index, std::intptr_t location, bool confirm)
{
    if (confirm && RefuseWhileTrading()) {
        return;
    }
    if (!ItemGatePasses() || playerDead != 0) {
        return;
    }
    if (confirm) {
        std::array<int, 3> slots {};
        CClientState::GetEquipSlotIds(static_cast<int>(location), slots);
        // Only the first slot of the location is looked at. A damaged item worn there blocks the
        // change; -1 means there is no such slot.
        if (slots[0] != -1 && g_clientState.GetEquipItem(slots[0]).m_isDamaged != 0) {
            ReportRed(kDragDamagedMsg);
            return;
        }
        if (g_clientState.GetItemByIndex(static_cast<int>(index)).m_stateA == 1) {
            m_host.MakeWindow(kDragEquipConfirmWnd);
            // Opening the question also starts the throttle, so an equip request made within
            // kItemThrottleMs after it is ignored.
            lastItemActionTime = plat::Ms32();
            m_host.SendWindowMsg(kDragEquipConfirmWnd, kDragEquipConfirmMsg, index, location);
            return;
        }
    }
    lastItemActionTime = plat::Ms32();
    SendFixedPacket(0x0998, 8, [&](CPacketWriter& p) {
        p.U16(2, DragU16(index));
        p.U32(4, DragU32(location));
    });
}

// Returns 1 only when a packet was sent. A non-zero swapSet picks the costume slots here, not the
// swap set.
std::intptr_t CGameMode::RequestUnequip(std::intptr_t slot, std::intptr_t swapSet)
{
    if (RefuseWhileTrading()) {
        return 0;
    }
    const std::uint32_t now = plat::Ms32();
    // This throttle has its own timer, apart from ItemGatePasses. Unsigned subtraction stays right
    // when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 32 ms.
    if (now - lastUnequipTime < kItemThrottleMs || playerDead != 0) {
        return 0;
    }
    const int slotId = static_cast<int>(slot);
    const SItemInfo item
        = swapSet != 0 ? g_clientState.GetCostumeEquipItem(slotId) : g_clientState.GetEquipItem(slotId);
    if (item.m_index == 0 || item.m_count <= 0) {
        return 0;
    }
    lastUnequipTime = now;
    SendFixedPacket(0x00AB, 4, [&](CPacketWriter& p) { p.U16(2, DragU16(item.m_index)); });
    return 1;
}

void CGameMode::RequestUseItem(std::intptr_t index)
{
    if (RefuseWhileTrading() || itemUsePending != 0 || itemDropPending != 0 || index == 0 || playerDead != 0) {
        return;
    }
    // These tests need the own character; without one the request is sent without them.
    if (const CGameActor* own = OwnPlayer()) {
        if ((own->m_option & 2) != 0) {
            return;
        }
        const int itemId = g_clientState.GetItemByIndex(static_cast<int>(index)).GetItemId();
        if ((own->m_bodyState == 1 || own->m_bodyState == 4) && itemId != kDragHeldBodyItem) {
            return;
        }
        if (own->m_actionKind == kDragSeatedAction
            && std::ranges::find(kDragSeatedRefusedItems, itemId) != kDragSeatedRefusedItems.end()) {
            ReportRed(kDragSeatedItemMsg);
            return;
        }
    }
    // Set before sending, so that further uses and drops are refused while this one is pending.
    itemUsePending = 1;
    SendFixedPacket(0x0439, 8, [&](CPacketWriter& p) {
        p.U16(2, DragU16(index));
        p.U32(4, static_cast<std::uint32_t>(g_clientState.m_accountId));
    });
}

// A drag known only by its item id text: it has no inventory index or count, and takes the picture
// of the identified item.
void CGameMode::BeginNamedDrag(std::string_view itemIdText)
{
    ClearDrag();
    m_drag.m_kind = kDragFromNamed;
    m_drag.m_itemName = std::string(itemIdText);
    m_drag.m_resName = g_clientState.GetItemResName(itemIdText, true);
}

void CGameMode::RequestSwapEquip(std::intptr_t index, std::intptr_t location)
{
    if (RefuseSwapSetChange()) {
        return;
    }
    const int itemIndex = static_cast<int>(index);
    const int mask = static_cast<int>(location);
    SItemInfo item;
    g_clientState.FindItemByIndex(item, itemIndex, mask);
    if (item.m_isIdentified == 0 || item.m_isDamaged != 0) {
        return;
    }
    // Ammunition has a single place in the swap set, so its index is compared directly instead of
    // through the equip slots.
    if (item.m_index != 0 && std::ranges::find(kDragAmmoTypes, item.m_itemType) != kDragAmmoTypes.end()) {
        if (itemIndex == g_clientState.m_swapAmmoIndex) {
            return;
        }
    } else {
        std::array<int, 3> slots {};
        CClientState::GetEquipSlotIds(mask, slots);
        const bool costume = CClientState::IsEquipLocationMask(mask);
        // A location can cover up to three slots, with -1 for unused ones. If the item already
        // sits in one of them, there is nothing to send.
        for (const int slot : slots) {
            if (slot == -1) {
                continue;
            }
            const SItemInfo set = costume ? g_clientState.GetSwapCostumeItem(slot) : g_clientState.GetSwapSetItem(slot);
            if (set.m_index == itemIndex) {
                return;
            }
        }
    }
    // Stamps the shared throttle without having tested it, so a drop or equip right after this
    // must wait.
    lastItemActionTime = plat::Ms32();
    SendFixedPacket(0x0A97, 8, [&](CPacketWriter& p) {
        p.U16(2, DragU16(index));
        p.U32(4, DragU32(location));
    });
}

void CGameMode::RequestSwapUnequip(std::intptr_t slot, std::intptr_t swapSet)
{
    if (RefuseSwapSetChange()) {
        return;
    }
    const int slotId = static_cast<int>(slot);
    const SItemInfo item
        = swapSet != 0 ? g_clientState.GetSwapCostumeItem(slotId) : g_clientState.GetSwapSetItem(slotId);
    if (item.m_index != 0 && item.m_count > 0) {
        SendFixedPacket(0x0A99, 4, [&](CPacketWriter& p) { p.U16(2, DragU16(item.m_index)); });
    }
}

// Returns whether the ten-second gap has passed; an unset time passes at once. Use restart false
// to ask without starting a new wait.
bool CGameMode::PassSwapAllWait(bool restart)
{
    const std::uint32_t now = plat::Ms32();
    auto& last = g_clientState.m_play.lastSwapAllMs;
    if (last && now - *last < kDragSwapAllGapMs) {
        // Whole seconds elapsed are subtracted, so the wait is rounded up: after 3500 ms it shows
        // 10 - 3 = 7, and after 9999 ms still 1.
        const auto secondsLeft = static_cast<int>(kDragSwapAllGapMs / 1000 - (now - *last) / 1000);
        m_host.AddChatLineOfKind(
            std::to_string(secondsLeft) + GetMsgString(kDragSwapAllWaitMsg), kDragSwapAllColor, kDragSwapAllChatKind);
        return false;
    }
    if (restart) {
        last = now;
    }
    return true;
}

void CGameMode::RequestSwapEquipAll()
{
    if (PassSwapAllWait(true)) {
        SendFixedPacket(0x0A9C, 2, [](CPacketWriter&) {});
    }
}

bool CGameMode::RefuseWhileTrading()
{
    if (!m_host.HasWindow(kDragTradeWnd)) {
        return false;
    }
    ReportRed(kDragTradeRefusalMsg);
    return true;
}

bool CGameMode::ItemGatePasses() const
{
    return plat::Ms32() - lastItemActionTime >= kItemThrottleMs;
}

// Returns true after reporting the first reason that applies. The order of the table decides the
// message: a dead player with the trade window open sees 3001, not 2999.
bool CGameMode::RefuseSwapSetChange()
{
    const CGameActor* own = OwnPlayer();
    const std::pair<bool, int> gates[] = {
        { m_host.HasWindow(kDragTradeWnd), 3001 },
        { playerDead != 0, 2999 },
        { m_host.HasWindow(kDragVendingMyShopWnd) || m_host.HasWindow(kDragVendingPurchaseWnd)
                || m_host.HasWindow(kDragVendingMakeWnd),
            3002 },
        { own && own->m_overheadWnd[kDragCastGaugeOverhead] != 0, 3000 },
        { m_host.HasWindow(kDragNpcSayWnd) || m_host.HasWindow(kDragNpcChooseWnd), 3003 },
    };
    for (const auto& [refused, msgId] : gates) {
        if (refused) {
            ReportRed(msgId);
            return true;
        }
    }
    return false;
}

void CGameMode::ReportRed(int msgId)
{
    m_host.AddChatLine(GetMsgString(msgId), kDragRedColor);
}
