#pragma once

#include "ui/controls/uispritebutton.h"

// A sprite button that shows only the head: clip 1 of frame 0 of its action, at (0, 0) in its
// full size.
class UIHeadsprButton : public UISpriteButton {
public:
    void OnDraw() override;
};
