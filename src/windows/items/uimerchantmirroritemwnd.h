#pragma once

#include "windows/items/uivendinggridwnd.h"

// The source window of the vending shops: the player's own items that may still be put on a
// shop or offered to one, a copy of the client state's source list. Kind 0 (window 42) holds
// the cart for the vending shop's set-up (41), kind 1 (175) the inventory items a buying store
// may list (174), kind 2 (179) the inventory items a browsed buying store wants (178). Items
// are dragged from here and back. Owned by the window manager; main thread only.
class UIMerchantMirrorItemWnd : public UIVendingGridWnd {
public:
    static constexpr std::uint16_t kReplayTag = 21400;

    explicit UIMerchantMirrorItemWnd(int kind);

    void OnCreate(int width, int height) override;
    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 ignored, 23 refill, 38 commit a drop; others go to UIVendingGridWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

private:
    void OnReplayContent() override;
    void Refill();
    void CommitDrop();
    EItemDragSource DragSource() const;
};
