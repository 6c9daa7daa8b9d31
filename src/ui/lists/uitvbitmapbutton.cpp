#include "ui/lists/uitvbitmapbutton.h"

void UITVBitmapButton::Release(int x, int y, int message)
{
    if (m_disabled || !HoldsCapture()) {
        return;
    }
    // Settled before the view hears of it: the view may remove the node and this button.
    if (SettleRelease(x, y) && m_parent) {
        m_parent->SendMsg(this, message, reinterpret_cast<std::intptr_t>(m_node), 0, 0, 0);
    }
}

void UITVBitmapButton::OnLBtnUp(int x, int y) { Release(x, y, 100); }

void UITVBitmapButton::OnRBtnUp(int x, int y) { Release(x, y, 101); }

void UITVBitmapButton::OnRBtnDown(int, int)
{
    if (m_disabled) {
        return;
    }
    Invalidate();
    if (m_parent) {
        m_parent->SendMsg(this, 101, reinterpret_cast<std::intptr_t>(m_node), 0, 0, 0);
    }
}
