#pragma once

#include "windows/items/uivendinggridwnd.h"

// The cart (window 40): the items the cart carries, with their count and weight against the
// cart's maxima. Items come in from the inventory and the storage and go out with Alt and a
// right click; a shift-click also links the item into the focused chat, mail or dialog input.
// Opened and closed by the player; owned by the window manager; main thread only.
class UIMerchantItemWnd : public UIVendingGridWnd {
public:
    static constexpr int kWindowId = 40;
    static constexpr int kCloseButton = 184;

    UIMerchantItemWnd();

    void OnCreate(int width, int height) override;
    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 with 184 closes, 14 resize, 23 refill, 34 placement, 38 commit a drop, 55 counters;
    // others go to the base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The colour of a cart counter: dark grey below the maximum, red at or above it.
    static std::uint32_t CounterColor(int value, int most);

private:
    void ResizeTo(int width, int height) override;
    void Refill();
    void CommitDrop();

    UIStaticText* m_counters = nullptr; // children
    UIBitmapButton* m_closeButton = nullptr;
};
