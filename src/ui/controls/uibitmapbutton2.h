#pragma once

#include "ui/controls/uibitmapbutton.h"

// A bitmap button that reports a left click as message 100 and a right click as message 101
// to its parent, each with its window id. An item dropped on it goes to its parent unless a
// trade window is open. Owned by its parent; main thread only.
class UIBitmapButton2 : public UIBitmapButton {
public:
    static constexpr int kLeftClickMsg = 100;
    static constexpr int kRightClickMsg = 101;

    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
};
