/*
 * Shows a yes/no question with a text viewer and two buttons, and turns the pressed button into a
 * message for the current mode. Neither button closes the window here. Whoever opens it sends
 * message 80 first, because OK forwards whatever number that message stored, and 0 until then.
 */
#include "windows/dialogs/uinoticeconfirmwnd.h"

#include "gamedata/msgstringtable.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/dialogs/msgboxparts.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kQuestionMsg = 0;

} // namespace

void UINoticeConfirmWnd::OnCreate(int width, int height)
{
    AddStateButton<UIBitmapButton>(*this, kOkButton, 189, 96, PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(*this, kCancelButton, 234, 96, PlainABNames("유저인터페이스\\btn_cancel"));
    m_defaultButtonId = kOkButton;
    m_viewer = AddMsgBoxViewer(*this, width, height);
    ShowMsgBoxText(*m_viewer, GetMsgString(kQuestionMsg));
}

void UINoticeConfirmWnd::OnDraw()
{
    DrawMsgBoxBackground(*this);
}

std::intptr_t UINoticeConfirmWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kSetOkMsg) {
        m_okMsg = static_cast<std::int32_t>(value1);
        return 0;
    }
    if (message == kButtonMsg) {
        if (value1 == kOkButton) {
            GetUIHost().SendModeMsg(m_okMsg, 0, 0, 0, 0);
        } else if (value1 == kCancelButton) {
            GetUIHost().SendModeMsg(kQuitModeMsg, 0, 0, 0, 0);
        }
        // Button presses end here even for an id that matches neither button, so the frame's
        // handler doesn't see them.
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
