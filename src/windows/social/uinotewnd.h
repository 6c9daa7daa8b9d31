#pragma once

#include "ui/window/uiframewnd.h"

class UINoteWnd_Scroll;

// A notice of one message-string text in a scrolling area (id 333); the sale-shop setup
// window opens it, and the window manager's factory fills it (message 34 with the text's id).
// Its button closes it.
//
// Made by the window manager's factory; main thread only.
class UINoteWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 333;
    static constexpr int kTextMsg = 34;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 34 (message-string id) shows that text; 6 with 184 deletes the window. Every message is
    // passed to the window base as well.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UINoteWnd_Scroll* GetScrollArea() const { return m_scroll; }

private:
    UINoteWnd_Scroll* m_scroll = nullptr; // child
};
