#include "windows/dialogs/uiautomessagewnd.h"

#include "gamedata/msgstringtable.h"
#include "state/awayautoreply.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kPromptMsg = 944;
constexpr int kConfirmMsg = 942;

} // namespace

void UIAutoMessageWnd::OnCreate(int width, int height)
{
    m_edit = new UIEditCtrl;
    m_edit->Create(width - 77, 16);
    m_edit->Move(15, 22);
    m_edit->SetMaxLength(kMaxTextBytes);
    m_edit->SetFillColor(232, 232, 232);
    AddChild(m_edit);
    // The focus stays where it was: the chat line whose command opens this window empties the
    // text input once the command has run, which would take the text from a line holding the
    // focus. A click into the line gives it the focus with the whole text selected.
    m_edit->SetText(g_autoReplyText);
    m_edit->SelectAll();
    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 55, height - 32, PlainABNames("유저인터페이스\\btn_ok"));
    m_defaultButtonId = kOkButton;
}

void UIAutoMessageWnd::OnDraw()
{
    DrawSysBox(0, 0, GetWidth(), GetHeight());
    TextOut(15, 6, GetMsgString(kPromptMsg), 0, 0, 12, 0);
}

std::intptr_t UIAutoMessageWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (value1 == kOkButton) {
        Confirm();
    }
    return 0;
}

void UIAutoMessageWnd::Confirm()
{
    UIHost& host = GetUIHost();
    g_autoReplyText = m_edit->GetText();
    host.SendMsg(kChatLineMsg, GetMsgString(kConfirmMsg), kConfirmColor, 0, 0);
    host.RestoreFocus();
    host.DeleteWindow(kWindowId);
}
