#pragma once

#include "windows/items/uiitempurchasewnd.h"

// The cart of the stocked purchase flow (window 255): paid in Dazo, it checks the stock, the
// weight and the money as goods are added and takes the stock from the goods list (254).
// Owned by the window manager; main thread only.
class UIParaItemPurchaseWnd : public UIItemPurchaseWnd {
public:
    static constexpr int kWindowId = 255;

    // 36 resets the total line; the others as the purchase cart's.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The weight the purchase cart's goods weigh, each at the unit weight of the goods entry of
    // its item id, in 64 bits. Goods bought out have left the goods list; they keep the unit
    // weight they were added with, so that they still weigh.
    static std::int64_t CartWeight();

protected:
    int ResizedBottom() const override { return 38; }
    int ShopListId() const override { return shopwnd::kStockListWnd; }
    int IntoCartPurpose() const override { return 21; }
    void AddDragged(std::intptr_t typed) override;
    void OnButton(std::intptr_t id) override;
};
