#pragma once

#include "ui/window/uiframewnd.h"

class UIStaticBitmap;

// The road-icon window (306): eight styles of the guide's road icons in two rows of four; a
// click on one tells the navigation window (message 40 with the style) and moves the
// selection frame there. Owned by the window manager; main thread only.
class UINavigationroadiconWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 306;
    static constexpr int kStyleMsg = 40;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnUp(int x, int y) override;
    // 6 with 184 closes the window; nothing is passed on.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The selection frame's place of a style (1..8; 0 outside).
    static int GetStyleFrameX(int style);
    static int GetStyleFrameY(int style);
    // The style whose cell holds the point (bounds inclusive), 0 for none.
    static int HitStyle(int x, int y);
    UIStaticBitmap* GetFrame() const { return m_frame; }

private:
    UIStaticBitmap* m_frame = nullptr; // child
};
