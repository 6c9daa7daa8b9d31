#pragma once

#include "3dlib/surface.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>

// The capture overlay (283): a dark veil over the whole screen on which the player drags the
// area to capture (mode 1), or that hands the whole screen over at the first mouse move (mode
// 2). The picked area shows through the veil; its width is always a multiple of 12 pixels. The
// rectangle goes to the posting window (282), and the overlay deletes itself then. Made by the
// posting window through the window manager; owned by it; main thread only.
class UIControlRectWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 283;
    static constexpr int kPickPart = 1;
    static constexpr int kWholeScreen = 2;
    static constexpr int kWidthStep = 12;
    static constexpr std::uint32_t kVeilColor = 0x80000000;
    static constexpr std::uint32_t kSeeThroughColor = 0xFFFF00FF;

    void OnCreate(int /*width*/, int /*height*/) override { }
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;

    // Cancelled: the rectangle is never handed over.
    void SetCancelled(bool cancelled) { m_cancelled = cancelled ? 1 : 0; }
    void SetMode(int mode) { m_mode = mode; }
    // Mode 1 fades the veil in to half and draws it; mode 2 waits for the mouse.
    void Start();
    // The veil with the area picked so far for the mouse at (x, y); in mode 2 the hand-over.
    void Redraw(int mouseX, int mouseY);

    // The area the last Redraw picked (empty before a drag).
    const SRect& GetSelection() const { return m_selection; }
    bool IsDragging() const { return m_dragging != 0; }

private:
    // The mouse x moved back to the start by whole steps of 12 pixels.
    float SnappedEndX(int mouseX) const;

    std::uint8_t m_dragging = 0;
    float m_startX = 0;
    float m_startY = 0;
    float m_endX = 0;
    float m_endY = 0;
    std::int32_t m_cancelled = 0;
    std::int32_t m_mode = 0;
    SRect m_selection;
};
