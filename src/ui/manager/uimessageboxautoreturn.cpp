/*
 * Builds a fixed-size box whose countdown drives both its text and a progress bar. Setup starts
 * the countdown and creates the children, and must run before OnProcess can step a running
 * countdown, since that uses the viewer and the bar without a check. Expiry and the button both
 * end in the window manager's result cell; the box does not delete itself.
 */
#include "ui/manager/uimessageboxautoreturn.h"

#include "ui/controls/uibargraph2.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/uimessagebox.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uitextviewer.h"
#include "ui/window/skinmgr.h"

void UIMessageBoxAutoreturn::Setup(std::string_view text, std::uint32_t countdownMs)
{
    // Started first, because ShownText supplies the text for the viewer below.
    m_countdown.Start(text, countdownMs);
    Create(kWidth, kHeight);
    UIMessageBox::PlaceOnScreen(*this);
    m_viewer = UIMessageBox::MakeViewer(*this, 10, 22, 260, 48);
    UIMessageBox::ShowText(*m_viewer, m_countdown.ShownText(), UIMessageBox::kLaterWrap);

    m_bar = new UIBarGraph2;
    m_bar->Create(240, 15);
    // The bar starts at y 70, exactly where the viewer ends (22 + 48), and ends at 85, above the
    // button at 96. Its width of 240 leaves 20 pixels on either side.
    m_bar->Move(20, kHeight - 50);
    m_bar->SetRatio(0.0f);
    int red = 0;
    int green = 0;
    int blue = 0;
    GetColorChipRGB(18, 2, red, green, blue);
    m_bar->SetTrackColour(red, green, blue);
    GetColorChipRGB(22, 2, red, green, blue);
    m_bar->SetBarColour(red, green, blue);
    AddChild(m_bar);

    auto* cancel = new UIBitmapButton;
    cancel->SetBitmapName("유저인터페이스\\btn_cancel.bmp", UIBitmapButton::kNormal);
    cancel->SetBitmapName("유저인터페이스\\btn_cancel_a.bmp", UIBitmapButton::kOver);
    cancel->SetBitmapName("유저인터페이스\\btn_cancel_b.bmp", UIBitmapButton::kPressed);
    // Sized after the bitmaps are set, because the maximum width and height come from them.
    cancel->Create(cancel->GetMaxWidth(), cancel->GetMaxHeight());
    cancel->Move(234, 96);
    cancel->SetId(UIMessageBox::kCancelButton);
    AddChild(cancel);
    m_defaultButtonId = UIMessageBox::kCancelButton;
}

void UIMessageBoxAutoreturn::OnProcess()
{
    const CMsgBoxCountdown::EStep step = m_countdown.Step();
    // With no countdown running, the text and the bar stay as they are.
    if (step == CMsgBoxCountdown::EStep::Idle) {
        return;
    }
    if (step == CMsgBoxCountdown::EStep::Expired && g_WindowMgr) {
        g_WindowMgr->SetModalResult(UIMessageBox::kYesButton);
    } else if (step == CMsgBoxCountdown::EStep::Changed) {
        UIMessageBox::ShowText(*m_viewer, m_countdown.ShownText(), UIMessageBox::kLaterWrap);
    }
    // Reached on any step but Idle, so the bar also moves between two changes of the text and is
    // updated once more on expiry.
    m_bar->SetRatio(float(m_countdown.ElapsedPercent()));
}

void UIMessageBoxAutoreturn::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\win_msgbox.bmp"), false);
}

std::intptr_t UIMessageBoxAutoreturn::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg) {
        // The id is stored as it comes; without a manager the press is still consumed.
        if (g_WindowMgr) {
            g_WindowMgr->SetModalResult(int(value1));
        }
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
