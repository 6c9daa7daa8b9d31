/*
 * Asks the player for a short reason and passes it to the game mode, with one window class for
 * leaving a guild and a derived one for expelling a member. The derived class takes over the
 * layout and swaps the caption, but answers the buttons itself. An expulsion also needs its
 * target: that message has to arrive before OK is pressed, since OK sends whatever m_target holds
 * at that moment.
 */
#include "windows/social/uiguildreasonwnd.h"

#include "gamedata/msgstringtable.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kReasonButtonMsg = 6;
constexpr int kReasonTargetMsg = 34;
constexpr int kLeaveModeMsg = 110;
constexpr int kBanModeMsg = 111;

} // namespace

void UIGuildLeaveReasonDescWnd::OnCreate(int width, int height)
{
    m_reasonEdit = new UIEditCtrl;
    m_reasonEdit->Create(width - 32, 16);
    m_reasonEdit->Move(15, 22);
    m_reasonEdit->SetFillColor(232, 232, 232);
    m_reasonEdit->SetMaxLength(kMaxReasonBytes);
    AddChild(m_reasonEdit);
    GetUIHost().SetFocusEdit(m_reasonEdit);
    m_caption = new UIStaticText;
    m_caption->Create(width - 30, 15);
    m_caption->Move(15, 6);
    m_caption->SetText(GetMsgString(523), 0);
    AddChild(m_caption);
    const std::string folder = "유저인터페이스\\";
    AddStateButton<UIBitmapButton>(*this, kOkButtonId, width - 101, height - 32, PlainABNames(folder + "btn_ok"));
    AddStateButton<UIBitmapButton>(
        *this, kCancelButtonId, width - 55, height - 32, PlainABNames(folder + "btn_cancel"));
    SetDefaultButtonId(kOkButtonId);
}

void UIGuildLeaveReasonDescWnd::OnDraw()
{
    DrawSysBox(0, 0, 0, 0);
}

std::intptr_t UIGuildLeaveReasonDescWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message != kReasonButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    UIHost& host = GetUIHost();
    if (value1 == kOkButtonId) {
        // The local string keeps the characters alive while the game mode reads them through the
        // pointer in the message value.
        const std::string reason = m_reasonEdit->GetText();
        host.SendModeMsg(kLeaveModeMsg, reinterpret_cast<std::intptr_t>(reason.c_str()), 0, 0, 0);
        host.DeleteWindow(kWindowId);
    } else if (value1 == kCancelButtonId) {
        host.DeleteWindow(kWindowId);
    }
    return 0;
}

void UIGuildBanReasonDescWnd::OnCreate(int width, int height)
{
    // The base call has to come first: it creates m_caption, which is still null until then.
    UIGuildLeaveReasonDescWnd::OnCreate(width, height);
    m_caption->SetText(GetMsgString(524), 0);
}

std::intptr_t UIGuildBanReasonDescWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == kReasonTargetMsg) {
        if (const auto* target = reinterpret_cast<const SGuildMemberRef*>(value1)) {
            // The member is copied, so the sender's struct only has to live for this call. A null
            // pointer leaves the former target in place.
            m_target = *target;
        }
        return 0;
    }
    if (message != kReasonButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    // kWindowId is a static constant, not a virtual one: here it means 76, while the base class's
    // handler would delete window 75. The button handling therefore can't be left to the base.
    UIHost& host = GetUIHost();
    if (value1 == kOkButtonId) {
        // The host deletes the window at its next flush, so the target and reason stay readable.
        host.DeleteWindow(kWindowId);
        const std::string reason = m_reasonEdit->GetText();
        host.SendModeMsg(kBanModeMsg, reinterpret_cast<std::intptr_t>(&m_target),
            reinterpret_cast<std::intptr_t>(reason.c_str()), 0, 0);
    } else if (value1 == kCancelButtonId) {
        host.DeleteWindow(kWindowId);
    }
    return 0;
}
