/*
 * Shows items lying on the map's ground and takes received items into the inventory. The three
 * ground packets are decoded by layout into one kind of record, and PlaceGroundItem finds or makes
 * the world object and sends it that record. The six item-added packets differ only in their
 * layout entry; the ItemAdded template decodes them for ApplyItemAdded, which shows a failure line
 * or changes the inventory in g_clientState and tells the player. HasGroundRoom limits how many
 * objects may lie on the ground and is shared with the ground skills.
 */
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/item.h"
#include "gamedata/formatmsg.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/itemrecords.h"
#include "mode/packets/packetview.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <cstdio>
#include <memory>

namespace {

constexpr std::uint32_t kFailureColor = 0x0000FF;
constexpr std::uint32_t kObtainedColor = 0xFFFF00;
constexpr int kObtainedChatKind = 5;
constexpr int kObtainedMsg = 153;
constexpr int kItemObtainedWnd = 58;
constexpr int kObtainedIdentifiedMsg = 76;
constexpr int kObtainedCountMsg = 36;
constexpr int kObtainedItemMsg = 34;
constexpr int kMenuIconMarkMsg = 6;
constexpr int kMenuIconInventory = 269;
constexpr int kMenuIconMarkKind = 177;
constexpr int kItem607 = 607;
constexpr int kAmmoLocation = 0x8000;

// kReplaced gives a new state for the record at the item's index. ApplyItemAdded compares only
// with kAdded, so an accepted result that has no message in FailureMsg takes the replacing branch;
// a new failure code therefore needs a case there.
enum EItemAddedResult { kAdded = 0, kReplaced = 3 };

// The message of a failure result; 0 for the two results that take the item.
int FailureMsg(int result)
{
    switch (result) {
    case 1:
    case 6: return 53;
    case 2: return 52;
    case 4: return 220;
    case 5: return 279;
    case 7: return 1418;
    case 8: return 3022;
    default: return 0;
    }
}

// Item types that are worn at the ammunition location as soon as they arrive.
bool IsAmmoType(int type)
{
    return type == 10 || type == 16 || type == 17 || type == 19;
}

// N picks the layout from kItemAdded: the first form uses 0, V2 uses 1, and so on up to V6 with 5.
// The layout says where the result byte is, while the count is read at 4 in all six.
template <std::size_t N> void ItemAdded(CGameMode& mode, const CPacketView& packet)
{
    const SItemAddedLayout& version = kItemAdded[N];
    mode.ApplyItemAdded(version, ReadItemAdded(packet, version), packet.U8(version.resultAt), packet.U16(4));
}

const SGamePacketRow kGroundItemRows[] = {
    { 0x009D, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvGroundItemEntry(packet); } },
    { 0x009E, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvGroundItemFall(packet); } },
    { 0x084B, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvGroundItemFallTyped(packet); } },
    { 0x00A0, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemAdded(packet); } },
    { 0x029A, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemAddedV2(packet); } },
    { 0x02D4, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemAddedV3(packet); } },
    { 0x0990, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemAddedV4(packet); } },
    { 0x0A0C, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemAddedV5(packet); } },
    { 0x0A37, [](CGameMode& mode, const CPacketView& packet) { mode.OnRecvItemAddedV6(packet); } },
};

} // namespace

std::span<const SGamePacketRow> GroundItemPacketRows()
{
    return kGroundItemRows;
}

void CGameMode::OnRecvGroundItemEntry(const CPacketView& packet)
{
    PlaceGroundItem(ReadGroundItem(packet, kGroundItemEntry));
}

void CGameMode::OnRecvGroundItemFall(const CPacketView& packet)
{
    PlaceGroundItem(ReadGroundItem(packet, kGroundItemFall));
}

void CGameMode::OnRecvGroundItemFallTyped(const CPacketView& packet)
{
    PlaceGroundItem(ReadGroundItem(packet, kGroundItemFallTyped));
}

// Tells whether one more object fits: with a bound of 100, the hundredth is let in at 99 held and
// the next is refused. The caller's flag limits the stderr line to the first refusal, so a crowded
// map does not flood the output; items and skills pass separate flags.
bool CGameMode::HasGroundRoom(std::size_t held, std::size_t bound, bool& reported, const char* what)
{
    if (held < bound) {
        return true;
    }
    if (!reported) {
        reported = true;
        std::fprintf(stderr, "quenmark: %zu %s lie on the map's ground; further %s are not shown\n", bound, what, what);
    }
    return false;
}

// Before the map's world exists there is nowhere to put the item.
void CGameMode::PlaceGroundItem(const SItemAppearRecord& record)
{
    if (!m_world) {
        return;
    }
    // An id already in the world keeps its object, so a repeated announcement updates it instead
    // of adding a second one. The room check below applies to new objects only.
    CGameObject* item = m_world->GetItemByAID(static_cast<std::uint32_t>(record.objectId));
    if (!item) {
        if (!HasGroundRoom(m_world->Items().size(), kMaxGroundItems, m_groundItemsFullReported, "items")) {
            return;
        }
        auto made = std::make_unique<CItem>();
        // Filed under its id from the start: joining the world then leaves the indexes by id
        // as they are.
        made->m_itemObjectId = record.objectId;
        // Ownership moves to the world here; from now on the code uses only the plain pointer that
        // AddItem returns.
        item = m_world->AddItem(std::move(made));
    }
    // The record travels as an address, so the receiver may use it only while this call runs.
    item->SendMsg(nullptr, AMSG_APPEAR, ToArg(&record), 0, 0, 0);
}

