#pragma once

#include "ui/lists/uiscrollbar.h"

// The thin vertical bar of dialog windows: a black track and a grey thumb box between two
// arrow images.
class UIScrollBar2 : public UIScrollBar {
public:
    UIScrollBar2();
    void OnDraw() override;
};
