#pragma once

#include "ui/window/uiframewnd.h"

// A small transparent window (window 289) that prints the game camera's range, rotation and
// latitude in red over the game view. The mouse passes through it to the world. Made and
// switched by the window manager; main thread only.
class UIViewCameraInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 289;

    UIViewCameraInfoWnd();

    bool IsClickThrough() const override { return true; }
    // The world takes a press over the window as though it were not there: no frame drag, which
    // would hold the mouse and dim and move the window.
    void OnLBtnDown(int /*x*/, int /*y*/) override { }
    void OnCreate(int /*width*/, int /*height*/) override { }
    // Clears to the colour key, then the three values while the player is in a world.
    void OnDraw() override;
    // The window's own default, without the frame window's buttons.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
};
