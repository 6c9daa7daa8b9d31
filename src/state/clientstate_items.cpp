/*
 * Holds the item lists of the client state and the rules by which stacks enter, shrink and leave
 * them. Additions run mostly through Merge and decreases through Subtract, with a small predicate
 * (ByIndex, ByText, ByNumber, ByIndexOrText) choosing what counts as the same stack. Getters hand
 * out copies, so a caller can't change a list through them, except for FindCashShopItem, which
 * gives a pointer. Windows learn of changes through optional hooks, and several methods leave the
 * notification to a refresh argument or send none. The baskets depend on other lists: selling is
 * checked against the inventory, and the purchase weight is read from the shop goods.
 */
#include "gamedata/serverlistlimits.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/clientstatesupport.h"

#include <algorithm>
#include <cstdint>

namespace {

using ItemList = CClientState::ItemList;
// A count with this value is a marker and not a quantity; Merge and Subtract respect it just where
// their keepUnlimited argument is set.
constexpr int kUnlimited = -1;

// Does nothing while no sendWindowMsg hook is installed, so the lists can be changed without any
// window present.
void NotifyWindow(int windowId, int value1 = 0)
{
    if (ClientStateHooks().sendWindowMsg) {
        ClientStateHooks().sendWindowMsg(windowId, 23, value1);
    }
}

void RefreshItemWindows()
{
    if (ClientStateHooks().refreshShortcutWnds) {
        ClientStateHooks().refreshShortcutWnds();
    }
}

int MirrorWindow(int kind)
{
    // Any kind other than 1 and 2, including 0, falls to kMirrorWnd.
    return kind == 1 ? CClientState::kMirrorWnd2 : kind == 2 ? CClientState::kMirrorWnd3 : CClientState::kMirrorWnd;
}

auto ByIndex(int index)
{
    return [index](const SItemInfo& entry) { return entry.m_index == index; };
}

// The predicate keeps a view and not a copy of the text, so the string behind it must outlive the
// search. The uses here build it and consume it within one call.
auto ByText(std::string_view id)
{
    return [id](const SItemInfo& entry) { return entry.m_itemId == id; };
}

// Compares numeric ids through ItemIdNumber, where ByText compares the id strings themselves.
auto ByNumber(int id)
{
    return [id](const SItemInfo& entry) { return entry.ItemIdNumber() == id; };
}

// The key of the "Ex" basket operations: the index when the record carries one.
auto ByIndexOrText(const SItemInfo& item)
{
    // Holds the record by reference, so the predicate must not outlive it. The searched record
    // alone decides the key; the m_hasIndex of the list entry isn't looked at.
    return [&item](const SItemInfo& entry) {
        return item.m_hasIndex ? entry.m_index == item.m_index : entry.m_itemId == item.m_itemId;
    };
}

// A miss gives a default SItemInfo and no error. Callers such as AddSellItem recognise it by an
// m_index of 0.
template <typename Match> SItemInfo CopyOf(const ItemList& list, Match match)
{
    auto it = FindIn(list, match);
    return it != list.end() ? *it : SItemInfo {};
}

// Reads the first match only and doesn't sum several entries; 0 stands for a miss, and an
// unlimited entry gives its stored -1.
template <typename Match> int CountOf(const ItemList& list, Match match)
{
    auto it = FindIn(list, match);
    return it != list.end() ? it->m_count : 0;
}

SItemInfo At(const ItemList& list, int n)
{
    // The check has to come before std::next, which is undefined when it steps past the end.
    // Position 3 of a list of three gives an empty item.
    if (n < 0 || n >= static_cast<int>(list.size())) {
        return {};
    }
    return *std::next(list.begin(), n);
}

int Size(const ItemList& list)
{
    return static_cast<int>(list.size());
}

void AppendCopy(ItemList& list, const SItemInfo& item)
{
    list.push_back(item);
}

// Appends a copy of a shop record the server sent unless the list holds `Bound` records already.
template <std::size_t Bound> void AppendShopRecord(ItemList& list, const SItemInfo& item)
{
    // At the bound the record is dropped silently. Merge still gives end() in that case, so its
    // result doesn't prove that the record was stored.
    if (list.size() < Bound) {
        list.push_back(item);
    }
}

// Merges into the first matching entry (unless it is unlimited and `keepUnlimited` is set),
// or appends a copy (through `append`). Gives the entry merged into, or end() when appended.
template <typename Match>
ItemList::iterator Merge(ItemList& list, const SItemInfo& item, Match match, bool keepUnlimited = false,
    void (*append)(ItemList&, const SItemInfo&) = AppendCopy)
{
    auto it = FindIn(list, match);
    if (it == list.end()) {
        append(list, item);
        return list.end();
    }
    // With the flag set, an entry of -1 that receives 5 stays -1; without it the marker is added
    // like a number and the sum is 4.
    if (!keepUnlimited || it->m_count != kUnlimited) {
        // The sum is formed in 64 bits because two large int counts could overflow before
        // ClampedCount sees them.
        it->m_count = ClampedCount(std::int64_t(it->m_count) + item.m_count);
    }
    return it;
}

// Subtracts `amount` from the first matching entry (an unlimited one stays when
// `keepUnlimited` is set) and erases it at 0 or below. Gives whether an entry matched.
template <typename Match> bool Subtract(ItemList& list, int amount, Match match, bool keepUnlimited = false)
{
    auto it = FindIn(list, match);
    if (it == list.end()) {
        return false;
    }
    // This counts as a match although nothing changes, so the caller still gets true.
    if (keepUnlimited && it->m_count == kUnlimited) {
        return true;
    }
    it->m_count = ClampedCount(std::int64_t(it->m_count) - amount);
    // A count of 10 less 3 leaves 7 and the entry stays; 10 less 10 leaves 0 and erases it. The
    // iterator is invalid after the erase and must not be used again.
    if (it->m_count <= 0) {
        list.erase(it);
    }
    return true;
}

// A decrease is the answer to a move as well: the entry may be picked up again.
void ClearItemMarks(ItemList& list, int index)
{
    // Searches afresh instead of taking an iterator, since the decrease before it may have erased
    // the entry; then there is nothing to unmark.
    auto it = FindIn(list, ByIndex(index));
    if (it != list.end()) {
        it->m_isNewItem = 0;
        it->m_isMovePending = 0;
    }
}

// Must hold before m_cashShopTabs is indexed with a tab that comes from a caller.
bool ValidTab(int tab)
{
    return tab >= 0 && tab < CClientState::kCashShopTabCount;
}

// Whether an item list (inventory, cart, storage) refuses a stack of this index: it holds no
// stack of it and is full.
bool RefusesNewStack(const ItemList& list, int index)
{
    return RefusesNew(list, kMaxItemListEntries, ByIndex(index));
}

} // namespace

