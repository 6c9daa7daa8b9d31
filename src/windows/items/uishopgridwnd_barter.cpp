/*
 * Shows goods that are paid for with other items: it draws the rows and finds the good under a
 * point for the balloon and the information window. Goods are looked up by list position, so they
 * must stand in the same order as the window's own list.
 */
#include "gamedata/bartermarketitemmgr.h"
#include "windows/items/barterwndsupport.h"
#include "windows/items/uishopgridwnd.h"

#include <string>

SBarterItem UIShopGridWnd::BarterGoodAtPoint(const std::list<SBarterItem>& goods, int x, int y) const
{
    // At a width of 280, x 259 still finds a good and x 260 does not.
    if (x >= GetWidth() - 20) {
        return {};
    }
    return BarterGoodAt(goods, GetListIndexAt(x, y));
}

void UIShopGridWnd::DrawBarterRows(int body, const std::list<SBarterItem>& goods)
{
    const int width = GetWidth();
    DrawShopFrame(body);
    if (GetHeight() <= kTitleHeight) {
        return;
    }
    const int rows = body / kSlotPitch;
    DrawShopRows({ rows, 72, width - 72 - 18, rows, 100, 25 },
        [](const SItemInfo& item) { return item.m_price > 0 ? std::to_string(item.m_price) : std::string(); });
    ForEachShownEntry([&](int listIndex, int slot, const SItemInfo&) {
        const SBarterItem good = BarterGoodAt(goods, listIndex);
        DrawItemIconByName(width - 70, 21 + kSlotPitch * slot, std::to_string(good.priceItemId), true);
        return true;
    });
}

void UIShopGridWnd::ShowBarterBalloon(const std::list<SBarterItem>& goods, int x, int y, bool total)
{
    const SBarterItem good = BarterGoodAtPoint(goods, x, y);
    if (good.item.m_index == 0 || x >= kGridLeft + kSlotPitch) {
        return;
    }
    // Widened before multiplying: 50000 units at 50000 each make 2500000000, more than a 32-bit
    // int holds.
    const std::int64_t amount = std::int64_t { good.priceAmount } * (total ? good.item.m_count : 1);
    ShowSlotBalloon(x, y, good.item, BarterPriceLine(good.priceItemId, amount));
}

void UIShopGridWnd::ShowBarterInfo(const std::list<SBarterItem>& goods, int x, int y)
{
    ShowItemInfo(BarterInfoItem(BarterGoodAtPoint(goods, x, y), x < kGridLeft + kSlotPitch), 0);
}
