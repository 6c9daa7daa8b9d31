#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>

class UIEditCtrl;
class UIStaticText;

// The one-time-password window (id 180): an 8-digit masked number for the account server,
// and the seconds left of the minute the login mode allows, counted from the start of the
// login mode's current sub-state.
//
// Made by the window manager's factory for the login mode; main thread only.
class UILoginOTPWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 180;
    static constexpr int kConfirmButton = 365;
    static constexpr int kQuitButton = 168;
    static constexpr int kDigits = 8;
    static constexpr std::uint32_t kAllowedMs = 60000;

    void OnCreate(int width, int height) override;
    void OnDestroy() override;
    // The remaining time, while there is a login mode.
    void OnProcess() override;
    void OnDraw() override;
    // 6 with 168 (exit question) or 365 (confirm), 60 empties the number; every message then
    // goes to UIFrameWnd::SendMsg, whose result is returned (0 for 60).
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIEditCtrl* NumberEdit() const { return m_numberEdit; }
    UIStaticText* TimeText() const { return m_timeText; }

private:
    void Confirm();
    void AskExit();

    UIEditCtrl* m_numberEdit = nullptr; // children
    UIStaticText* m_timeText = nullptr;
};
