#pragma once

#include "windows/items/uiitempurchasewnd.h"

// The barter purchase window (335): the goods taken from the barter market (334), each with the
// count chosen, a buy button that checks what the character can hold and pay, asks the game
// mode to send the purchase and closes the market, and a cancel button that only closes it.
// Its goods live in the barter manager; the window keeps only a copy of their items for the
// grid. Owned by the window manager; main thread only.
class UIBarterItemPurchaseWnd : public UIItemPurchaseWnd {
public:
    static constexpr int kWindowId = 335;

    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 buy (167) or cancel (168), 14 resize (grip 3), 23 refill from the purchase list, 34
    // layout record, 38 take the dragged good; others go to the item grid.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Whether the character can take the purchase: the kinds of items it would hold, the price
    // items it owns and the most of one item it may hold, in this order. A failure shows its
    // red line and presses cancel, which closes the market: nothing of the window may be used
    // after a false answer.
    bool CanPurchase();

protected:
    int ResizedBottom() const override;
    // Message 38: the good the game mode's drag carries joins the purchase list when the
    // market still offers it and the character can carry it.
    void AddDragged(std::intptr_t typed) override;
    void OnButton(std::intptr_t id) override;
    void Refill() override;

private:
    // Buy and cancel both end here: the game mode closes the shop windows (this one among
    // them) and the barter lists are emptied.
    static void CloseMarket();
};
