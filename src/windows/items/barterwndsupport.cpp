/*
 * Turns the barter manager's two lists into what the barter windows show: goods looked up by row,
 * records for the item information window, priced item lists and the balloon text of the price
 * totals. The two list functions hand out references; the others build copies, which a caller may
 * change without touching the manager.
 */
#include "windows/items/barterwndsupport.h"

#include "gamedata/formatmsg.h"
#include "gamedata/itemtable.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace {

constexpr int kBarterTotalsShown = 29;

const std::list<SBarterItem>& NoBarterGoods()
{
    // Static, so the reference handed out without a manager stays valid after the call.
    static const std::list<SBarterItem> none;
    return none;
}

} // namespace

const std::list<SBarterItem>& BarterMarketGoods()
{
    return g_BarterMarketItemMgr ? g_BarterMarketItemMgr->GetMarketItemList() : NoBarterGoods();
}

const std::list<SBarterItem>& BarterPurchaseGoods()
{
    return g_BarterMarketItemMgr ? g_BarterMarketItemMgr->GetItemList() : NoBarterGoods();
}

SBarterItem BarterGoodAt(const std::list<SBarterItem>& goods, int n)
{
    if (n < 0 || n >= static_cast<int>(goods.size())) {
        return {};
    }
    return *std::next(goods.begin(), n);
}

std::string BarterPriceLine(int priceItemId, std::int64_t amount)
{
    const std::string name = GetItemTableEntry(priceItemId).m_identifiedName.value_or("");
    return FormatMsg(barterwnd::kPriceLineMsg, name, amount);
}

SItemInfo BarterInfoItem(const SBarterItem& good, bool iconColumn)
{
    if (iconColumn || good.item.m_index == 0) {
        return good.item;
    }
    SItemInfo price = good.item;
    price.SetItemId(good.priceItemId);
    price.m_isIdentified = 1;
    return price;
}

std::vector<SItemInfo> BarterItems(const std::list<SBarterItem>& goods, bool totals)
{
    std::vector<SItemInfo> items;
    items.reserve(goods.size());
    for (const SBarterItem& good : goods) {
        SItemInfo item = good.item;
        // Multiplied in 64 bits so that the clamp sees the true product: 30000 pieces at 100000
        // each make 3000000000, which becomes 2147483647 instead of wrapping.
        const std::int64_t price = std::int64_t { good.priceAmount } * (totals ? good.item.m_count : 1);
        item.m_price = static_cast<int>(
            std::clamp<std::int64_t>(price, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        items.push_back(std::move(item));
    }
    return items;
}

SBarterTotalsText BarterTotalsText(const std::map<int, std::int64_t>& totals)
{
    SBarterTotalsText shown;
    for (const auto& [priceItemId, total] : totals) {
        if (shown.lines > 0) {
            shown.text += "\n";
        }
        ++shown.lines;
        // With 30 totals the thirtieth pass has already added its line break and raised `lines` to
        // 30, so the text ends in "..." on a line of its own below 29 prices.
        if (shown.lines > kBarterTotalsShown) {
            shown.text += "...";
            break;
        }
        shown.text += BarterPriceLine(priceItemId, total);
    }
    return shown;
}