// True means that a new stack was appended. False covers two cases the caller can't tell apart:
// the stack was merged into a held one, or a full list refused it. A refusal returns before the
// windows are refreshed.
bool CClientState::AddItem(const SItemInfo& item, bool refresh)
{
    // Has to run before Merge, whose default append has no bound. A full list still accepts more
    // of an index it already holds.
    if (RefusesNewStack(m_itemList, item.m_index)) {
        return false;
    }
    auto it = Merge(m_itemList, item, ByIndex(item.m_index));
    // A stack that grows shows the added record's new mark: a pick-up of more of an item
    // already held is marked as new as a fresh stack is.
    if (it != m_itemList.end()) {
        it->m_stateB = item.m_stateB;
        it->m_stateA = item.m_stateA;
        it->m_isNewItem = item.m_isNewItem;
    }
    if (refresh) {
        RefreshItemWindows();
    }
    return it == m_itemList.end();
}

// The cart window is notified after a merge as well as after an append, but not when the full cart
// refuses the stack; the result is true for an append alone.
bool CClientState::AddCartItem(const SItemInfo& item)
{
    if (RefusesNewStack(m_cartList, item.m_index)) {
        return false;
    }
    bool appended = Merge(m_cartList, item, ByIndex(item.m_index)) == m_cartList.end();
    NotifyWindow(kCartWnd);
    return appended;
}

