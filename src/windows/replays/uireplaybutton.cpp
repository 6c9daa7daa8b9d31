/*
 * Turns a completed left click into a button message for the parent, or for the mode when there is
 * no parent.
 */
#include "windows/replays/uireplaybutton.h"

#include "ui/uihost.h"

void UIReplayButton::OnLBtnUp(int x, int y)
{
    if (IsDisabled() || !HoldsCapture() || !SettleRelease(x, y)) {
        return;
    }
    if (!m_parent) {
        GetUIHost().SendModeMsg(0, m_id, 0, 0, 0);
        return;
    }
    m_parent->SendMsg(this, 6, m_id, 0, 0, 0);
    m_parent->SendMsg(this, kPressedMsg, 0, 0, 0, 0);
}
