#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

// The box after the character died (id 19): restart at the save point, back to the character
// selection, leave the game, or cancel. Enter goes back to the character selection.
//
// Made by the window manager's factory; main thread only.
class UIRestartWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 19;
    static constexpr int kSavePointButton = 203;
    static constexpr int kCharSelectButton = 235;
    static constexpr int kLeaveButton = 234;
    static constexpr int kCancelButton = 168;
    // The roulette window, closed with the box when going back to the character selection.
    static constexpr int kRouletteWindowId = 269;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with one of the buttons; others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // What the save point, character selection, leave and cancel buttons do, shared with the
    // revival box: the box `boxWindowId` goes with each. False for any other button.
    static bool RunChoice(int boxWindowId, std::intptr_t button);
};
