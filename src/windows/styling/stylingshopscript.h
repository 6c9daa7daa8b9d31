#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the styling shop asks of the data scripts. Every choice of the shop belongs to one of
// seven categories; the number is the row kind of a purchase list and the order of the fields
// of the purchase packet, so the values are written out.
enum StylingCategory : int {
    kStylingHeadPalette = 1,
    kStylingHeadStyle = 2,
    kStylingBodyPalette = 3,
    kStylingTopAccessory = 4,
    kStylingMidAccessory = 5,
    kStylingBottomAccessory = 6,
    kStylingBodyStyle = 7,
};
inline constexpr int kStylingCategoryCount = 7;

// The Lua table name of a category: "Doram" before the head style, body palette and body style
// names while the own display job is a Doram job; hair colours and accessories never take it.
// Empty for another number.
std::string GetStylingTableName(int category);

// One wrapper per shop function of the scripts, through the main Lua bridge. Each output
// starts at 0 (false), so no bridge, a function the scripts lack or a failed call reads 0;
// a missing function is not reported. Texts never come back, so nothing points into Lua.
// A size above kMaxStylingTableSize is taken as that many entries (logged once), so that a
// broken script cannot make the shop build buttons or step through tables without end; a
// negative size reads 0. The bound is the most entries the purchase packet's 16-bit sequence
// numbers can name, so every entry a server can sell stays reachable.
inline constexpr int kMaxStylingTableSize = 0xFFFF;
int StylingSizeInTable(std::string_view table); // "StylingShop_GetSizeInTable"
int StylingGoods(std::string_view table, int seq); // "StylingShop_GetGoods", seq from 1
int StylingSeqOfGoods(std::string_view table, int goods); // "StylingShop_GetSeqnumber_by_goods"
bool StylingIsColoring(int headStyle); // "StylingShop_GetIsColoring_by_goods"
bool StylingIsDoram(std::string_view table, int itemId); // "StylingShop_GetIsDoram_by_goods"

// "StylingShop_GetPayment_by_goods": the money price and the two coupon item ids. The price
// is kept in 64 bits so that sums of script prices never overflow.
struct SStylingPayment {
    std::int64_t price = 0;
    int firstCoupon = 0;
    int secondCoupon = 0;
};
SStylingPayment StylingPayment(std::string_view table, int goods);

// Whether the own display job is a Doram job.
bool IsOwnDoram();
