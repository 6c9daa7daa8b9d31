#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

class UITextViewer;

// The yes/no confirmation of the login flow (id 20): OK sends the mode the message the mode
// set with message 80, cancel sends it the quit message. The mode deletes the window.
//
// Made by the window manager's factory; main thread only.
class UINoticeConfirmWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 20;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    // Message 80: the 1st value is the mode message that OK sends.
    static constexpr int kSetOkMsg = 80;
    static constexpr int kQuitModeMsg = 2;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 80 and 6 (OK, cancel); others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UITextViewer* Viewer() const { return m_viewer; }
    std::int32_t GetOkMsg() const { return m_okMsg; }

private:
    UITextViewer* m_viewer = nullptr; // a child
    std::int32_t m_okMsg = 0;
};
