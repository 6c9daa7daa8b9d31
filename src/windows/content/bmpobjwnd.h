#pragma once

#include "ui/window/uiwindow.h"

#include <string>

// A picture sign board: one bitmap, drawn opaque. Made by its world object, owned by the
// window manager.
class CBmpObjWnd final : public UIWindow {
public:
    void OnDraw() override;
    // Takes the bitmap and its size; a bitmap that cannot be loaded leaves the size.
    void SetBitmapName(const std::string& path);
    const std::string& BitmapName() const { return m_bitmapName; }

private:
    std::string m_bitmapName;
};
