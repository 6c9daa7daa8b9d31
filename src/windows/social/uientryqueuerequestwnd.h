#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

class UIStaticText;

// The server's offer to enter a battle-field queue (id 210), with a 20-second count-down: OK
// enters, cancel declines, and left alone the window declines by itself about 19 seconds after
// it opened. Either answer closes the stand-by and request windows.
//
// Made by the window manager's factory, then built by Init; main thread only.
class UIEntryQueueRequestWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 210;
    static constexpr int kOkButton = 0;
    static constexpr int kCancelButton = 1;
    static constexpr int kTickMs = 1000;
    // Seconds after which the window declines.
    static constexpr int kDeclineAfterSeconds = 19;

    void Init();
    // Counts whole seconds; the first call counts one at once. Declines once the count is past
    // kDeclineAfterSeconds.
    void OnProcess() override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetElapsedMs() const { return m_elapsedMs; }
    UIStaticText* CountdownText() const { return m_countdown; }

private:
    void Answer(int answer);

    int m_elapsedMs = 0;
    std::uint32_t m_lastTickMs = 0;
    bool m_ticked = false;
    bool m_answered = false;
    UIStaticText* m_countdown = nullptr; // child
};
