#pragma once

#include "ui/controls/uibitmapbutton.h"

// The styling shop's tab and hair-colour button: a release with the capture leaves it pressed
// (state 2) wherever the mouse is, so it stays drawn pressed until its window sets it back,
// and hovering never changes its look. Owned by its window; main thread only.
class UIStylingShopButton : public UIBitmapButton {
public:
    // Pressed, redrawn and the capture released; then, for a release inside, the window hears
    // of the press as from a plain button.
    void OnLBtnUp(int x, int y) override;
    // Only a drag with the capture back inside presses it again.
    void OnMouseMove(int x, int y) override;
};
