#pragma once

#include "gamedata/bartermarketitemmgr.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

// What the barter market (334) and the barter purchase window (335) share: their ids, drag
// kinds and messages, and the texts and records both build from a good. Main thread only.
namespace barterwnd {

inline constexpr int kMarketWnd = CBarterMarketItemMgr::kMarketWindowId;
inline constexpr int kPurchaseWnd = CBarterMarketItemMgr::kPurchaseWindowId;
inline constexpr int kDragFromMarket = 31;
inline constexpr int kDragFromPurchase = 4;
inline constexpr int kCountFromPurchase = 23;
inline constexpr int kCountIntoPurchase = 24;
inline constexpr int kMarketTitleMsg = 186;
inline constexpr int kPurchaseTitleMsg = 3689;
inline constexpr int kPriceLineMsg = 3553;
inline constexpr int kGoneMsg = 3554;
// Pixels under the rows: the market's bottom bar and the purchase window's button bar.
inline constexpr int kMarketBottom = 29;
inline constexpr int kPurchaseBottom = 21;

} // namespace barterwnd

// The barter manager's market and purchase lists; empty lists without a barter manager.
const std::list<SBarterItem>& BarterMarketGoods();
const std::list<SBarterItem>& BarterPurchaseGoods();
// The n-th good of a list; an empty good (item index 0) past its end or for a negative n.
SBarterItem BarterGoodAt(const std::list<SBarterItem>& goods, int n);
// "%s %d개" with the price item's name and the amount.
std::string BarterPriceLine(int priceItemId, std::int64_t amount);
// The record the item information window shows for a good: the good's item in the icon
// column (`iconColumn`), else the price item, identified.
SItemInfo BarterInfoItem(const SBarterItem& good, bool iconColumn);
// The goods' items as a window's own list, each priced by one unit or, with `totals`, by its
// count (saturated to the int range).
std::vector<SItemInfo> BarterItems(const std::list<SBarterItem>& goods, bool totals);

// The buy button's balloon over the price totals (ascending price item id): one price line
// each, cut to 29 lines and "..." when there are 30 or more; `lines` counts the lines shown,
// the "..." included.
struct SBarterTotalsText {
    std::string text;
    int lines = 0;
};
SBarterTotalsText BarterTotalsText(const std::map<int, std::int64_t>& totals);
