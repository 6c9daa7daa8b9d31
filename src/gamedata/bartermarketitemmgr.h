#pragma once

#include "gamedata/barteritemlist.h"
#include "gamedata/iteminfo.h"
#include "nlib/singleton.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>

// One good of a barter market, paid for with another item. Two goods are the same good when
// their item id texts and their price item ids are equal.
struct SBarterItem {
    SItemInfo item; // its count is the stock (market list) or the picked quantity (purchase list)
    int priceAmount = 0; // how many of the price item one unit costs
    int priceItemId = 0;
    float unitWeight = 0.0f;
    bool unlimited = false; // the server sent the stock -1
    int index = 0; // the server's index of the good, sent back with the purchase
};

class CBarterMarketItemMgr;
extern CBarterMarketItemMgr* g_BarterMarketItemMgr;

// The goods of the one open barter market (the market list), the goods the player moved
// into the purchase window (the purchase list) and what the purchase costs per price item
// (the price totals). The item-list packet's handler fills it, the market window (334) and
// the purchase window (335) move goods between the lists, the game mode builds the purchase
// from it. Made by the client state's construction; main thread only.
//
// The move operations refuse quantities of 0 or less, and counts saturate instead of
// overflowing. Totals are 64-bit: the server's amounts times counts up to 30000 overflow 32
// bits.
class CBarterMarketItemMgr : public NSingleton<CBarterMarketItemMgr, g_BarterMarketItemMgr> {
public:
    static constexpr int kMarketWindowId = 334;
    static constexpr int kPurchaseWindowId = 335;

    CBarterMarketItemMgr() { m_constructed = true; }
    virtual ~CBarterMarketItemMgr() = default;
    bool IsConstructed() const { return m_constructed; }

    // Appends a good of the market list; nothing once it holds kMaxShopPacketRecords.
    void AddMarketItem(const SBarterMarketEntry& entry);
    // Empties the purchase list, the market list and the totals.
    void Clear();

    // Each takes a good whose count is the quantity moved and acts on the first same good.
    // Adds to the purchase list, appending a copy when the good is not there.
    void AddToPurchase(const SBarterItem& good);
    // Takes from the first same good of limited stock; a good taken to 0 is erased and the
    // market window refreshed.
    void TakeFromMarket(const SBarterItem& good);
    // A good taken to 0 is erased and the purchase window refreshed.
    void TakeFromPurchase(const SBarterItem& good);
    // An unlimited good stays as it is; a missing one is appended.
    void ReturnToMarket(const SBarterItem& good);
    // The totals follow the purchase list only when this is called.
    void RebuildPriceTotals();

    const std::list<SBarterItem>& GetMarketItemList() const { return m_marketList; }
    const std::list<SBarterItem>& GetItemList() const { return m_purchaseList; }
    int GetItemListCount() const { return static_cast<int>(m_purchaseList.size()); }
    const std::map<int, std::int64_t>& GetPriceTotals() const { return m_priceTotals; }
    bool IsInPurchaseList(std::string_view itemIdText) const;
    // 0 when no such good.
    int GetMarketStock(std::string_view itemIdText, int priceItemId) const;
    int GetPurchaseCount(std::string_view itemIdText, int priceItemId) const;
    // Over every price item.
    std::int64_t GetPurchaseCountById(std::string_view itemIdText) const;
    // -1.0 when no such good.
    float GetMarketWeight(std::string_view itemIdText, int priceItemId) const;
    float GetPurchaseWeight() const;

private:
    bool m_constructed = false;
    std::list<SBarterItem> m_marketList;
    std::list<SBarterItem> m_purchaseList;
    std::map<int, std::int64_t> m_priceTotals; // by price item id
};
