#pragma once

#include "ui/window/uiwindow.h"

// The shared base of the controls that only show something (static texts and bitmaps): every
// press, release, move, cursor question and wheel step goes on to the parent, with the point
// in the parent's coordinates.
class UIPassiveControl : public UIWindow {
public:
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
};
