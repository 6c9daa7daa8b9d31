#pragma once

#include "ui/window/uiwindow.h"

// Moves a test host's focus edit as the window manager does: the old edit hears that it loses
// the focus before the new one hears that it gains it.
inline void HandOverFocus(UIWindow*& focus, UIWindow* next)
{
    if (focus) {
        focus->OnKillFocus();
    }
    focus = next;
    if (focus) {
        focus->OnSetFocus();
    }
}
