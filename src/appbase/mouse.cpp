#include "appbase/mouse.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/windowmessage.h"

CMouse g_mouse;

void CMouse::OnMessage(plat::Window* window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!m_active) {
        ResetButtons();
        m_active = true;
    }
    switch (message) {
    case plat::WM_MOUSEMOVE:
        m_rawX = plat::SignedLoWord(static_cast<std::uintptr_t>(lParam));
        m_rawY = plat::SignedHiWord(static_cast<std::uintptr_t>(lParam));
        break;
    case plat::WM_LBUTTONDOWN:
        m_left.rawDown = true;
        m_left.pressedSinceUpdate = true;
        if (window) {
            window->CaptureMouse(true);
        }
        break;
    case plat::WM_LBUTTONUP:
        m_left.rawDown = false;
        if (window) {
            window->CaptureMouse(false);
        }
        break;
    case plat::WM_RBUTTONDOWN:
        m_right.rawDown = true;
        m_right.pressedSinceUpdate = true;
        break;
    case plat::WM_RBUTTONUP:
        m_right.rawDown = false;
        break;
    case plat::WM_MOUSEWHEEL:
        m_rawWheel = plat::SignedHiWord(wParam);
        break;
    default:
        break;
    }
}

void CMouse::UpdateButton(Button& button, bool moved, std::uint32_t nowMs) const
{
    if (moved) {
        button.hasPress = false;
    }
    if (button.pressedSinceUpdate) {
        if (button.hasPress && plat::MsSince(nowMs, button.pressMs) < kDoubleClickMs) {
            button.state = BUTTON_DOUBLE;
            button.hasPress = false; // a third click starts over
        } else {
            button.state = BUTTON_PRESSED;
            button.hasPress = true;
            button.pressMs = nowMs;
        }
    } else if (!button.rawDown) {
        button.state = button.wasDown ? BUTTON_RELEASED : BUTTON_NONE;
    } else {
        button.state = BUTTON_HELD;
    }
    // A press that was already released counts as down for this frame, so the next one
    // reports the release.
    button.wasDown = button.rawDown || button.pressedSinceUpdate;
    button.pressedSinceUpdate = false;
}

void CMouse::Update()
{
    if (!m_active) {
        return;
    }
    m_dx = m_rawX - m_x;
    m_dy = m_rawY - m_y;
    m_x = m_rawX;
    m_y = m_rawY;
    const std::uint32_t nowMs = plat::Ms32();
    const bool moved = m_dx != 0 || m_dy != 0;
    UpdateButton(m_left, moved, nowMs);
    UpdateButton(m_right, moved, nowMs);
    m_wheel = m_rawWheel;
    m_rawWheel = 0;
}

void CMouse::ResetButtons()
{
    for (Button* button : { &m_left, &m_right }) {
        button->state = BUTTON_NONE;
        button->wasDown = false;
        button->rawDown = false;
        button->pressedSinceUpdate = false;
    }
}

void CMouse::SetX(int x)
{
    m_rawX = x;
    m_x = x;
}

void CMouse::SetY(int y)
{
    m_rawY = y;
    m_y = y;
}

void CMouse::CenterOnScreen(int screenWidth, int screenHeight)
{
    SetX(screenWidth / 2);
    SetY(screenHeight / 2);
}
