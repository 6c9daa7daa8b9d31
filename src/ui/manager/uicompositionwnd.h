#pragma once

#include "ui/window/uiframewnd.h"

#include <string>

// A composition text in a box (window 52). The window procedure shows the input method's
// composition in it while no edit control has the keyboard focus (an edit control shows the
// composition itself). Made by the window manager's factory; main thread only.
class UICompositionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 52;
    static constexpr int kSetTextMsg = 66;

    UICompositionWnd() = default;

    void OnCreate(int /*width*/, int /*height*/) override { }
    void OnDraw() override;
    // Message 66: the first value is the address of a text (null: ignored, answer 0).
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};
