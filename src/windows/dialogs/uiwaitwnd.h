#pragma once

#include "ui/manager/waitwindow.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string_view>

class UIBitmapButton;
class UITextViewer;

// The wait box (id 6) shown while the login flow or a map change waits for a server: a text
// and a cancel button that tells the current mode to give up the wait. Enter and Escape do
// nothing: only the button reaches the mode.
//
// Made by the window manager's factory; main thread only.
class UIWaitWnd : public UIFrameWnd, public IWaitWindow {
public:
    static constexpr int kWindowId = 6;
    static constexpr int kCancelButton = 168;
    // The message that moves the cancel button to the bottom of the window.
    static constexpr int kButtonToBottomMsg = 88;
    // The mode message of the cancel button: the wait is given up.
    static constexpr int kGiveUpModeMsg = 10021;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with the cancel button tells the mode; 88 moves the button; every other message is
    // ignored and answers 0.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    void SetMsg(std::string_view text, int kind, int flag) override;

    UITextViewer* Viewer() const { return m_viewer; }
    UIBitmapButton* CancelButton() const { return m_cancelButton; }

private:
    UITextViewer* m_viewer = nullptr; // children
    UIBitmapButton* m_cancelButton = nullptr;
};
