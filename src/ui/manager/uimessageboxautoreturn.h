#pragma once

#include "ui/manager/msgboxcountdown.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string_view>

class UIBarGraph2;
class UITextViewer;

// A fixed-size box with a text, a cancel button and a bar that fills while its countdown runs;
// when the countdown ends it answers yes (170) by itself. Its answer goes to the window
// manager's result cell. The window manager makes, sets up and owns it; main thread only.
class UIMessageBoxAutoreturn : public UIFrameWnd {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 120;

    // Fills a freshly made box: the text (with "%d" for the seconds) and the countdown.
    void Setup(std::string_view text, std::uint32_t countdownMs);

    void OnProcess() override;
    void OnDraw() override;
    // 6 stores the button in the result cell; others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UITextViewer* Viewer() const { return m_viewer; }
    UIBarGraph2* Bar() const { return m_bar; }
    const std::string& GetShownText() const { return m_countdown.ShownText(); }

private:
    UITextViewer* m_viewer = nullptr; // a child
    UIBarGraph2* m_bar = nullptr; // a child
    CMsgBoxCountdown m_countdown;
};
