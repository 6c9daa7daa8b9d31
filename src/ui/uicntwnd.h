#pragma once

#include "ui/window/uiframewnd.h"

class UIEditCtrl;
class UIStaticText;

// A small frame window that asks for one number: a prompt, a number field of at most six
// characters and an OK button. Its opener creates, places and lists it itself, then sets it
// up by message: 80 the mode message that carries the number, 29 the prompt text, 81 the
// first number. OK sends that mode message with the number and closes the window; cancel
// only closes it. Owned by the window manager once listed; main thread only.
class UICntWnd : public UIFrameWnd {
public:
    static constexpr int kMaxDigits = 6;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetResultMsgId() const { return m_resultMsgId; }
    UIEditCtrl* NumberEdit() const { return m_numberEdit; }
    UIStaticText* Prompt() const { return m_prompt; }

private:
    int m_resultMsgId = 0;
    UIEditCtrl* m_numberEdit = nullptr; // a child
    UIStaticText* m_prompt = nullptr; // a child
};
