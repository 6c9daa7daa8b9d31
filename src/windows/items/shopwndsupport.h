#pragma once

#include "gamedata/iteminfo.h"

#include <cstdint>
#include <string>
#include <string_view>

struct SItemDragRecord;

// What the non-player-character shop windows (the shop lists, the carts, the exchange pair and
// the stocked purchase flow) share: their window ids and messages, the currency words, the
// price and balloon texts and the size rules. Pure functions but for ShopItemFromDrag, which
// reads the client state's shop lists. Main thread only.

namespace shopwnd {

inline constexpr int kShopListWnd = 22;
inline constexpr int kPurchaseWnd = 23;
inline constexpr int kSaleWnd = 24;
inline constexpr int kExchangeTradeWnd = 31;
inline constexpr int kItemInfoWnd = 12;
inline constexpr int kCountWnd = 15;
inline constexpr int kExchangeListWnd = 160;
inline constexpr int kExchangeCartWnd = 161;
inline constexpr int kStockListWnd = 254;
inline constexpr int kStockCartWnd = 255;
inline constexpr int kResultWnd = 256;

inline constexpr int kMsgButton = 6;
inline constexpr int kMsgCountPurpose = 13;
inline constexpr int kMsgResize = 14;
inline constexpr int kMsgRefresh = 23;
inline constexpr int kMsgItemInfo = 24;
inline constexpr int kMsgLayout = 34;
inline constexpr int kMsgMode = 36;
inline constexpr int kMsgPerformDrop = 38;
inline constexpr int kMsgReplayState = 123;

inline constexpr int kButtonOk = 167;
inline constexpr int kButtonCancel = 168;
inline constexpr int kMoveAllBox = 196;
inline constexpr int kPointsEntered = 254;

inline constexpr int kSideGrip = 3;
inline constexpr int kCornerGrip = 7;
inline constexpr int kMaxCartCount = 30000;
inline constexpr std::uint32_t kRed = 0x0000FF;

} // namespace shopwnd

// The currency a shop shows: the word of the carts and balloons, the purchase cart's total
// line (one "%s" for the formatted sum) and the one-letter mark of the shop list.
struct SShopCurrency {
    std::string word;
    std::string totalFormat;
    std::string mark;
    bool operator==(const SShopCurrency&) const = default;
};

// A Dazo shop shows "Dazo"; a cash shop the word of the service (6: "Koin", other services
// but Korea's (0): "Point") or, in the Korean service, "Velcoin" for a portal account (flag 1)
// and the text of message 1307 for the others.
SShopCurrency ShopCurrency(int serviceType, bool cash, int portalFlag);
// The total line of a currency with the sum already formatted.
std::string FormatShopTotal(const SShopCurrency& currency, std::string_view sum);

// " 1,000 Z" when the two prices are equal, else " 1200 -> 1,000 Z": the list price as it is,
// the deal price with thousands separators.
std::string FormatShopPrice(int listPrice, int dealPrice, std::string_view currencyText);

// The balloon forms of the shop windows.
enum class EShopBalloon {
    Goods, // the shop list in buy mode: no count; random options by message 2761/2760
    Offered, // the shop list in sell mode and the sale cart: the count; options by 2759/2758
    Counted, // the purchase cart and the exchange pair: the count, no option form
    Priced, // the result window: no count, no option form
};
std::string ShopBalloonText(EShopBalloon form, const SItemInfo& item, std::string_view word);

// The size a wanted size snaps to: width cut to 232..320 and snapped to 248, 280 or 312;
// height cut to at most 336 and snapped to 120 + 32n, at least 120.
struct SShopSize {
    int width = 0;
    int height = 0;
    bool operator==(const SShopSize&) const = default;
};
SShopSize SnapShopSize(int wantedWidth, int wantedHeight);

// The item a drag carries, as the shop lists keep it. The drag record holds no prices, so they
// and no unit weight, so both come from the shop list entry it was taken from (by slot index,
// else by item id), else from the cart entry of that item.
SItemInfo ShopItemFromDrag(const SItemDragRecord& drag);
