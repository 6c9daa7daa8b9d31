/*
 * Asks for a number and reports it as a mode message. OnCreate builds the children and gives the
 * number field the focus; the opener then sets up the window by message, and must send the result
 * id before OK is pressed, because the id starts at 0. Each button message closes the window, but
 * only OK reports the number first.
 */
#include "ui/uicntwnd.h"

#include "gamedata/texttablereader.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"

#include <string>

namespace {

constexpr int kPromptMsg = 29;
constexpr int kResultIdMsg = 80;
constexpr int kNumberMsg = 81;

} // namespace

void UICntWnd::OnCreate(int width, int height)
{
    m_numberEdit = new UIEditCtrl;
    m_numberEdit->Create(80, 16);
    m_numberEdit->Move(15, 22);
    m_numberEdit->SetMaxLength(kMaxDigits);
    m_numberEdit->SetFillColor(232, 232, 232);
    AddChild(m_numberEdit);
    GetUIHost().SetFocusEdit(m_numberEdit);
    m_numberEdit->SelectAll();

    m_prompt = new UIStaticText;
    m_prompt->Create(width - 30, 15);
    m_prompt->Move(15, 6);
    AddChild(m_prompt);

    auto* ok = new UIBitmapButton;
    ok->SetBitmapName("유저인터페이스\\btn_ok.bmp", UIBitmapButton::kNormal);
    ok->SetBitmapName("유저인터페이스\\btn_ok_a.bmp", UIBitmapButton::kOver);
    ok->SetBitmapName("유저인터페이스\\btn_ok_b.bmp", UIBitmapButton::kPressed);
    ok->Create(ok->GetMaxWidth(), ok->GetMaxHeight());
    // Counted from the right and lower edges: a window of 280 by 120 puts the button at (225, 88).
    ok->Move(width - 55, height - 32);
    ok->SetId(kOkButton);
    AddChild(ok);
    m_defaultButtonId = kOkButton;
}

void UICntWnd::OnDraw()
{
    DrawSysBox(0, 0, 0, 0);
}

std::intptr_t UICntWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        if (value1 == kOkButton && m_numberEdit) {
            // atoi's reading: a text that is no number gives 0; overlong digits are clamped.
            GetUIHost().SendModeMsg(m_resultMsgId, ReadLeadingInt(m_numberEdit->GetText()), 0, 0, 0);
        }
        // The deletion is left to the host, since the button that sent this message is a child of
        // the window and its call is still running.
        GetUIHost().PostDelete(this);
        return 0;
    case kPromptMsg:
        // The prompt exists only after OnCreate, so a text sent earlier is dropped, whereas
        // message 80 is kept at any time.
        if (m_prompt && value1 != 0) {
            m_prompt->SetText(reinterpret_cast<const char*>(value1), 0);
        }
        return 0;
    case kResultIdMsg:
        m_resultMsgId = int(value1);
        return 0;
    case kNumberMsg:
        if (m_numberEdit) {
            m_numberEdit->SetText(std::to_string(int(value1)));
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
