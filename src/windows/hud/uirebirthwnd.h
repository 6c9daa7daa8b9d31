#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

// The revival box (id 129): revive where the character fell, or the restart box's choices
// (save point, character selection, leave, cancel). Each choice goes to the game mode.
//
// Made by the window manager's factory; main thread only.
class UIRebirthWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 129;
    static constexpr int kReviveButton = 336;
    // The game mode's message that revives the character in place.
    static constexpr int kReviveModeMsg = 250;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with one of the buttons; others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
};
