/*
 * Routes both focus loss and message 0 to one exit: SendMsg consumes 0 and gives the parent the
 * command message with this control's id, while other messages go to UIEditCtrl.
 */
#include "ui/text/uieditctrlvarid.h"
#include "ui/manager/windowmessages.h"

void UIEditCtrlVarId::OnKillFocus()
{
    // The text is synced first because the parent may read it while handling the command sent
    // below.
    SyncFromInput();
    Invalidate();
    SendMsg(this, 0, 0, 0, 0, 0);
}

void UIEditCtrlVarId::OnWheel(int delta)
{
    if (m_parent) {
        m_parent->OnWheel(delta);
    }
}

std::intptr_t UIEditCtrlVarId::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == 0) {
        if (m_parent) {
            m_parent->SendMsg(this, kCommandMsg, m_id, 0, 0, 0);
        }
        return 0;
    }
    return UIEditCtrl::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIEditCtrlVarId::SetText(std::string_view text)
{
    UIEditCtrl::SetText(text);
    Invalidate();
}
