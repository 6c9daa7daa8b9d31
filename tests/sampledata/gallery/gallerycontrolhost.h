#pragma once
// The window a control of the gallery stands on: a plain top-level window of the window
// manager, cleared to white so that the control's own drawing shows, with the control made
// in it at (kMargin, kMargin).
#include "ui/window/uiwindow.h"

#include <functional>
#include <string>

class CGalleryControlHost final : public UIWindow {
public:
    static constexpr int kMargin = 12;
    // Where the hosts stand on the screen.
    static constexpr int kScreenX = 200;
    static constexpr int kScreenY = 150;

    void OnDraw() override { ClearDC(0xFFFFFFFFu); }
};

// A control scene's maker: makes the control in the host (the host is created and listed
// already), brings it into its state and gives it back; null when it cannot be made here.
using GalleryControlMaker = std::function<UIWindow*(UIWindow& host)>;

// The host window made, sized to hold a control of that size, listed on top.
UIWindow* MakeGalleryControlHost(int controlWidth, int controlHeight);
