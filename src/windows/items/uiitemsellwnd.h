#pragma once

#include "windows/items/uishopgridwnd.h"

#include <span>
#include <string>
#include <vector>

class UIStaticText;

// The sale cart (window 24) of a non-player-character shop: the player's items chosen to sell,
// never more of one than the inventory holds, with the total and the sell and cancel buttons.
// Also the base of the exchange cart (161). Owned by the window manager; main thread only.
class UIItemSellWnd : public UIShopGridWnd {
public:
    static constexpr int kWindowId = 24;
    static constexpr std::uint16_t kReplayOpenTag = 20750;

    UIItemSellWnd();

    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 sell (167), cancel (168); 14 resize (grip 3); 23 refill and total; 34 layout record;
    // 38 add the dragged item; 123 replay state.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Two empty entries: 20750, then 20751.
    std::vector<std::uint8_t> GetReplayData() override;

    UIStaticText* TotalText() const { return m_totalText; }

protected:
    int RowsFor(int height) const override;
    int ScrollLengthFor(int height) const override;
    void PlaceBottomChildren() override;
    // The shop list the cart belongs to, the count window's purpose for a stack dropped here,
    // the title's message and the stem of the first button's bitmaps.
    virtual int ShopListId() const { return shopwnd::kShopListWnd; }
    virtual int IntoCartPurpose() const { return 2; }
    virtual int TitleMsg() const { return 168; }
    virtual const char* OkButtonStem() const { return "유저인터페이스\\btn_sell"; }
    virtual void OnButton(std::intptr_t id);
    // The price beside a row's name; an empty text draws none.
    virtual std::string RowPriceText(const SItemInfo& item) const;
    void Refill() override;
    // Message 38: the dragged item of the shop list joins the cart.
    void AddDragged();

    UIStaticText* m_totalText = nullptr; // child
};
