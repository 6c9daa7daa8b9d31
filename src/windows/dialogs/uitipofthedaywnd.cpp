/*
 * Shows one tip from the shared tip table and lets the user walk through the table in either
 * direction. Creation builds the buttons, the text viewer and the check box, then picks a random
 * starting tip. Button clicks arrive in SendMsg, which moves the index through Step, and Step
 * hands the new tip to ShowTip to replace the viewer's text. A caller can also push a tip in by
 * message. The check box state is copied from the global settings at creation and passed back on
 * each change.
 */
#include "windows/dialogs/uitipofthedaywnd.h"

#include "appbase/setupsettings.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/tipoftheday.h"
#include "resource/bitmapres.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uitextviewer.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/dialogs/uitipboxwnd.h"
#include "windows/windowsupport.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kTipOfDayClose = 184;
constexpr int kTipOfDayWrapBytes = 38;

// Both the viewer's background and the painted body take their colour from here, so the text area
// blends into the window.
std::uint32_t TipOfDayFill()
{
    int red = 0;
    int green = 0;
    int blue = 0;
    GetColorChipRGB(2, 2, red, green, blue);
    return RgbColour(red, green, blue);
}

} // namespace

void UITipOfTheDayWnd::OnCreate(int width, int height)
{
    AddStateButton<UIBitmapButton>(*this, kBackButton, 144, height - 24, PlainABNames("유저인터페이스\\btn_back"));
    AddStateButton<UIBitmapButton>(*this, kNextButton, 189, height - 24, PlainABNames("유저인터페이스\\btn_next"));
    auto* close
        = AddStateButton<UIBitmapButton>(*this, kTipOfDayClose, 234, height - 24, PlainABNames("유저인터페이스\\btn_close"));
    close->SetToolTip("/tip");
    SetDefaultButtonId(kBackButton);

    m_viewer = new UITextViewer;
    m_viewer->Create(width - 20, height - 55);
    m_viewer->Move(10, 22);
    m_viewer->SetViewerColor(0xFF000000u | TipOfDayFill());
    AddChild(m_viewer);

    m_showAtStart = g_setupSettings.showTipsAtStartup;
    const char* label = GetMsgString(176);
    MakeCheckBoxEx(kCheckBox, GetTextWidth(label, -1, 0, 12) + 12, 12, label, 10, height - 20, m_showAtStart != 0,
        nullptr, 12, 0, "유저인터페이스\\checkbox_1.bmp", "유저인터페이스\\checkbox_0.bmp");

    // The count is checked first because a remainder by zero is undefined; an empty table leaves
    // the viewer blank and the index at 0.
    const int count = g_TipOfTheDay.GetCount();
    if (count > 0) {
        m_index = std::rand() % count;
        ShowTip(g_TipOfTheDay.GetTip(m_index));
    }
}

// Replaces the viewer's whole content with the heading and then the tip's lines in order. Each
// line travels as a raw pointer in a message value, so its string has to live until SendMsg
// returns. Needs the viewer made by OnCreate.
void UITipOfTheDayWnd::ShowTip(const Tip& tip)
{
    m_viewer->ResetContent();
    const auto add = [this](const std::string& line) {
        m_viewer->SendMsg(
            this, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(line.c_str()), kTipOfDayWrapBytes, 0, 0);
    };
    add(GetMsgString(175));
    for (const std::string& line : tip) {
        add(line);
    }
}

void UITipOfTheDayWnd::Step(int step)
{
    const int count = g_TipOfTheDay.GetCount();
    if (count == 0) {
        return;
    }
    // The second remainder is needed because C++ keeps the sign of a negative operand. With 5
    // tips, going back from 0 gives -1 % 5 = -1, then -1 + 5 = 4, the last tip; going on from 4
    // gives 5 % 5 = 0.
    m_index = ((m_index + step) % count + count) % count;
    ShowTip(g_TipOfTheDay.GetTip(m_index));
}

void UITipOfTheDayWnd::WriteShowAtStart() const
{
    WriteShowTipsAtStartup(m_showAtStart);
}

void UITipOfTheDayWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawTitleBar(true, GetMsgString(174), 0);
    CBitmapRes* left = GetBasicInterfaceBitmap("itemwin_left.bmp");
    CBitmapRes* right = GetBasicInterfaceBitmap("itemwin_right.bmp");
    const int rightX = width - (right ? right->Width() : 0);
    // The count is rounded up so that the edges have no gap at the bottom: a height of 200 leaves
    // 162 pixels, and 169 / 8 gives 21 pieces covering 168.
    for (int i = 0; i < (height - 38 + 7) / 8; ++i) {
        DrawBitmap(0, 17 + 8 * i, left, false);
        DrawBitmap(rightX, 17 + 8 * i, right, false);
    }
    const std::uint32_t fill = TipOfDayFill();
    DrawBox(20, 17, (width - 60) % 32, height - 38, fill);
    DrawBox(20, 17 + 32 * ((height - 38) / 32), width - 24, (height - 38) % 32, fill);
    DrawButtonBar(2, width, 1);
    const int rows = (height - 38) / 32;
    for (int r = 0; r < rows; ++r) {
        DrawItemWinMid(40, 17 + 32 * r);
    }
    DrawBox(72, 17, 32 * ((width - 40) / 32) - 32, 32 * rows, fill);
}

std::intptr_t UITipOfTheDayWnd::SendMsg(
    UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == kShowTipMsg) {
        // The pushed tip leaves m_index alone, so Back and Next continue from the last tip taken
        // from the table.
        if (value1 != 0) {
            ShowTip(*reinterpret_cast<const Tip*>(value1));
        }
        return 0;
    }
    if (message != kButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    switch (value1) {
    case kNextButton:
        Step(1);
        break;
    case kBackButton:
        Step(-1);
        break;
    case kCheckBox:
        m_showAtStart = value2 != 0 ? 1 : 0;
        SetShowTipsAtStartup(m_showAtStart);
        break;
    case kTipOfDayClose:
        GetUIHost().DeleteWindow(kWindowId);
        break;
    default:
        break;
    }
    return 0;
}
