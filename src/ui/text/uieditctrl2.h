#pragma once

#include "ui/text/uieditctrl.h"

// An edit control of a form: Enter moves the focus on to the next editable field of the same
// parent (from the last child back to the first editable one) and then tells the parent; the
// text stays. Owned by its parent window; main thread only.
class UIEditCtrl2 : public UIEditCtrl {
public:
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

protected:
    // The focus step of Enter.
    void FocusNextField();
};