bool CClientState::AddStorageItem(const SItemInfo& item, bool refresh)
{
    // While the hook reports hidden storage, the list and the window stay untouched, yet the
    // caller gets the same true as for an appended stack. The hook is tested for presence before
    // it is called.
    if (ClientStateHooks().replayHidesStorage && ClientStateHooks().replayHidesStorage()) {
        return true;
    }
    if (RefusesNewStack(m_storageList, item.m_index)) {
        return false;
    }
    bool appended = Merge(m_storageList, item, ByIndex(item.m_index)) == m_storageList.end();
    if (refresh) {
        NotifyWindow(kStorageWnd);
    }
    return appended;
}

// Sends no notification, so showing the change is left to the caller. At kMaxShopListEntries new
// indexes are dropped, while held ones still grow.
void CClientState::AddMerchantItem(const SItemInfo& item)
{
    Merge(m_merchantItemList, item, ByIndex(item.m_index), false, AppendShopRecord<kMaxShopListEntries>);
}

void CClientState::AddMyShopItem(const SItemInfo& item)
{
    Merge(m_myShopItemList, item, ByIndex(item.m_index), false, AppendShopRecord<kMaxShopListEntries>);
}

void CClientState::AddMerchantPurchaseItem(const SItemInfo& item)
{
    Merge(m_merchantPurchaseList, item, ByIndex(item.m_index));
}

// Notifies the window for a refresh of exactly 1, not for every value other than 0. The kind
// selects the window and has no influence on the list.
bool CClientState::AddMirrorItem(const SItemInfo& item, int kind, int refresh)
{
    bool appended = Merge(m_mirrorItemList, item, ByIndex(item.m_index)) == m_mirrorItemList.end();
    if (refresh == 1) {
        NotifyWindow(MirrorWindow(kind));
    }
    return appended;
}

// Gives true when the item is new to the list. For an item already listed the two modes differ:
// the first adds the counts, the second leaves the entry as it is and notifies nobody.
bool CClientState::AddMyShopMakeItem(const SItemInfo& item, bool second, int refresh)
{
    auto it = FindIn(m_shopMakeList, ByIndex(item.m_index));
    if (it == m_shopMakeList.end()) {
        m_shopMakeList.push_back(item);
        if (refresh == 1) {
            NotifyWindow(second ? kShopMakeWnd2 : kShopMakeWnd);
        }
        return true;
    }
    if (!second) {
        it->m_count = ClampedCount(std::int64_t(it->m_count) + item.m_count);
        if (refresh == 1) {
            NotifyWindow(kShopMakeWnd);
        }
    }
    return false;
}

// Goods with a count of -1 stay unlimited when the same index is added again.
void CClientState::AddShopGoodsByIndex(const SItemInfo& item)
{
    Merge(m_shopItemList, item, ByIndex(item.m_index), true, AppendShopRecord<kMaxShopPacketRecords>);
}

// The same merge as AddShopGoodsByIndex, keyed by the id text, so records with different indexes
// but equal ids share one entry.
void CClientState::AddShopGoodsById(const SItemInfo& item)
{
    Merge(m_shopItemList, item, ByText(item.m_itemId), true, AppendShopRecord<kMaxShopPacketRecords>);
}

// Doesn't look for an existing entry, so a repeated item takes another row; the look-ups by index
// or id then see the first of them.
void CClientState::AppendShopGoods(const SItemInfo& item)
{
    AppendShopRecord<kMaxShopPacketRecords>(m_shopItemList, item);
}

void CClientState::AppendShopGoodsFromList(const SItemListRecord& record, int count, int weight)
{
    SItemInfo goods;
    goods.AssignFromListRecord(record);
    // Count and weight are set after the record is assigned, so the arguments win over whatever
    // the assignment left there. The weight is narrowed to the 16 bits of its field.
    goods.m_count = count;
    goods.m_weight = static_cast<std::uint16_t>(weight);
    // Goods starts out empty, so its numeric id comes from the record; this line must therefore
    // follow AssignFromListRecord.
    goods.SetItemId(goods.ItemIdNumber());
    AppendShopRecord<kMaxShopPacketRecords>(m_shopItemList, goods);
}

