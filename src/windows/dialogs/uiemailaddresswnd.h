#pragma once

#include "ui/window/uiframewnd.h"

class UIEditCtrl;

// The modal prompt for the account's e-mail address (on service 0 the six digits of the birth
// date) that the character selection asks before it deletes a character. It has no window
// id: the window manager makes it through its e-mail prompt hook and runs it modally. OK
// hands the text to the current mode (message 10012, which copies it); the pressed button
// ends the modal run. The masked edit is wiped after OK and when the window goes.
//
// Owned by the window manager; main thread only.
class UIEmailAddressWnd : public UIFrameWnd {
public:
    static constexpr int kOkButton = 167;
    static constexpr int kAddressModeMsg = 10012;

    ~UIEmailAddressWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6: the control id becomes the modal run's answer (167 first sends the text). Others go
    // to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIEditCtrl* AddressEdit() const { return m_addressEdit; }

private:
    UIEditCtrl* m_addressEdit = nullptr; // child
};
