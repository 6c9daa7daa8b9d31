#pragma once

#include "ui/controls/uibutton.h"

// An invisible hot area: it clears its surface to the key colour and takes clicks like any
// button.
class UINoneVisibleButton : public UIButton {
public:
    void OnDraw() override { ClearDC(0xFFFF00FF); }
};
