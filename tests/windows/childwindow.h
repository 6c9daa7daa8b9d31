#pragma once

#include "ui/window/uiwindow.h"

// The first direct child of `window` with the control id `id`, as a `Control`; null when there
// is none or it is of another class.
template <class Control = UIWindow> Control* ChildWithId(const UIWindow& window, int id)
{
    for (UIWindow* child : window.Children()) {
        if (child->GetId() == id) {
            return dynamic_cast<Control*>(child);
        }
    }
    return nullptr;
}
