#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

// The escape menu's exit box (id 48): back to the character selection, leave the game, or
// cancel. Enter leaves the game.
//
// Made by the window manager's factory; main thread only.
class UIQuitWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 48;
    static constexpr int kCharSelectButton = 203;
    static constexpr int kLeaveButton = 204;
    static constexpr int kCancelButton = 168;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with one of the buttons; others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
};
