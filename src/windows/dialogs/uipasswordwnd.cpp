/*
 * Builds a masked password prompt and hands the typed text to the game mode. The room id arrives
 * by its own message and waits in m_roomId until OK sends it together with the password. OK then
 * wipes the local copy and the edit before the window is deleted; the destructor repeats the wipe
 * for a window that goes without OK.
 */
#include "windows/dialogs/uipasswordwnd.h"

#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "nlib/secretbytes.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kRoomPasswordControlMsg = 6;
constexpr int kRoomPasswordRoomIdMsg = 47;
constexpr int kRoomPasswordPromptMsg = 15;
constexpr int kRoomPasswordMaxBytes = 8;

} // namespace

UIPasswordWnd::~UIPasswordWnd()
{
    // Null until OnCreate has run, so a window destroyed before that has no text to wipe.
    if (m_passwordEdit) {
        m_passwordEdit->WipeText();
    }
}

void UIPasswordWnd::OnCreate(int width, int height)
{
    m_passwordEdit = new UIEditCtrl;
    m_passwordEdit->Create(90, 16);
    m_passwordEdit->Move(15, 22);
    m_passwordEdit->SetMaxLength(kRoomPasswordMaxBytes);
    m_passwordEdit->SetFillColor(232, 232, 232);
    // The input method's composition goes off when the masked edit takes the focus.
    m_passwordEdit->SetPasswordChar('*');
    AddChild(m_passwordEdit);
    GetUIHost().SetFocusEdit(m_passwordEdit);

    m_prompt = new UIStaticText;
    m_prompt->Create(width - 30, 15);
    m_prompt->Move(15, 6);
    m_prompt->SetText(GetMsgString(kRoomPasswordPromptMsg), 0);
    AddChild(m_prompt);

    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 55, height - 32, PlainABNames("유저인터페이스\\btn_ok"));
    m_defaultButtonId = kOkButton;
    // Creation resets the room, so message 47 has to come after it; an id set earlier would be
    // lost.
    m_roomId = 0;
}

void UIPasswordWnd::OnDraw()
{
    DrawSysBox(0, 0, 0, 0);
}

std::intptr_t UIPasswordWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kRoomPasswordRoomIdMsg) {
        m_roomId = static_cast<std::int32_t>(value1);
        return 0;
    }
    if (message == kRoomPasswordControlMsg && value1 == kOkButton) {
        std::string password = m_passwordEdit->GetText();
        // The game mode copies what it needs; both copies here go at once.
        GetUIHost().SendModeMsg(
            GMSG_REQ_CHATROOM_JOIN, m_roomId, reinterpret_cast<std::intptr_t>(password.c_str()), 0, 0);
        // Has to follow the send, which was given a pointer into this string; wiped earlier, the
        // mode would read erased text.
        WipeSecret(password.data(), password.size());
        m_passwordEdit->WipeText();
        GetUIHost().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