// For the player's own goods the held item is the base and the record is laid over it, which keeps
// the fields that the record doesn't set. Other goods are built from the record alone. Either way
// the result is appended without merging.
void CClientState::AddShopGoodsFromList(const SItemListRecord& record, bool fromInventory)
{
    SItemInfo goods;
    if (fromInventory) {
        goods = GetItemByIndex(record.m_index);
        // An index the inventory doesn't hold gives an empty copy, and the record is skipped.
        if (goods.m_index == 0) {
            return;
        }
        goods.AssignFromListRecord(record);
    } else {
        goods.AssignFromListRecord(record);
        // Resetting these two has to come after the assignment, or the record could fill them
        // again.
        goods.m_refineLevel = 0;
        goods.m_isDamaged = 0;
    }
    goods.SetItemId(goods.ItemIdNumber());
    AppendShopRecord<kMaxShopPacketRecords>(m_shopItemList, goods);
}

void CClientState::AddPurchaseItem(const SItemInfo& item)
{
    Merge(m_purchaseList, item, ByText(item.m_itemId));
}

// Entries added here should be taken out with DecreasePurchaseItemEx, which uses the same key; the
// plain variant goes by id text and may hit another entry with that id.
void CClientState::AddPurchaseItemEx(const SItemInfo& item)
{
    Merge(m_purchaseList, item, ByIndexOrText(item));
}

// The basket can't ask for more than is owned, and a request that would do so is refused whole
// rather than cut down. With 10 owned and 7 in the basket, adding 4 would make 11 and changes
// nothing, while adding 3 gives 10. An item missing from the inventory is ignored.
void CClientState::AddSellItem(const SItemInfo& item)
{
    SItemInfo owned = GetItemByIndex(item.m_index);
    if (owned.m_index == 0) {
        return;
    }
    auto it = FindIn(m_sellList, ByIndex(item.m_index));
    if (it != m_sellList.end()) {
        // The 64-bit sum keeps the comparison with the owned count correct for large counts. The
        // cast back is harmless, as the total is then no larger than an int count.
        std::int64_t total = static_cast<std::int64_t>(it->m_count) + item.m_count;
        if (owned.m_count >= total) {
            it->m_count = static_cast<int>(total);
        }
    } else if (owned.m_count >= item.m_count) {
        m_sellList.push_back(item);
    }
}

void CClientState::DecreaseItem(int index, int amount)
{
    auto it = FindIn(m_itemList, ByIndex(index));
    if (it != m_itemList.end()) {
        // An amount equal to or above the count removes the stack: 5 less 5 erases it, 5 less 4
        // leaves 1.
        if (amount < it->m_count) {
            it->m_count = ClampedCount(std::int64_t(it->m_count) - amount);
        } else {
            m_itemList.erase(it);
        }
        // The iterator may be invalid by now, which is why this goes by index and not through it.
        ClearItemMarks(m_itemList, index);
    }
    // Runs even when the index wasn't found.
    RefreshItemWindows();
}

// The result tells whether the index was held. The window is notified in both cases, after the
// marks are cleared, so that it can draw the final state.
bool CClientState::DecreaseCartItem(const SItemInfo& item)
{
    bool found = Subtract(m_cartList, item.m_count, ByIndex(item.m_index));
    ClearItemMarks(m_cartList, item.m_index);
    NotifyWindow(kCartWnd);
    return found;
}

bool CClientState::DecreaseStorageItem(const SItemInfo& item)
{
    bool found = Subtract(m_storageList, item.m_count, ByIndex(item.m_index));
    ClearItemMarks(m_storageList, item.m_index);
    NotifyWindow(kStorageWnd);
    return found;
}

// The argument is used in both directions: index and count go in, and the id text of the listed
// item comes back. For an unknown index it stays unchanged.
void CClientState::DecreaseMyShopItem(SItemInfo& item)
{
    auto it = FindIn(m_myShopItemList, ByIndex(item.m_index));
    if (it != m_myShopItemList.end()) {
        // Must be copied before Subtract, which may erase the entry.
        item.m_itemId = it->m_itemId;
        Subtract(m_myShopItemList, item.m_count, ByIndex(item.m_index));
    }
}

