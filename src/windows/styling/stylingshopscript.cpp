/*
 * Turns each question about the shop's tables into one Lua call by function name. A signature
 * string gives the argument types before ">" and the result types after it, and the results are
 * written through pointers to locals. Those locals start at 0 or false, so a call that is never
 * made still returns a defined value. Table names depend on the display job at the moment of
 * asking, so callers fetch the name again for each use.
 */
#include "windows/styling/stylingshopscript.h"

#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "state/clientstate.h"

#include <algorithm>
#include <cstdio>

namespace {

// The bridge when it holds the function; a data set without it simply answers nothing.
CLuaBridge* StylingBridgeWith(const char* function)
{
    CLuaBridge* lua = MainLuaBridge();
    return lua && lua->IsFunction(function) ? lua : nullptr;
}

template <class... Args> void CallStylingShop(const char* function, std::string_view signature, const Args&... args)
{
    if (CLuaBridge* lua = StylingBridgeWith(function)) {
        lua->Call(function, signature, args...);
    }
}

} // namespace

bool IsOwnDoram()
{
    return CClientState::IsDoramJob(g_clientState.GetDisplayJob());
}

std::string GetStylingTableName(int category)
{
    static constexpr const char* kNames[kStylingCategoryCount]
        = { "HeadPalette", "HeadStyle", "BodyPalette", "TopAccessory", "MidAccessory", "BottomAccessory", "BodyStyle" };
    if (category < kStylingHeadPalette || category > kStylingBodyStyle) {
        return {};
    }
    const bool prefixed
        = category == kStylingHeadStyle || category == kStylingBodyPalette || category == kStylingBodyStyle;
    // Categories count from 1 and the array from 0: category 3 reads kNames[2] and gives
    // "BodyPalette", or "DoramBodyPalette" for a Doram job.
    return std::string(prefixed && IsOwnDoram() ? "Doram" : "") + kNames[category - 1];
}

int StylingSizeInTable(std::string_view table)
{
    int size = 0;
    CallStylingShop("StylingShop_GetSizeInTable", "s>d", table, &size);
    if (size > kMaxStylingTableSize) {
        // One flag serves all tables, so a second oversized table is capped without a message.
        static bool told = false;
        if (!told) {
            told = true;
            std::fprintf(
                stderr, "quenmark: a styling table claims %d entries; only %d are used\n", size, kMaxStylingTableSize);
        }
        return kMaxStylingTableSize;
    }
    return std::max(size, 0);
}

int StylingGoods(std::string_view table, int seq)
{
    int goods = 0;
    CallStylingShop("StylingShop_GetGoods", "sd>d", table, seq, &goods);
    return goods;
}

// The result stays 0 when the call is not made. Real entries start at 1, so a caller that adds 1
// to that 0 lands on the first entry.
int StylingSeqOfGoods(std::string_view table, int goods)
{
    int seq = 0;
    CallStylingShop("StylingShop_GetSeqnumber_by_goods", "sd>d", table, goods, &seq);
    return seq;
}

bool StylingIsColoring(int headStyle)
{
    bool coloring = false;
    CallStylingShop("StylingShop_GetIsColoring_by_goods", "d>b", headStyle, &coloring);
    return coloring;
}

bool StylingIsDoram(std::string_view table, int itemId)
{
    bool offered = false;
    CallStylingShop("StylingShop_GetIsDoram_by_goods", "sd>b", table, itemId, &offered);
    return offered;
}

SStylingPayment StylingPayment(std::string_view table, int goods)
{
    int price = 0;
    int firstCoupon = 0;
    int secondCoupon = 0;
    CallStylingShop("StylingShop_GetPayment_by_goods", "sd>ddd", table, goods, &price, &firstCoupon, &secondCoupon);
    return { price, firstCoupon, secondCoupon };
}
