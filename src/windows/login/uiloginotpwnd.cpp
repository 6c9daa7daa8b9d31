/*
 * Shows the one-time-password prompt with its countdown and hands the typed number to the login
 * mode. OnCreate builds the children, OnProcess rewrites the countdown from the mode's state start
 * time, and SendMsg routes the buttons to Confirm or AskExit. Confirm passes the number by
 * pointer, zeroes its own copy, and then deletes the window. The countdown is display only: at
 * zero OnProcess just goes on showing "00 : 00".
 */
#include "windows/login/uiloginotpwnd.h"

#include "appmode/loginmodeview.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kClearMsg = 60;
constexpr int kNumberModeMsg = 10024;
constexpr int kNumberSentModeMsg = 39;
constexpr int kMeasureFontSize = 12;

UIStaticText* AddText(UIWindow& parent, int x, int y, int width, int height, std::string_view text)
{
    auto* label = new UIStaticText;
    label->Create(width, height);
    label->Move(x, y);
    label->SetText(text, 0);
    parent.AddChild(label);
    return label;
}

} // namespace

void UILoginOTPWnd::OnCreate(int /*width*/, int /*height*/)
{
    m_numberEdit = new UIEditCtrl;
    m_numberEdit->Create(80, 16);
    m_numberEdit->Move(99, 95);
    m_numberEdit->SetMaxLength(kDigits);
    m_numberEdit->SetPasswordChar('*');
    m_numberEdit->SetFillColor(243, 243, 243);
    AddChild(m_numberEdit);
    GetUIHost().SetFocusEdit(m_numberEdit);

    // Measures a caption at the default text size so the labels below can be placed by their real
    // width in any language.
    const auto width = [this](int msg) {
        const std::string_view text = GetMsgString(msg);
        return GetTextWidth(text, int(text.size()), 0, kMeasureFontSize);
    };
    // Subtracting the full width makes the caption end at x = 141, just left of the time at 150: a
    // caption 60 wide starts at 81.
    AddText(*this, 141 - width(3410), 67, 80, 20, GetMsgString(3410));
    // Message 3410 is only a first text; OnProcess replaces it once there is a login mode.
    m_timeText = AddText(*this, 150, 66, 80, 20, GetMsgString(3410));
    m_timeText->SetFont(0, 14, true, false);
    m_timeText->SetColor(205, 19, 41);
    // Subtracting half the width centres the line on x = 141: a text 100 wide starts at 91.
    AddText(*this, 141 - width(3385) / 2, 28, 200, 40, GetMsgString(3385));
    AddText(*this, 141 - width(3386) / 2, 42, 200, 40, GetMsgString(3386));
    UIStaticText* numberLabel = AddText(*this, 74 - width(3255), 98, 80, 20, GetMsgString(3255));
    numberLabel->SetFont(0, 12, true, false);
    numberLabel->SetColor(64, 64, 64);

    auto* confirm = AddStateButton<UIBmpTextButton>(
        *this, kConfirmButton, 186, 92, NormalOverPressNames("유저인터페이스\\login_interface\\bt_otp"));
    confirm->SetText(GetMsgString(3384));
    SetCaptionStyle(*confirm, 12, kCaptionTextColor, 0, 0);
    m_defaultButtonId = kConfirmButton;
}

void UILoginOTPWnd::OnDestroy()
{
    if (m_numberEdit) {
        m_numberEdit->WipeText();
    }
}

void UILoginOTPWnd::OnProcess()
{
    const ILoginModeView* login = GetLoginModeView();
    if (!login || !m_timeText) {
        return;
    }
    const std::uint32_t elapsedMs = plat::MsSince(plat::Ms32(), login->GetStateStartMs());
    // Past the minute the remainder would be negative; it stays at zero.
    const double left = std::max(0.0, double(kAllowedMs) / 1000.0 - double(elapsedMs) / 1000.0);
    // The fraction is cut off, so 500 ms after the start 59.5 becomes "00 : 59"; "01 : 00" shows
    // only at zero elapsed time.
    const unsigned seconds = unsigned(left);
    char text[32];
    std::snprintf(text, sizeof text, "%02u : %02u", seconds / 60, seconds % 60);
    m_timeText->SetText(text, 0);
    Invalidate();
}

void UILoginOTPWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\login_interface\\bg_newotp1.bmp"), false);
    DrawTitleBar(true, GetMsgString(3254), 280);
}

std::intptr_t UILoginOTPWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg && value1 == kQuitButton) {
        AskExit();
    } else if (message == kButtonMsg && value1 == kConfirmButton) {
        Confirm();
    } else if (message == kClearMsg && m_numberEdit) {
        m_numberEdit->WipeText();
    }
    const std::intptr_t result = UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    // Message 60 also reaches the base class above, but its result is replaced by 0.
    return message == kClearMsg ? 0 : result;
}

void UILoginOTPWnd::Confirm()
{
    PlayButtonSound();
    std::string number = m_numberEdit->GetText();
    // A number of any other length is refused with a message; the window stays open and the edit
    // keeps its text.
    if (number.size() != std::size_t(kDigits)) {
        AskPlayer(GetMsgString(3249), kMsgBoxKindOk, false);
        return;
    }
    UIHost& host = GetUIHost();
    // The mode gets a pointer into this local string, which is zeroed as soon as the call returns,
    // so it must take what it needs while it handles the message.
    host.SendModeMsg(kNumberModeMsg, reinterpret_cast<std::intptr_t>(number.c_str()), 0, 0, 0);
    std::fill(number.begin(), number.end(), '\0');
    host.SendModeMsg(kNumberSentModeMsg, 0, 0, 0, 0);
    host.DeleteWindow(kWindowId);
}

void UILoginOTPWnd::AskExit()
{
    if (AskPlayer(GetMsgString(17), kMsgBoxKindYesNo, true) == kMsgBoxAnswerYes) {
        GetUIHost().SendModeMsg(kQuitModeMsg, 0, 0, 0, 0);
        GetUIHost().PostDelete(this);
    }
}