void CClientState::DecreaseMyShopItemById(SItemInfo& item)
{
    // The number is taken once, before the id text is overwritten below, so both searches use the
    // same key.
    const int id = item.ItemIdNumber();
    auto it = FindIn(m_myShopItemList, ByNumber(id));
    if (it != m_myShopItemList.end()) {
        item.m_itemId = it->m_itemId;
        Subtract(m_myShopItemList, item.m_count, ByNumber(id));
    }
}

void CClientState::DecreaseMerchantPurchaseItem(const SItemInfo& item)
{
    Subtract(m_merchantPurchaseList, item.m_count, ByIndex(item.m_index));
}

void CClientState::DecreaseSellItem(const SItemInfo& item)
{
    Subtract(m_sellList, item.m_count, ByIndex(item.m_index));
}

void CClientState::DecreaseShopGoods(const SItemInfo& item)
{
    Subtract(m_shopItemList, item.m_count, ByIndex(item.m_index));
}

// Leaves unlimited goods alone: a count of -1 stays listed whatever the amount, while 5 less 2
// becomes 3.
void CClientState::DecreaseShopGoodsByIndex(const SItemInfo& item)
{
    Subtract(m_shopItemList, item.m_count, ByIndex(item.m_index), true);
}

void CClientState::DecreaseShopGoodsById(const SItemInfo& item)
{
    Subtract(m_shopItemList, item.m_count, ByNumber(item.ItemIdNumber()), true);
}

void CClientState::DecreasePurchaseItem(const SItemInfo& item)
{
    Subtract(m_purchaseList, item.m_count, ByText(item.m_itemId));
}

// Follows the key of AddPurchaseItemEx: the index if the record carries one, otherwise the id
// text.
void CClientState::DecreasePurchaseItemEx(const SItemInfo& item)
{
    Subtract(m_purchaseList, item.m_count, ByIndexOrText(item));
}

// Kind 0 subtracts the count and keeps what remains. Any other kind removes the whole entry,
// whatever count the item names.
bool CClientState::RemoveMirrorItem(const SItemInfo& item, int kind, int refresh)
{
    bool found;
    if (kind != 0) {
        auto it = FindIn(m_mirrorItemList, ByIndex(item.m_index));
        found = it != m_mirrorItemList.end();
        if (found) {
            m_mirrorItemList.erase(it);
        }
    } else {
        found = Subtract(m_mirrorItemList, item.m_count, ByIndex(item.m_index));
    }
    if (refresh == 1) {
        NotifyWindow(MirrorWindow(kind));
    }
    return found;
}

// The second mode removes the whole entry, the first takes off the given count. The window is
// notified on each path, including a miss; a nonzero value in the message tells that an entry of
// the first mode is gone.
bool CClientState::RemoveMyShopMakeItem(const SItemInfo& item, bool second)
{
    auto it = FindIn(m_shopMakeList, ByIndex(item.m_index));
    if (it == m_shopMakeList.end()) {
        NotifyWindow(second ? kShopMakeWnd2 : kShopMakeWnd);
        return false;
    }
    if (second) {
        m_shopMakeList.erase(it);
        NotifyWindow(kShopMakeWnd2);
        return true;
    }
    it->m_count -= item.m_count;
    if (it->m_count > 0) {
        NotifyWindow(kShopMakeWnd);
        return true;
    }
    // Has to be worked out before the erase invalidates the iterator. The message carries it
    // counted from 1: erasing the third entry gives position 2 and sends 3, which keeps 0 free for
    // "no entry removed".
    const int position = static_cast<int>(std::distance(m_shopMakeList.begin(), it));
    m_shopMakeList.erase(it);
    NotifyWindow(kShopMakeWnd, position + 1);
    return true;
}

SItemInfo CClientState::GetInventoryItemAt(int n) const
{
    return At(m_itemList, n);
}
int CClientState::GetItemCount() const
{
    return Size(m_itemList);
}
SItemInfo CClientState::GetItemByIndex(int index) const
{
    return CopyOf(m_itemList, ByIndex(index));
}

// Gives the first match in list order. With identifiedOnly set, unidentified stacks of the id are
// passed over, not treated as the end of the search.
SItemInfo CClientState::FindItemByItemId(int id, bool identifiedOnly) const
{
    return CopyOf(m_itemList, [id, identifiedOnly](const SItemInfo& entry) {
        return (!identifiedOnly || entry.m_isIdentified) && entry.ItemIdNumber() == id;
    });
}

