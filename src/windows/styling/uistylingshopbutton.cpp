/*
 * Settles the pressed look and the capture first, then reports a release inside to the parent, or
 * to the mode when there is no parent.
 */
#include "windows/styling/uistylingshopbutton.h"

#include "ui/uihost.h"

void UIStylingShopButton::OnLBtnUp(int x, int y)
{
    if (m_disabled || !HoldsCapture()) {
        return;
    }
    // Settled before anybody hears of the click: the receiver may delete the button.
    m_state = 2;
    Invalidate();
    UIHost& host = GetUIHost();
    host.ReleaseCapture();
    if (!Contains(x, y)) {
        return;
    }
    if (!m_parent) {
        host.SendModeMsg(0, m_id, m_value, 0, 0);
    } else if (host.GetWindowOption(3, m_parent->GetId())) {
        // Reached only while window option 3 holds for the parent's id.
        m_parent->SendMsg(this, 6, m_id, m_value, 0, 0);
    }
}

void UIStylingShopButton::OnMouseMove(int x, int y)
{
    if (!m_disabled && HoldsCapture() && Contains(x, y) && m_state != 2) {
        m_state = 2;
        Invalidate();
    }
}
