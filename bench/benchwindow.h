#pragma once

#include "3dlib/3ddevice.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/renderer.h"
#include "platform/device3d.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <vector>

// Deletes a window that a benchmark made on its own, outside the window manager, through
// Destroy: the one way a window is deleted.
struct BenchWindowDeleter {
    void operator()(UIWindow* window) const { UIWindow::Destroy(window); }
};

// Puts a window's drawn surface on the screen and lets its textures go, as the window
// manager's draw pass does for a window that is not drawn as a primitive. Called inside a
// dispatch scope, after the window drew itself.
inline void ComposeWindow(UIWindow& window)
{
    window.Surface()->DrawToScreen(window.GetX(), window.GetY(), window.GetWidth(), window.GetHeight(), window.GetColor());
    window.FlushTextures();
}

// One whole headless frame with `window` redrawn whole: the screen cleared, the window drawn
// and composed, the scene drawn, the back buffer read into `pixels` as a screenshot reads it,
// and the frame flipped.
inline void RedrawWindowFrame(CRenderer& renderer, UIWindow& window, std::vector<std::uint32_t>& pixels)
{
    renderer.Clear(true);
    {
        const UIDispatchScope dispatch;
        window.Invalidate();
        window.DoDraw(false);
        ComposeWindow(window);
    }
    renderer.DrawScene();
    g_3dDevice.Device()->ReadBackBuffer(pixels);
    renderer.Flip(false);
}
