#pragma once

#include "gamedata/bartermarketitemmgr.h"
#include "windows/items/uiitemshopwnd.h"

// The barter market (window 334): the goods a non-player character trades for other items,
// each with its stock, price item and price of one unit. Goods are dragged from here into the
// barter purchase window (335) and back. Its goods live in the barter manager; the window keeps
// only a copy of their items for the grid. Owned by the window manager; main thread only.
class UIBartermarketWnd : public UIItemShopWnd {
public:
    static constexpr int kWindowId = 334;

    UIBartermarketWnd() { m_drawCount = 1; }

    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 14 resize (grip 7), 23 refill from the market list, 34 layout record, 38 take the
    // dragged purchase entry back; others go to the shop list.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

protected:
    void PlaceBottomChildren() override { }
    void Refill() override;

private:
    // Message 38: the dragged purchase entry returns to the market.
    void TakeBackDragged();
};