void CGameMode::OnRecvItemAdded(const CPacketView& packet)
{
    ItemAdded<0>(*this, packet);
}

void CGameMode::OnRecvItemAddedV2(const CPacketView& packet)
{
    ItemAdded<1>(*this, packet);
}

void CGameMode::OnRecvItemAddedV3(const CPacketView& packet)
{
    ItemAdded<2>(*this, packet);
}

void CGameMode::OnRecvItemAddedV4(const CPacketView& packet)
{
    ItemAdded<3>(*this, packet);
}

void CGameMode::OnRecvItemAddedV5(const CPacketView& packet)
{
    ItemAdded<4>(*this, packet);
}

void CGameMode::OnRecvItemAddedV6(const CPacketView& packet)
{
    ItemAdded<5>(*this, packet);
}

void CGameMode::ApplyItemAdded(const SItemAddedLayout& version, const SItemInfo& record, int result, int count)
{
    // Comes before the early returns, so failures and ignored results clear the list as well.
    reportedIds.clear();
    // Each layout has its own highest result. Anything above it is dropped without a chat line,
    // even if FailureMsg has a message for it.
    if (result > version.maxResult) {
        return;
    }
    if (const int failure = FailureMsg(result); failure != 0) {
        AddItemFailureLine(failure);
        return;
    }
    // The record is const, so the marks and locations are set on a copy, before the inventory
    // receives it.
    SItemInfo item = record;
    if (item.ItemIdNumber() == kItem607) {
        item607Mark = 0;
    }
    if (IsAmmoType(item.m_itemType)) {
        item.m_wearLocation = kAmmoLocation;
    }
    // Always marks replaced stacks as new too, while ResultZero marks only items that were freshly
    // added.
    if (version.newMark == ENewMark::Always || (version.newMark == ENewMark::ResultZero && result == kAdded)) {
        item.m_isNewItem = 1;
    }
    if (result == kAdded) {
        g_clientState.AddItem(item, true);
        ShowItemObtained(item, count);
    } else {
        if (!CClientState::IsItemTypeGroupB(item.m_itemType)) {
            item.m_location = 0;
        }
        // Must be read before UpdateInventoryItem changes the stack. The packet's count is the new
        // total here: with 10 held and 13 received, the player is told of 3. If nothing is held,
        // the index is 0 and the full count is shown.
        const SItemInfo held = g_clientState.GetItemByIndex(item.m_index);
        ShowItemObtained(item, held.m_index != 0 ? count - held.m_count : count);
        // The flag goes down before the call, so whatever ReturnHeldItems sets off already finds
        // it cleared, and the items go back before the new record is stored.
        if (heldItemsFlag != 0) {
            heldItemsFlag = 0;
            g_clientState.ReturnHeldItems();
        }
        g_clientState.UpdateInventoryItem(item, true);
    }
    // The inventory changed: a quick move waiting for an item answer may go again.
    itemChanged = 1;
    // Only an icon window that is already open gets the mark; none is made for it.
    if (version.menuIcon && m_host.HasWindow(kMenuIconWnd)) {
        m_host.SendWindowMsg(kMenuIconWnd, kMenuIconMarkMsg, kMenuIconInventory, kMenuIconMarkKind, 1);
    }
}

void CGameMode::AddItemFailureLine(int msgId)
{
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLine(GetMsgString(msgId), kFailureColor);
}

// The chat line and the item-obtained notice with the count the player is told of. The notice
// draws the count of the record it is given, so a replaced stack's record goes with the count
// that arrived, not with the count the inventory now holds.
void CGameMode::ShowItemObtained(const SItemInfo& item, int shownCount)
{
    m_host.AddChatLineOfKind(FormatMsg(kObtainedMsg, item.GetFullName(), shownCount), kObtainedColor, kObtainedChatKind);
    // The chat line is already out at this point, so a window that cannot be made costs only the
    // notice.
    if (!m_host.MakeWindow(kItemObtainedWnd)) {
        return;
    }
    m_host.SendWindowMsg(kItemObtainedWnd, kObtainedIdentifiedMsg, item.m_isIdentified);
    m_host.SendWindowMsg(
        kItemObtainedWnd, kObtainedCountMsg, 0, shownCount, reinterpret_cast<std::intptr_t>(item.m_itemId.c_str()));
    // The caller's record keeps its own count; only this copy carries the shown one. It lives on
    // the stack, so the window must take what it needs during the message.
    SItemInfo shown = item;
    shown.m_count = shownCount;
    m_host.SendWindowMsg(kItemObtainedWnd, kObtainedItemMsg, ToArg(&shown));
}
