#pragma once

#include "ui/text/uieditctrl3.h"

// The multi-line body edit of the mail compose and reading windows: a UIEditCtrl3 whose bar is
// the thin mail bar, 5 pixels in from its right edge. Owned by its window; main thread only.
class UIVamelEditCtrl3 : public UIEditCtrl3 {
public:
    static constexpr int kScrollBarInset = 5;

    void OnCreate(int width, int height) override;
};