std::uint16_t CClientState::GetItemIndexById(int id) const
{
    auto it = FindIn(m_itemList, ByNumber(id));
    // 0xFFFF stands for an id that isn't held; callers must test for it before using the result as
    // an index.
    return it != m_itemList.end() ? static_cast<std::uint16_t>(it->m_index) : 0xFFFF;
}

// One number for each matching stack, not a sum: stacks of 30 and 5 give { 30, 5 }, and no match
// gives an empty vector.
std::vector<int> CClientState::CollectItemCountsById(int id, bool identifiedOnly) const
{
    std::vector<int> counts;
    for (const SItemInfo& entry : m_itemList) {
        if ((!identifiedOnly || entry.m_isIdentified) && entry.ItemIdNumber() == id) {
            counts.push_back(entry.m_count);
        }
    }
    return counts;
}

// Uses the same filter and order as CollectItemCountsById, so the two results line up position by
// position as long as the inventory doesn't change between the calls.
std::vector<int> CClientState::FindItemIndicesByItemId(int id, bool identifiedOnly) const
{
    std::vector<int> indices;
    for (const SItemInfo& entry : m_itemList) {
        if ((!identifiedOnly || entry.m_isIdentified) && entry.ItemIdNumber() == id) {
            indices.push_back(entry.m_index);
        }
    }
    return indices;
}

SItemInfo CClientState::GetShopGoodsAt(int n) const
{
    return At(m_shopItemList, n);
}
int CClientState::GetShopGoodsCount() const
{
    return Size(m_shopItemList);
}

int CClientState::GetShopGoodsCountById(const SItemInfo& item) const
{
    return CountOf(m_shopItemList, ByNumber(item.ItemIdNumber()));
}

int CClientState::GetShopGoodsCountByIndex(const SItemInfo& item) const
{
    return CountOf(m_shopItemList, ByIndex(item.m_index));
}

std::uint16_t CClientState::GetShopGoodsWeight(const SItemInfo& item) const
{
    // For goods that aren't listed this reads the weight of a default SItemInfo.
    return CopyOf(m_shopItemList, ByIndex(item.m_index)).m_weight;
}

std::uint8_t CClientState::GetShopGoodsHasIndex(const SItemInfo& item) const
{
    return CopyOf(m_shopItemList, ByIndex(item.m_index)).m_hasIndex;
}

SItemInfo CClientState::GetPurchaseItemAt(int n) const
{
    return At(m_purchaseList, n);
}
int CClientState::GetPurchaseItemCount() const
{
    return Size(m_purchaseList);
}
SItemInfo CClientState::FindPurchaseItemById(std::string_view id) const
{
    return CopyOf(m_purchaseList, ByText(id));
}
int CClientState::GetPurchaseCountById(std::string_view id) const
{
    return CountOf(m_purchaseList, ByText(id));
}
int CClientState::GetPurchaseCountByIndex(int index) const
{
    return CountOf(m_purchaseList, ByIndex(index));
}

// Squeezes the price total into an int through ClampedCount; GetMerchantPurchaseTotal hands out
// the 64-bit sum instead.
int CClientState::GetPurchaseTotalPrice() const
{
    return ClampedCount(PriceTotal(m_purchaseList));
}

std::uint32_t CClientState::GetPurchaseTotalWeight() const
{
    std::uint32_t total = 0;
    for (const SItemInfo& entry : m_purchaseList) {
        // The weight comes from the shop goods with the same index, not from the basket entry, so
        // the goods must still be listed when this is asked. Weights of 50 and 100 with counts 3
        // and 2 give 150 + 200 = 350.
        const std::uint32_t weight = GetShopGoodsWeight(entry);
        total += weight * static_cast<std::uint16_t>(entry.m_count);
    }
    return total;
}

