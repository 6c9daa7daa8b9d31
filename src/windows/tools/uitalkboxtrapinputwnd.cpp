/*
 * Collects the text for a pending ground-skill request and passes both on to the game mode.
 * SendMsg first stores the request in m_request, and OK later joins those four numbers with the
 * edit's text, so the request message has to come before OK or zeros go out. Either button ends
 * the window through a posted delete.
 */
#include "windows/tools/uitalkboxtrapinputwnd.h"

#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <cstring>
#include <string>

namespace {

constexpr int kCancelButton = 168;

} // namespace

void UITalkboxTrapInputWnd::OnCreate(int /*width*/, int /*height*/)
{
    m_input = new UIEditCtrl;
    m_input->Create(240, 16);
    m_input->Move(22, 50);
    m_input->SetMaxLength(kMaxTextBytes);
    m_input->SetFillColor(242, 242, 242);
    AddChild(m_input);
    GetUIHost().SetFocusEdit(m_input);
    AddStateButton<UIBitmapButton>(*this, kOkButton, 189, 96, PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(*this, kCancelButton, 234, 96, PlainABNames("유저인터페이스\\btn_cancel"));
    m_defaultButtonId = kOkButton;
}

void UITalkboxTrapInputWnd::OnDraw()
{
    const int barHeight = DrawTitleBar(false, "", 0);
    DrawBackground(barHeight, 0, "");
    DrawButtonBar(2, 0, 1);
    // Black lines with a white shadow one pixel down and right.
    for (const auto& [msg, y] : { std::pair { 435, 3 }, std::pair { 436, 23 } }) {
        TextOut(17, y, GetMsgString(msg), 0, 0, 12, 0xFFFFFF);
        // Drawn after the white copy so that the black text covers it; message 435 has its shadow
        // at (17, 3) and its face at (16, 2).
        TextOut(16, y - 1, GetMsgString(msg), 0, 0, 12, 0x000000);
    }
}

std::intptr_t UITalkboxTrapInputWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kRequestMsg) {
        if (value1 != 0) {
            // Copies 16 bytes, so the sender must point to at least four 32-bit values; its memory
            // is not needed afterwards.
            std::memcpy(m_request.data(), reinterpret_cast<const void*>(value1), sizeof(m_request));
        }
        return 0;
    }
    if (message != kButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (value1 == kOkButton) {
        SGroundSkillTextRequest request { m_request[0], m_request[1], m_request[2], m_request[3],
            m_input ? m_input->GetText() : std::string() };
        // The request lives on this stack frame, so the pointer is good only until SendModeMsg
        // returns.
        GetUIHost().SendModeMsg(GMSG_REQ_GROUND_SKILL_TEXT, reinterpret_cast<std::intptr_t>(&request), 0, 0, 0);
        GetUIHost().PostDelete(this);
    } else if (value1 == kCancelButton) {
        GetUIHost().PostDelete(this);
    }
    return 0;
}
