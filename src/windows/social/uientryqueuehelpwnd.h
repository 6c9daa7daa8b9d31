#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

// The battle-field help (id 211): fixed help lines and a close button.
//
// Made by the window manager's factory; main thread only.
class UIEntryQueueHelpWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 211;
    static constexpr int kCloseButton = 0;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 from the close button closes the window.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
};
