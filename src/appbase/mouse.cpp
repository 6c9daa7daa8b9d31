/*
 * Turns raw window messages into one steady mouse state per frame. OnMessage records the latest
 * position and wheel at once and puts button changes in a queue; Update then shows at most one
 * queued change a frame, with the pointer where it was at that moment. While changes are waiting,
 * the shown position lags behind the raw one and catches up when the queue is empty. Each button
 * keeps rawDown for what the messages say and wasDown for what the frames have shown.
 */
#include "appbase/mouse.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/windowmessage.h"

CMouse g_mouse;

void CMouse::OnMessage(plat::Window* window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // The reset comes before the message is handled, so a press that is itself the first message
    // after inactivity is kept.
    if (!m_active) {
        ResetButtons();
        m_active = true;
    }
    switch (message) {
    case plat::WM_MOUSEMOVE:
        // Read as signed, since a captured pointer can be left of or above the window, where
        // coordinates are negative.
        m_rawX = plat::SignedLoWord(static_cast<std::uintptr_t>(lParam));
        m_rawY = plat::SignedHiWord(static_cast<std::uintptr_t>(lParam));
        break;
    case plat::WM_LBUTTONDOWN:
        QueueEdge(false, true);
        if (window) {
            // With the capture, the release arrives even when the button is let go outside the
            // window.
            window->CaptureMouse(true);
        }
        break;
    case plat::WM_LBUTTONUP:
        QueueEdge(false, false);
        if (window) {
            window->CaptureMouse(false);
        }
        break;
    case plat::WM_RBUTTONDOWN:
        QueueEdge(true, true);
        break;
    case plat::WM_RBUTTONUP:
        QueueEdge(true, false);
        break;
    case plat::WM_MOUSEWHEEL:
        m_rawWheel = plat::SignedHiWord(wParam);
        break;
    default:
        break;
    }
}

void CMouse::QueueEdge(bool right, bool down)
{
    (right ? m_right : m_left).rawDown = down;
    if (m_edges.size() < kMaxPendingEdges) {
        // The position is that of the last move message, not one taken from the button message.
        m_edges.push_back({ right, down, m_rawX, m_rawY, plat::Ms32() });
    }
}

void CMouse::MoveTo(int x, int y)
{
    m_dx = x - m_x;
    m_dy = y - m_y;
    m_x = x;
    m_y = y;
    if (m_dx != 0 || m_dy != 0) {
        // No double click can follow a movement.
        m_left.hasPress = false;
        m_right.hasPress = false;
    }
}

void CMouse::ShowEdge(Button& button, bool down, std::uint32_t atMs) const
{
    if (!down) {
        // A release whose press was never shown, or was cleared by ResetButtons, gives no
        // BUTTON_RELEASED.
        button.state = button.wasDown ? BUTTON_RELEASED : BUTTON_NONE;
        button.wasDown = false;
        return;
    }
    // Presses at 1000 and 1300 ms make a double click; at 1000 and 1500 the gap is not below 500,
    // so the second is a plain press and starts a new pair.
    if (button.hasPress && plat::MsSince(atMs, button.pressMs) < kDoubleClickMs) {
        button.state = BUTTON_DOUBLE;
        button.hasPress = false; // a third click starts over
    } else {
        button.state = BUTTON_PRESSED;
        button.hasPress = true;
        button.pressMs = atMs;
    }
    button.wasDown = true;
}

void CMouse::ShowSteady(Button& button, std::uint32_t nowMs) const
{
    // Only where presses beyond the queue's bound were dropped does the raw state differ.
    if (button.rawDown != button.wasDown) {
        ShowEdge(button, button.rawDown, nowMs);
    } else {
        button.state = button.wasDown ? BUTTON_HELD : BUTTON_NONE;
    }
}

void CMouse::Update()
{
    if (!m_active) {
        return;
    }
    const std::uint32_t nowMs = plat::Ms32();
    if (m_edges.empty()) {
        MoveTo(m_rawX, m_rawY);
        ShowSteady(m_left, nowMs);
        ShowSteady(m_right, nowMs);
    } else {
        const SEdge edge = m_edges.front();
        Button& button = edge.right ? m_right : m_left;
        Button& other = edge.right ? m_left : m_right;
        // A release away from where the last frame showed the pointer: the drag to it gets a
        // frame of its own, with the button still held, before the release.
        const bool dragged = !edge.down && button.wasDown && (edge.x != m_x || edge.y != m_y);
        // This must come before ShowEdge: moving clears hasPress, so a press at a new place cannot
        // complete a double click, yet can still start one.
        MoveTo(edge.x, edge.y);
        if (dragged) {
            // The release stays queued. Pressed at (10,10) and released at (50,10), the button
            // reads pressed, then held at 50 with a dx of 40, then released, because on the next
            // Update the position already matches.
            button.state = BUTTON_HELD;
        } else {
            m_edges.pop_front();
            ShowEdge(button, edge.down, edge.ms);
        }
        // Taken from wasDown, because rawDown may already reflect changes still in the queue.
        other.state = other.wasDown ? BUTTON_HELD : BUTTON_NONE;
    }
    m_wheel = m_rawWheel;
    // Cleared so that a wheel message is seen for one frame only.
    m_rawWheel = 0;
}

void CMouse::ResetButtons()
{
    for (Button* button : { &m_left, &m_right }) {
        button->state = BUTTON_NONE;
        button->wasDown = false;
        // If rawDown stayed set, ShowSteady would see a difference and report a new press.
        button->rawDown = false;
    }
    m_edges.clear();
}

void CMouse::SetX(int x)
{
    // If only m_x were set, the next Update with an empty queue would move the pointer back to the
    // old raw position and report a movement.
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
