/*
 * Holds the stock of a barter market beside the player's picks and moves quantities between the
 * two. Each operation changes one list only, so a complete move takes two calls: TakeFromMarket
 * with AddToPurchase, or TakeFromPurchase with ReturnToMarket. The shared helpers AddTo and
 * TakeFrom do the arithmetic for both lists. The price totals are derived from the purchase list
 * on request and are stale after a move until they are rebuilt.
 */
#include "gamedata/bartermarketitemmgr.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/serverlistlimits.h"
#include "nlib/saturating.h"

#include <algorithm>

CBarterMarketItemMgr* g_BarterMarketItemMgr = nullptr;

namespace {

constexpr int kMsgRefresh = 23;

// The same item offered for two different price items counts as two goods, each with its own stock
// and price.
bool IsSameGood(const SBarterItem& a, std::string_view itemIdText, int priceItemId)
{
    return a.item.m_itemId == itemIdText && a.priceItemId == priceItemId;
}

// A template so that the const getters get a const iterator while the move operations get one they
// can change or erase through.
template <class List> auto FindGood(List& list, std::string_view itemIdText, int priceItemId)
{
    return std::find_if(
        list.begin(), list.end(), [&](const SBarterItem& entry) { return IsSameGood(entry, itemIdText, priceItemId); });
}

void RefreshWindow(int windowId)
{
    // Without a hook installed the message is dropped and the lists still change.
    if (const auto send = GameDataHooks().sendWindowMsg) {
        send(windowId, kMsgRefresh, 0, 0, 0, 0);
    }
}

// Adds the quantity to the first same good, or appends a copy when there is none.
void AddTo(std::list<SBarterItem>& list, const SBarterItem& good, bool keepUnlimited)
{
    if (good.item.m_count <= 0) {
        return;
    }
    const auto found = FindGood(list, good.item.m_itemId, good.priceItemId);
    // With keepUnlimited an unlimited good is left alone: returning 5 to a stock of -1 would
    // otherwise make it 4, which reads as a limited stock.
    if (found == list.end()) {
        // The copy carries price, weight and index along, so totals and weight can be worked out
        // from the purchase list alone.
        list.push_back(good);
    } else if (!keepUnlimited || !found->unlimited) {
        // The sum is formed in 64 bits so that it cannot overflow before it is clamped.
        found->item.m_count = ClampedCount(std::int64_t { found->item.m_count } + good.item.m_count);
    }
}

// Takes the quantity from the good; a good taken to 0 or below is erased and its window
// refreshed.
void TakeFrom(std::list<SBarterItem>& list, std::list<SBarterItem>::iterator found, int quantity, int windowId)
{
    // The callers pass their search result unchecked, so a missing good ends here.
    if (found == list.end()) {
        return;
    }
    found->item.m_count = ClampedCount(std::int64_t { found->item.m_count } - quantity);
    // Taking 5 from a count of 3 also ends here. A good that keeps a positive count sends no
    // refresh.
    if (found->item.m_count <= 0) {
        list.erase(found);
        RefreshWindow(windowId);
    }
}

} // namespace

void CBarterMarketItemMgr::AddMarketItem(const SBarterMarketEntry& entry)
{
    // Goods beyond the limit are dropped silently.
    if (m_marketList.size() >= kMaxShopPacketRecords) {
        return;
    }
    SBarterItem good;
    good.item.Clear();
    good.item.m_itemType = entry.itemType;
    good.item.m_count = entry.stock;
    good.item.m_index = 1;
    // Replaces the low 16 bits only; the upper bits stay as Clear left them.
    good.item.m_reserve.m_b = (good.item.m_reserve.m_b & ~0xFFFF) | entry.reserveLow;
    good.item.m_itemId = entry.itemIdText;
    good.item.SetItemId(good.item.ItemIdNumber());
    good.item.m_isIdentified = 1;
    good.priceAmount = entry.priceAmount;
    good.priceItemId = entry.priceItemId;
    good.unitWeight = static_cast<float>(entry.unitWeight);
    // The count keeps the -1 as well, so code that does arithmetic on it must look at this flag
    // first.
    good.unlimited = entry.stock == -1;
    good.index = entry.index;
    m_marketList.push_back(std::move(good));
}

