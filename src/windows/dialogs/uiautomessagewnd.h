#pragma once

#include "ui/uicolours.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>

class UIEditCtrl;

// The input of the away auto-reply text (id 116): OK keeps the typed text as the text sent back
// to whoever whispers, says so in the chat, gives the focus back to the chat input and closes
// the window.
//
// Made by the window manager's factory; main thread only.
class UIAutoMessageWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 116;
    static constexpr int kOkButton = 167;
    static constexpr int kMaxTextBytes = 100;
    static constexpr std::uint32_t kConfirmColor = ColorRefFromRgb(0xFFFF64);

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with OK; others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIEditCtrl* Edit() const { return m_edit; }

private:
    void Confirm();

    UIEditCtrl* m_edit = nullptr; // a child
};
