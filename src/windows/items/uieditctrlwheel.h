#pragma once

#include "ui/text/uieditctrl.h"

// An edit control whose wheel turns scroll its parent (the vending setup's number inputs sit
// in a scrolled list). Owned by its parent window; main thread only.
class UIEditCtrlWheel : public UIEditCtrl {
public:
    void OnWheel(int delta) override
    {
        if (UIWindow* parent = GetParent()) {
            parent->OnWheel(delta);
        }
    }
};
