#pragma once

#include "ui/manager/uiwindowmgr.h"

#include <cstdint>

// The actors keep the windows over their heads by window serial; the window manager owns them.

// The window of a serial; null for 0, without a window manager, or when it is gone.
inline UIWindow* OverheadWindowOf(std::uint32_t serial)
{
    return serial != 0 && g_WindowMgr ? g_WindowMgr->FindWindowBySerial(serial) : nullptr;
}

// Posts the window of a serial for deletion, when it still exists, and forgets the serial.
inline void PostDeleteBySerial(std::uint32_t& serial)
{
    if (UIWindow* window = OverheadWindowOf(serial)) {
        g_WindowMgr->PostDelete(window);
    }
    serial = 0;
}
