/*
 * Shows a waiting text that callers can replace through SetMsg, and passes a press of the cancel
 * button to the current mode. The box does not close itself on cancel.
 */
#include "windows/dialogs/uiwaitwnd.h"

#include "gamedata/msgstringtable.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/dialogs/msgboxparts.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kPleaseWaitMsg = 121;

} // namespace

void UIWaitWnd::OnCreate(int width, int height)
{
    m_cancelButton
        = AddStateButton<UIBitmapButton>(*this, kCancelButton, 0, 50, PlainABNames("유저인터페이스\\btn_cancel"));
    // The button is centred only after it is made, because its own width is needed: 280 wide with
    // a 40 wide button gives x = 120.
    m_cancelButton->Move((width - m_cancelButton->GetWidth()) / 2, 50);
    m_viewer = AddMsgBoxViewer(*this, width, height);
    ShowMsgBoxText(*m_viewer, GetMsgString(kPleaseWaitMsg));
}

void UIWaitWnd::OnDraw()
{
    DrawMsgBoxBackground(*this);
}

std::intptr_t UIWaitWnd::SendMsg(UIWindow* /*sender*/, int message, std::intptr_t value1, std::intptr_t /*value2*/,
    std::intptr_t /*value3*/, std::intptr_t /*value4*/)
{
    if (message == kButtonMsg && value1 == kCancelButton) {
        GetUIHost().SendModeMsg(kGiveUpModeMsg, 0, 0, 0, 0);
    } else if (message == kButtonToBottomMsg && m_cancelButton) {
        m_cancelButton->Move(
            (GetWidth() - m_cancelButton->GetWidth()) / 2, GetHeight() - m_cancelButton->GetHeight() - 5);
        Invalidate();
    }
    return 0;
}

void UIWaitWnd::SetMsg(std::string_view text, int /*kind*/, int /*flag*/)
{
    // A text set before OnCreate has made the viewer is dropped, and the standard waiting text
    // appears instead.
    if (m_viewer) {
        ShowMsgBoxText(*m_viewer, text);
    }
}
