#pragma once

#include "windows/items/uivendinggridwnd.h"

class UIBitmapButton;
class UIStaticText;

// The purchase list of a browsed shop: kind 0 (window 44) what the player is about to buy from
// a vending shop, kind 1 (178) what the player is about to sell to a buying store, with the
// total. Counts are cut to what the shop holds and to 30000 per entry as they are dragged in;
// a list the player cannot pay, or that would overflow the money or pass the store's budget,
// is refused. Owned by the window manager; main thread only.
class UIMerchantItemPurchaseWnd : public UIVendingGridWnd {
public:
    static constexpr int kSellWindowId = 44;
    static constexpr int kBuyWindowId = 178;
    static constexpr int kBuyButton = 167;
    static constexpr int kCancelButton = 168;

    explicit UIMerchantItemPurchaseWnd(int kind);

    void OnCreate(int width, int height) override;
    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 buttons, 14 resize, 23 refill, 28 owner and shop id, 34 placement, 38 commit a drop,
    // 123 replay state; others go to the base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    std::uint32_t GetOwnerId() const { return m_ownerId; }
    std::uint32_t GetShopId() const { return m_shopId; }
    UIStaticText* TotalText() const { return m_totalText; }

private:
    void ResizeTo(int width, int height) override;
    void OnReplayContent() override;
    void Refill();
    void PlaceBottom();
    void CommitDrop();
    void Press(int id);
    void CloseShop();

    UIStaticText* m_totalText = nullptr; // children
    UIBitmapButton* m_buyButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    std::uint32_t m_ownerId = 0;
    std::uint32_t m_shopId = 0;
};
