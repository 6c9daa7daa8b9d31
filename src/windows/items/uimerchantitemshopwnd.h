#pragma once

#include "mode/game/handlerwindows.h"
#include "windows/items/uivendinggridwnd.h"
#include "windows/items/vendingrules.h"

class UIStaticText;

// The browse window of another player's shop: kind 0 (window 43) the items a vending shop
// sells with their prices, kind 1 (177) what a buying store wants and the budget it has left.
// A sale shop's items are dragged from here into the purchase list (44). A shop with a
// remaining duration shows its countdown. Owned by the window manager; main thread only.
class UIMerchantItemShopWnd : public UIVendingGridWnd, public IShopOpenTime {
public:
    static constexpr int kSellWindowId = 43;
    static constexpr int kBuyWindowId = 177;

    explicit UIMerchantItemShopWnd(int kind);

    void OnCreate(int width, int height) override;
    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 14 resize, 23 refill, 28 the owner's account id, 34 placement, 38 take back a dragged
    // entry, 119 the remaining budget, 123 replay state; others go to the base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // The countdown of the shop's remaining time, in seconds.
    void SetShopOpenTime(std::uint32_t seconds) override;

    std::uint32_t GetOwnerId() const { return m_ownerId; }
    std::int32_t GetRemainingBudget() const { return m_remainingBudget; }
    int GetSelectedRow() const { return m_selectedRow; }
    UIStaticText* BudgetText() const { return m_budgetText; }
    const SVendingCountdown& Countdown() const { return m_countdown; }

private:
    void ResizeTo(int width, int height) override;
    void OnReplayValue(std::uint16_t tag, std::span<const std::uint8_t> payload) override;
    void AppendReplayValues(std::vector<std::uint8_t>& data) override;
    void Refill();
    void SetBudget(std::int32_t budget);

    std::uint32_t m_ownerId = 0;
    UIStaticText* m_budgetText = nullptr; // child
    std::int32_t m_remainingBudget = 0;
    SVendingCountdown m_countdown;
};