// Sends no window message; a window showing these lists has to be refreshed by the caller.
void CBarterMarketItemMgr::Clear()
{
    m_purchaseList.clear();
    m_marketList.clear();
    m_priceTotals.clear();
}

void CBarterMarketItemMgr::AddToPurchase(const SBarterItem& good)
{
    AddTo(m_purchaseList, good, false);
}

void CBarterMarketItemMgr::TakeFromMarket(const SBarterItem& good)
{
    // Subtracting a negative quantity would raise the stock, so it is refused before the search.
    if (good.item.m_count <= 0) {
        return;
    }
    const auto found = std::find_if(m_marketList.begin(), m_marketList.end(), [&](const SBarterItem& entry) {
        // Unlimited goods are passed over: taking 3 from a stock of -1 would give -4 and erase the
        // good.
        return !entry.unlimited && IsSameGood(entry, good.item.m_itemId, good.priceItemId);
    });
    TakeFrom(m_marketList, found, good.item.m_count, kMarketWindowId);
}

void CBarterMarketItemMgr::TakeFromPurchase(const SBarterItem& good)
{
    if (good.item.m_count <= 0) {
        return;
    }
    const auto found = FindGood(m_purchaseList, good.item.m_itemId, good.priceItemId);
    TakeFrom(m_purchaseList, found, good.item.m_count, kPurchaseWindowId);
}

void CBarterMarketItemMgr::ReturnToMarket(const SBarterItem& good)
{
    AddTo(m_marketList, good, true);
}

// Starts from nothing each time, so price items no longer needed vanish from the map. Goods
// sharing a price item add up: 2 units at 3 and 4 units at 5 give 26.
void CBarterMarketItemMgr::RebuildPriceTotals()
{
    m_priceTotals.clear();
    for (const SBarterItem& good : m_purchaseList) {
        std::int64_t& total = m_priceTotals[good.priceItemId];
        total = AddLineTotal(total, good.item.m_count, good.priceAmount);
    }
}

bool CBarterMarketItemMgr::IsInPurchaseList(std::string_view itemIdText) const
{
    // Compares the item id alone, so a pick under any price item counts.
    return std::any_of(m_purchaseList.begin(), m_purchaseList.end(),
        [&](const SBarterItem& good) { return good.item.m_itemId == itemIdText; });
}

// An unlimited good answers -1, so a result of 0 or less does not by itself mean that nothing is
// on sale.
int CBarterMarketItemMgr::GetMarketStock(std::string_view itemIdText, int priceItemId) const
{
    const auto found = FindGood(m_marketList, itemIdText, priceItemId);
    return found == m_marketList.end() ? 0 : found->item.m_count;
}

int CBarterMarketItemMgr::GetPurchaseCount(std::string_view itemIdText, int priceItemId) const
{
    const auto found = FindGood(m_purchaseList, itemIdText, priceItemId);
    return found == m_purchaseList.end() ? 0 : found->item.m_count;
}

// One item can be in the list once per price item, hence the sum over all entries.
std::int64_t CBarterMarketItemMgr::GetPurchaseCountById(std::string_view itemIdText) const
{
    std::int64_t sum = 0;
    for (const SBarterItem& good : m_purchaseList) {
        if (good.item.m_itemId == itemIdText) {
            sum += good.item.m_count;
        }
    }
    return sum;
}

float CBarterMarketItemMgr::GetMarketWeight(std::string_view itemIdText, int priceItemId) const
{
    const auto found = FindGood(m_marketList, itemIdText, priceItemId);
    // The negative result tells a missing good from one that weighs 0.
    return found == m_marketList.end() ? -1.0f : found->unitWeight;
}

float CBarterMarketItemMgr::GetPurchaseWeight() const
{
    float weight = 0.0f;
    for (const SBarterItem& good : m_purchaseList) {
        weight += static_cast<float>(good.item.m_count) * good.unitWeight;
    }
    return weight;
}
