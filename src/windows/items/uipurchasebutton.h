#pragma once

#include "ui/controls/uibitmapbutton.h"

// The buy button of the barter purchase window (335): hovering over it lists what the purchase
// costs, one line per price item, in a balloon above the button. Main thread only.
class UIPurchaseButton final : public UIBitmapButton {
public:
    // The button's own look, then the balloon of the price totals: its bottom line 4 pixels
    // above the button, 16 pixels a line higher for each line.
    void OnMouseHover(int x, int y) override;
};
