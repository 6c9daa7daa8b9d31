/*
 * Asks for one line of masked text and passes it to the current mode as a pointer that is valid
 * only during the call. Each control message ends the modal run with that control's id, and OK
 * sends the text first.
 */
#include "windows/dialogs/uiemailaddresswnd.h"

#include "appbase/clientinfo.h"
#include "gamedata/msgstringtable.h"
#include "nlib/secretbytes.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kEmailControlMsg = 6;
constexpr int kEmailMaxAddressBytes = 49;

} // namespace

UIEmailAddressWnd::~UIEmailAddressWnd()
{
    // Covers a prompt closed without OK. The edit is null if OnCreate never ran.
    if (m_addressEdit) {
        m_addressEdit->WipeText();
    }
}

void UIEmailAddressWnd::OnCreate(int width, int height)
{
    m_addressEdit = new UIEditCtrl;
    m_addressEdit->Create(width - 77, 16);
    m_addressEdit->Move(15, 22);
    m_addressEdit->SetMaxLength(kEmailMaxAddressBytes);
    m_addressEdit->SetFillColor(232, 232, 232);
    // Masked: the input method's composition goes off when it takes the focus.
    m_addressEdit->SetPasswordChar('*');
    AddChild(m_addressEdit);
    GetUIHost().SetFocusEdit(m_addressEdit);
    m_addressEdit->SelectAll();
    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 55, height - 28, PlainABNames("유저인터페이스\\btn_ok"));
    m_defaultButtonId = kOkButton;
}

void UIEmailAddressWnd::OnDraw()
{
    DrawSysBox(0, 0, 0, 0);
    TextOut(15, 6, GetMsgString(GetServiceType() == 0 ? 1815 : 299), 0, 0, 12, kBlack);
}

std::intptr_t UIEmailAddressWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kEmailControlMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (value1 == kOkButton) {
        // The local copy keeps the pointer valid while the mode handles the message. It is
        // overwritten before the string releases its memory, and the edit's own text is wiped
        // next.
        std::string address = m_addressEdit->GetText();
        GetUIHost().SendModeMsg(kAddressModeMsg, reinterpret_cast<std::intptr_t>(address.c_str()), 0, 0, 0);
        WipeSecret(address.data(), address.size());
        m_addressEdit->WipeText();
    }
    // Runs for other controls too, so leaving without OK ends the run with no address sent.
    if (g_WindowMgr) {
        g_WindowMgr->EndModalFor(GetSerial(), int(value1));
    }
    return 0;
}
