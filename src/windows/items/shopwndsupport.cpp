/*
 * Builds the texts, sizes and item records of the shop windows. ShopCurrency picks the words that
 * the total, price and balloon texts are then given, and those texts switch to an arrow form when
 * the list price and the deal price differ. ShopItemFromDrag goes the other way, from a drag
 * record back to a shop item, and is the one that reads the client state's lists.
 */
#include "windows/items/shopwndsupport.h"

#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"

#include <algorithm>

namespace {

constexpr int kSupKoreanService = 0;
constexpr int kSupKoinService = 6;
constexpr int kSupCashWordMsg = 1307;
constexpr int kSupCountUnitMsg = 588;
constexpr int kSupGoodsOptionsMsg = 2761;
constexpr int kSupGoodsOptionsDealMsg = 2760;
constexpr int kSupOfferedOptionsMsg = 2759;
constexpr int kSupOfferedOptionsDealMsg = 2758;

// `totalWord` becomes part of a format string, so it must hold no percent sign; the "%s" in front
// of it is filled later by FormatShopTotal.
SShopCurrency SupCurrency(std::string word, std::string_view totalWord, std::string mark)
{
    return { std::move(word), "Total : %s " + std::string(totalWord), std::move(mark) };
}

// An unidentified item takes the plain form, so its balloon does not give away that it has
// options.
bool SupHasOptionForm(const SItemInfo& item)
{
    return item.m_isIdentified != 0 && item.m_optionCount > 0;
}

// The entry whose prices a dragged item takes: goods bought by the shop carry no inventory
// index (-1) and pair by item id; items offered to the shop pair by their slot index.
SItemInfo SupPricedEntry(const SItemDragRecord& drag)
{
    const bool byIndex = drag.m_index != -1;
    const int goods = g_clientState.GetShopGoodsCount();
    // The first match wins, so of several goods with the same item id the earliest gives the
    // prices.
    for (int n = 0; n < goods; ++n) {
        const SItemInfo entry = g_clientState.GetShopGoodsAt(n);
        if (byIndex ? entry.m_index == drag.m_index : entry.m_itemId == drag.m_itemName) {
            return entry;
        }
    }
    // Not in the shop list, so the cart entry is asked for, by the same key as above.
    return byIndex ? g_clientState.FindSellItem(drag.m_index) : g_clientState.FindPurchaseItemById(drag.m_itemName);
}

} // namespace

SShopCurrency ShopCurrency(int serviceType, bool cash, int portalFlag)
{
    // Tested first: service and portal flag count only for a cash shop, and the portal flag only
    // in service 0, where the earlier returns let it through.
    if (!cash) {
        return SupCurrency("Dazo", "Dazo", "Z");
    }
    if (serviceType == kSupKoinService) {
        return SupCurrency("Koin", "Koin", "K");
    }
    if (serviceType != kSupKoreanService) {
        return SupCurrency("Point", "Point", "P");
    }
    if (portalFlag == 1) {
        return SupCurrency("Velcoin", "Velcoin", "V");
    }
    // The word comes from the message table, while the total line uses a fixed word.
    return SupCurrency(GetMsgString(kSupCashWordMsg), "캐시", "C");
}

std::string FormatShopTotal(const SShopCurrency& currency, std::string_view sum)
{
    const SMsgArg args[] = { SMsgArg(sum) };
    return FormatMsgText(currency.totalFormat, args);
}

std::string FormatShopPrice(int listPrice, int dealPrice, std::string_view currencyText)
{
    // The arguments only view this string, so it has to live until the text is formatted.
    const std::string deal = FormatNumberWithCommas(dealPrice);
    if (listPrice == dealPrice) {
        const SMsgArg args[] = { SMsgArg(std::string_view(deal)), SMsgArg(currencyText) };
        return FormatMsgText(" %s %s", args);
    }
    const SMsgArg args[] = { SMsgArg(listPrice), SMsgArg(std::string_view(deal)), SMsgArg(currencyText) };
    return FormatMsgText(" %d -> %s %s", args);
}

