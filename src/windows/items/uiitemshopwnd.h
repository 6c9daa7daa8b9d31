#pragma once

#include "windows/items/uishopgridwnd.h"

class UICheckBox;
class UIStaticText;

// The shop list (window 22) of a non-player-character shop: in buy mode the goods the shop
// offers, in sell mode the player's items the shop takes, with the prices, the move-all box
// and, in a cash shop, the two balances. Items are dragged from here into a cart and back.
// Also the base of the exchange list (160), the stocked goods list (254) and the barter
// market. Owned by the window manager; main thread only.
class UIItemShopWnd : public UIShopGridWnd {
public:
    static constexpr int kWindowId = 22;

    UIItemShopWnd();

    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 the move-all box (196), 14 resize (grip 7), 23 refill from the shop list, 34 layout
    // record, 36 mode (value 1: 0 buy, else sell; value 2: cash), 38 take back the dragged item
    // (value 1: 0 from the purchase cart, 1 from the sale cart); others go to the base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    bool IsSellMode() const { return m_sellMode != 0; }
    bool IsCashMode() const { return m_cashMode != 0; }
    bool DrawsCounts() const { return m_drawCount != 0; }
    UICheckBox* MoveAllBox() const { return m_moveAllCheck; }
    UIStaticText* Title() const { return m_titleText; }

protected:
    int RowsFor(int height) const override;
    int ScrollLengthFor(int height) const override;
    void PlaceBottomChildren() override;
    // The sale cart that pairs with this list.
    virtual int SaleCartId() const { return shopwnd::kSaleWnd; }
    void SetShopMode(std::intptr_t mode, std::intptr_t cash);
    void SetMoveAll(std::intptr_t state);
    void TakeBack(std::intptr_t fromSaleCart);
    void Refill() override;
    // The title becomes a message text, sized to it.
    void SetTitleMsg(int msgId);
    void DrawBalances();

    UIStaticText* m_titleText = nullptr; // children
    UICheckBox* m_moveAllCheck = nullptr;
    std::int32_t m_sellMode = 0;
    std::int32_t m_bottomMargin = 29;
    std::int32_t m_balanceMargin = 0;
    std::int32_t m_cashMode = 0;
};
