#pragma once

#include "windows/items/uishopgridwnd.h"

#include <span>
#include <vector>

class UIEditCtrl;
class UIStaticText;
struct SShopCurrency;

// The purchase cart (window 23) of a non-player-character shop: the goods chosen to buy, with
// the total, the buy and cancel buttons and, in a cash shop, the free points to spend. Also
// the base of the stocked cart (255) and the barter purchase window. Owned by the window
// manager; main thread only.
class UIItemPurchaseWnd : public UIShopGridWnd {
public:
    static constexpr int kWindowId = 23;
    static constexpr std::uint16_t kReplayOpenTag = 20700;
    static constexpr int kMaxCashEntries = 10;

    UIItemPurchaseWnd();

    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 buy (167), cancel (168), points entered (254); 14 resize (grip 3); 23 refill and
    // total; 34 layout record; 36 cash flag; 38 add the dragged item; 123 replay state.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Two empty entries: 20700, then 20701.
    std::vector<std::uint8_t> GetReplayData() override;

    bool IsCashMode() const { return m_cashMode != 0; }
    UIEditCtrl* PointsEdit() const { return m_pointsEdit; }
    UIStaticText* TotalText() const { return m_totalText; }

protected:
    int RowsFor(int height) const override;
    int ScrollLengthFor(int height) const override;
    void PlaceBottomChildren() override;
    // The pixels under the rows after a resize (58; the stocked cart keeps 38).
    virtual int ResizedBottom() const { return 58; }
    // The shop list the cart belongs to.
    virtual int ShopListId() const { return shopwnd::kShopListWnd; }
    // Message 38: the game mode's dragged item goes into the cart; `typed` is the count typed
    // into the count window (0 after a direct drop).
    virtual void AddDragged(std::intptr_t typed);
    virtual void OnButton(std::intptr_t id);
    // The count window's purpose for goods dropped here.
    virtual int IntoCartPurpose() const;
    SShopCurrency Currency() const;
    void Refill() override;
    void SetCashMode(std::intptr_t cash);
    void CashBuy();
    // The points to spend for the cart: the edit's number, at least 0, at most the free
    // points and the cart's total.
    std::int64_t PointsToSpend(std::int64_t total);
    void ApplyPointsEntered();
    void RestoreReplayState(std::span<const std::uint8_t> data);
    // How many of the item id the window's list holds.
    int ListedCount(std::string_view itemIdText) const;
    // The cart's total of count x deal price, in 64 bits.
    static std::int64_t CartTotal();

    UIStaticText* m_totalText = nullptr; // children
    std::int32_t m_cashMode = 0;
    UIEditCtrl* m_pointsEdit = nullptr;
};
