#pragma once

#include "windows/items/uiitemshopwnd.h"

// The goods list of the stocked purchase flow (window 254): goods with a limited stock (-1:
// none) and a unit weight, always in buy mode; goods taken back from its cart (255) get their
// stock back. Owned by the window manager; main thread only.
class UIParaItemShopWnd : public UIItemShopWnd {
public:
    static constexpr int kWindowId = 254;

    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    // 36 buy mode (nothing else changes); 38 with value 1 = 0 takes an item back from the cart
    // (other values are ignored); the others as the shop list's.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
};
