#pragma once
// The window a control of the gallery stands on: a plain top-level window of the window
// manager, cleared to white so that the control's own drawing shows, with the control made
// in it at (kMargin, kMargin).
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <functional>
#include <string>

class CGalleryControlHost final : public UIWindow {
public:
    static constexpr int kMargin = 12;
    // Where the hosts stand on the screen.
    static constexpr int kScreenX = 200;
    static constexpr int kScreenY = 150;

    void OnDraw() override { ClearDC(m_fill); }
    // A control drawn for a dark window (a chat log's white lines) stands on that colour
    // instead (a GDI value, alpha in the top byte).
    void SetFill(std::uint32_t fill) { m_fill = fill; }

private:
    std::uint32_t m_fill = 0xFFFFFFFFu;
};

// A control scene's maker: makes the control in the host (the host is created and listed
// already), brings it into its state and gives it back; null when it cannot be made here.
using GalleryControlMaker = std::function<UIWindow*(CGalleryControlHost& host)>;

// The host window made, sized to hold a control of that size, listed on top.
CGalleryControlHost* MakeGalleryControlHost(int controlWidth, int controlHeight);