SItemInfo CClientState::GetSellItemAt(int n) const
{
    return At(m_sellList, n);
}
int CClientState::GetSellItemCount() const
{
    return Size(m_sellList);
}
SItemInfo CClientState::FindSellItem(int index) const
{
    return CopyOf(m_sellList, ByIndex(index));
}
int CClientState::GetSellCountByIndex(int index) const
{
    return CountOf(m_sellList, ByIndex(index));
}
SItemInfo CClientState::GetStorageItemAt(int n) const
{
    return At(m_storageList, n);
}
int CClientState::GetStorageItemCount() const
{
    return Size(m_storageList);
}
SItemInfo CClientState::FindStorageItem(int index) const
{
    return CopyOf(m_storageList, ByIndex(index));
}
int CClientState::GetStorageCountByIndex(int index) const
{
    return CountOf(m_storageList, ByIndex(index));
}
SItemInfo CClientState::GetCartItemAt(int n) const
{
    return At(m_cartList, n);
}
int CClientState::GetCartItemCount() const
{
    return Size(m_cartList);
}
SItemInfo CClientState::FindCartItem(int index) const
{
    return CopyOf(m_cartList, ByIndex(index));
}
int CClientState::GetCartCountByIndex(int index) const
{
    return CountOf(m_cartList, ByIndex(index));
}
SItemInfo CClientState::GetMerchantItemAt(int n) const
{
    return At(m_merchantItemList, n);
}
int CClientState::GetMerchantItemCount() const
{
    return Size(m_merchantItemList);
}
SItemInfo CClientState::GetMirrorItemAt(int n) const
{
    return At(m_mirrorItemList, n);
}
int CClientState::GetMirrorItemCount() const
{
    return Size(m_mirrorItemList);
}
SItemInfo CClientState::FindMirrorItem(int index) const
{
    return CopyOf(m_mirrorItemList, ByIndex(index));
}
int CClientState::GetMirrorCountByIndex(int index) const
{
    return CountOf(m_mirrorItemList, ByIndex(index));
}

// The first member is 1 for a match and 0 for none, so the caller needn't judge by the copied
// item. Amounts and indexes aren't compared.
std::pair<int, SItemInfo> CClientState::FindMatchingMirrorItem(const SItemInfo& item) const
{
    auto it = FindIn(m_mirrorItemList, [&item](const SItemInfo& entry) {
        // The clamp keeps a negative or oversized option count from producing a bad range for
        // std::equal. Only the used options are compared: with a count of 2, the first two must
        // agree and the rest may differ.
        const auto options = static_cast<std::size_t>(std::clamp(entry.m_optionCount, 0, 5));
        return entry.m_itemId == item.m_itemId && entry.m_cards == item.m_cards
            && entry.m_isIdentified == item.m_isIdentified && entry.m_refineLevel == item.m_refineLevel
            && entry.m_optionCount == item.m_optionCount && entry.m_optionCount < 5
            && std::equal(entry.m_options.begin(), entry.m_options.begin() + options, item.m_options.begin());
    });
    if (it == m_mirrorItemList.end()) {
        return { 0, SItemInfo {} };
    }
    return { 1, *it };
}

SItemInfo CClientState::GetMyShopItemAt(int n) const
{
    return At(m_myShopItemList, n);
}
int CClientState::GetMyShopItemCount() const
{
    return Size(m_myShopItemList);
}
SItemInfo CClientState::FindMyShopItem(int index) const
{
    return CopyOf(m_myShopItemList, ByIndex(index));
}
SItemInfo CClientState::FindMyShopItemById(int id) const
{
    return CopyOf(m_myShopItemList, ByNumber(id));
}
SItemInfo CClientState::GetMerchantPurchaseAt(int n) const
{
    return At(m_merchantPurchaseList, n);
}
int CClientState::GetMerchantPurchaseCount() const
{
    return Size(m_merchantPurchaseList);
}
SItemInfo CClientState::FindMerchantPurchaseItem(int index) const
{
    return CopyOf(m_merchantPurchaseList, ByIndex(index));
}

SItemInfo CClientState::FindMerchantPurchaseItemById(std::string_view id) const
{
    return CopyOf(m_merchantPurchaseList, ByText(id));
}

int CClientState::GetMerchantPurchaseCountById(std::string_view id) const
{
    return CountOf(m_merchantPurchaseList, ByText(id));
}

