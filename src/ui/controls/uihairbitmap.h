#pragma once

#include "ui/controls/uibitmapbutton.h"

// The picture inside a hair style button: every mouse event goes on to the button with the
// same arguments, so the picture behaves as part of it. Owned by the button; main thread only.
class UIHairBitmap : public UIBitmapButton {
public:
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
};
