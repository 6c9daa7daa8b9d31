/*
 * Passes presses and double clicks on to the parent window, and drops them when there is none.
 */
#include "windows/styling/uislotforselectwnd.h"

void UISlotForSelectWnd::OnLBtnDown(int x, int y)
{
    if (m_parent) {
        m_parent->SendMsg(this, 6, m_id, x, y, 0);
    }
}

void UISlotForSelectWnd::OnLBtnDblClk(int x, int y)
{
    if (m_parent) {
        m_parent->SendMsg(this, kDoubleClickMsg, x, y, 0, 0);
    }
}