int CClientState::GetMerchantPurchaseCountByIndex(int index) const
{
    return CountOf(m_merchantPurchaseList, ByIndex(index));
}

std::int64_t CClientState::GetMerchantPurchaseTotal() const
{
    return PriceTotal(m_merchantPurchaseList);
}
SItemInfo CClientState::GetMyShopMakeItemAt(int n) const
{
    return At(m_shopMakeList, n);
}
int CClientState::GetMyShopMakeItemCount() const
{
    return Size(m_shopMakeList);
}
SItemInfo CClientState::FindMyShopMakeItem(int index) const
{
    return CopyOf(m_shopMakeList, ByIndex(index));
}
int CClientState::GetMyShopMakeCountByIndex(int index) const
{
    return CountOf(m_shopMakeList, ByIndex(index));
}
SItemInfo CClientState::FindPendingPurchaseItem(int index) const
{
    return CopyOf(m_pendingPurchaseList, ByIndex(index));
}

SItemInfo CClientState::GetCashShopItemAt(int tab, int n) const
{
    return ValidTab(tab) ? At(m_cashShopTabs[tab], n) : SItemInfo {};
}

int CClientState::GetCashShopTabCount(int tab) const
{
    return ValidTab(tab) ? Size(m_cashShopTabs[tab]) : 0;
}

// The pointer leads into the list itself, so changes made through it stay. It must not be kept
// once the entry is removed or its tab is cleared. A bad tab and an unknown id both give null.
SItemInfo* CClientState::FindCashShopItem(int tab, int id)
{
    if (!ValidTab(tab)) {
        return nullptr;
    }
    auto it = FindIn(m_cashShopTabs[tab], ByNumber(id));
    return it != m_cashShopTabs[tab].end() ? &*it : nullptr;
}

void CClientState::ClearItemList()
{
    m_itemList.clear();
    RefreshItemWindows();
}

// Together with RemoveNonEquipItems this splits the inventory by IsItemTypeGroupB: what one
// removes, the other keeps, so either half can be replaced alone.
void CClientState::RemoveEquipItems()
{
    m_itemList.remove_if([](const SItemInfo& entry) { return IsItemTypeGroupB(entry.m_itemType); });
    RefreshItemWindows();
}

void CClientState::RemoveNonEquipItems()
{
    m_itemList.remove_if([](const SItemInfo& entry) { return !IsItemTypeGroupB(entry.m_itemType); });
    RefreshItemWindows();
}

// Goods and baskets go together, as the purchase weight is looked up in the goods.
void CClientState::ClearShopItemLists()
{
    m_purchaseList.clear();
    m_sellList.clear();
    m_shopItemList.clear();
}

void CClientState::ClearPurchaseList()
{
    m_purchaseList.clear();
}
void CClientState::ClearStorageList()
{
    m_storageList.clear();
}
void CClientState::ClearCartList()
{
    m_cartList.clear();
}
void CClientState::ClearMerchantItemList()
{
    m_merchantItemList.clear();
}
void CClientState::ClearMirrorList()
{
    m_mirrorItemList.clear();
}
void CClientState::ClearMyShopList()
{
    m_myShopItemList.clear();
}
void CClientState::ClearMerchantPurchaseList()
{
    m_merchantPurchaseList.clear();
}
void CClientState::ClearMyShopMakeList()
{
    m_shopMakeList.clear();
}

void CClientState::ClearMerchantLists()
{
    m_merchantPurchaseList.clear();
    m_merchantItemList.clear();
}

void CClientState::ClearCashShopTab(int tab)
{
    if (ValidTab(tab)) {
        m_cashShopTabs[tab].clear();
    }
}

void CClientState::ClearCashShopTabs()
{
    for (ItemList& tab : m_cashShopTabs) {
        tab.clear();
    }
}

void CClientState::CopyCartToMirror()
{
    // Replaces whatever the mirror held. The two lists are independent afterwards, and no window
    // is notified.
    m_mirrorItemList = m_cartList;
}

// Takes a snapshot for FindPendingPurchaseItem, which still finds the entries after the purchase
// list itself has been cleared.
void CClientState::CopyMerchantPurchaseToPending()
{
    m_pendingPurchaseList = m_merchantPurchaseList;
}
