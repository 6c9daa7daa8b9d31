#pragma once

#include "ui/uiframewnd.h"

class UIEditCtrl;

// The minimap's memo input window (window 274): a surface frame window whose memo edit control
// the minimap's own operations create and use. Owned by the window manager; main thread only.
class UIEditctrlWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 274;

    UIEditctrlWnd()
        : UIFrameWnd(false)
    {
    }

protected:
    // The memo text child, set by the minimap's OnCreate.
    UIEditCtrl* m_memoEdit = nullptr;
};