std::string ShopBalloonText(EShopBalloon form, const SItemInfo& item, std::string_view word)
{
    const std::string name = item.GetFullName();
    const std::string deal = FormatNumberWithCommas(item.m_salePrice);
    const std::string unit = GetMsgString(kSupCountUnitMsg);
    const bool same = item.m_price == item.m_salePrice;
    // These arguments view the local strings above, which therefore must stay alive and unchanged
    // until the return. The order in which they are passed below has to follow the placeholders of
    // each format.
    const SMsgArg n(std::string_view { name });
    const SMsgArg d(std::string_view { deal });
    const SMsgArg u(std::string_view { unit });
    const SMsgArg w(word);
    const SMsgArg c(item.m_count);
    const SMsgArg l(item.m_price);
    const SMsgArg r(item.m_optionCount);
    switch (form) {
    case EShopBalloon::Goods:
        // Without options to show, Goods falls through to the Priced text, and Offered likewise
        // ends in the Counted one.
        if (SupHasOptionForm(item)) {
            return same ? FormatMsg(kSupGoodsOptionsMsg, n, r, d, w) : FormatMsg(kSupGoodsOptionsDealMsg, n, r, l, d, w);
        }
        [[fallthrough]];
    case EShopBalloon::Priced: {
        if (same) {
            const SMsgArg args[] = { n, d, w };
            return FormatMsgText("%s %s %s", args);
        }
        const SMsgArg args[] = { n, l, d, w };
        return FormatMsgText("%s %d -> %s %s", args);
    }
    case EShopBalloon::Offered:
        if (SupHasOptionForm(item)) {
            return same ? FormatMsg(kSupOfferedOptionsMsg, n, r, c, u, d, w)
                        : FormatMsg(kSupOfferedOptionsDealMsg, n, r, c, u, l, d, w);
        }
        [[fallthrough]];
    case EShopBalloon::Counted:
        break;
    }
    if (same) {
        const SMsgArg args[] = { n, c, u, d, w };
        return FormatMsgText("%s %d %s %s %s", args);
    }
    const SMsgArg args[] = { n, c, u, l, d, w };
    return FormatMsgText("%s %d %s %d -> %s %s", args);
}

SShopSize SnapShopSize(int wantedWidth, int wantedHeight)
{
    const int width = std::clamp(wantedWidth, 232, 320);
    const int height = std::min(wantedHeight, 336);
    // Division truncates toward zero, so widths 249 to 311 all give 280, while 248 and less give
    // 248 and 312 and more give 312. Heights round down: 200 gives 184, and the largest, 336,
    // gives 312. The test for 120 is needed because a height of 80 would otherwise give 88.
    return { 280 + 32 * ((width - 280) / 32), height < 120 ? 120 : 120 + 32 * ((height - 120) / 32) };
}

SItemInfo ShopItemFromDrag(const SItemDragRecord& drag)
{
    SItemSlotRecord record;
    record.m_index = drag.m_index;
    record.m_count = drag.m_count;
    record.m_itemId = drag.m_itemName;
    record.m_itemType = drag.m_itemType;
    record.m_isIdentified = drag.m_identified;
    record.m_refineLevel = drag.m_refine;
    // Runs over the record's card slots, so the drag must have at least as many.
    for (std::size_t i = 0; i < record.m_cards.size(); ++i) {
        record.m_cards[i] = static_cast<int>(drag.m_cards[i]);
    }
    record.m_optionCount = drag.m_optionCount;
    record.m_options = drag.m_options;
    // Looked up before the item is built, because the prices travel through the slot record while
    // the weight is set on the item directly.
    const SItemInfo priced = SupPricedEntry(drag);
    record.m_price = priced.m_price;
    record.m_salePrice = priced.m_salePrice;
    SItemInfo item;
    item.AssignFromSlotRecord(record);
    // Set after AssignFromSlotRecord, since the record filled above was given none of these three
    // values.
    item.m_location = drag.m_location;
    item.m_wearLocation = drag.m_wearState;
    item.m_weight = priced.m_weight;
    return item;
}
