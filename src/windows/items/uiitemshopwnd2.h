#pragma once

#include "windows/items/uiitemshopwnd.h"

// The list of an exchange with a non-player character (window 160): the player's items the
// exchange takes, shown with their counts and names but no prices, always in sell mode. Its
// cart is window 161. Owned by the window manager; main thread only.
class UIItemShopWnd2 : public UIItemShopWnd {
public:
    static constexpr int kWindowId = 160;

    UIItemShopWnd2();

    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 the move-all box (196, not recorded), 36 always sell mode; the others as the shop
    // list's (38 only takes items back from the exchange cart).
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

protected:
    int SaleCartId() const override { return shopwnd::kExchangeCartWnd; }
};
