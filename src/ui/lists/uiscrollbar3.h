#pragma once

#include "ui/lists/uiscrollbar.h"

// The light vertical bar of dialog windows. Its thumb may be shorter than the usual minimum:
// the first drawing with a range switches the minimum off.
class UIScrollBar3 : public UIScrollBar {
public:
    UIScrollBar3();
    void OnDraw() override;
};
