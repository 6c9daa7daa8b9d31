#pragma once

#include "ui/controls/uicheckbox.h"

// A check box of the second-costume page that a click can only check: a checked box ignores
// the click, so the page's two boxes act as a pair of radio buttons. Owned by the page; main
// thread only.
class UI2ndCostumeCheckBox : public UICheckBox {
public:
    void OnLBtnDown(int x, int y) override;
};
