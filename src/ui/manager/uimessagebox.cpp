/*
 * Builds a message box out of child controls and turns what happens in it into an answer. Setup
 * starts the countdown first, because the text on show comes from there, then places the box and
 * adds the optional picture, the text viewer and the buttons. From then on OnProcess steps the
 * countdown and SendMsg receives the button presses; an answer goes into the window manager's
 * result cell, while a modeless box queues its own deletion. The static helpers keep no state, so
 * another box class can build itself from them.
 */
#include "ui/manager/uimessagebox.h"

#include "gamedata/msgstringtable.h"
#include "platform/shell.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uistaticbitmap.h"
#include "ui/controls/uitextbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uitextviewer.h"
#include "ui/window/skinmgr.h"

#include <string>

namespace {

constexpr int kSetFormatMsg = 67;
constexpr int kTextButtonMsg = 98;
constexpr int kSetModalMsg = 156;
constexpr int kIsLockedMsg = 158;

} // namespace

void UIMessageBox::PlaceOnScreen(UIFrameWnd& box)
{
    // Centres a 640x480 area on the screen and puts the box at (185, 180) inside it; the box's own
    // size plays no part. At 1024x768 that gives (192 + 185, 144 + 180) = (377, 324).
    box.Move((g_screenWidth - 640) / 2 + 185, (g_screenHeight - 480) / 2 + 180);
}

UITextViewer* UIMessageBox::MakeViewer(UIWindow& box, int x, int y, int width, int height)
{
    auto* viewer = new UITextViewer;
    viewer->Create(x, y, width, height, 0);
    viewer->SetViewerColor(0xFF000000u | GetColorChipColor(2, 2));
    box.AddChild(viewer);
    return viewer;
}

void UIMessageBox::ShowText(UITextViewer& viewer, std::string_view text, int wrap)
{
    // The message below appends, so without this reset the new text would follow the old one.
    viewer.ResetContent();
    // A string_view need not end in a null character, but the message carries just a pointer. The
    // copy supplies the terminator and lives until SendMsg has returned.
    const std::string terminated(text);
    viewer.SendMsg(nullptr, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(terminated.c_str()), wrap, 0, 0);
}

int UIMessageBox::AddPicture(UIWindow& box, const char* picture)
{
    auto* bitmap = new UIStaticBitmap;
    int width = 0;
    int height = 0;
    // The size has to be known before Create, which fixes the control's dimensions.
    TakeBitmapSize(picture, width, height);
    bitmap->Create(width, height);
    bitmap->Move(10, 22);
    bitmap->SetBitmap(picture);
    box.AddChild(bitmap);
    return 10 + width;
}

void UIMessageBox::Setup(std::string_view text, int kind, bool defaultYes, std::uint32_t countdownMs,
    std::string_view title, int width, int height, int modal, const char* icon)
{
    m_title = title;
    m_countdown.Start(text, countdownMs);
    m_modal = modal;
    Create(width, height);
    PlaceOnScreen(*this);

    // Without an icon the text starts at x 10. With one 40 pixels wide, AddPicture returns 50 and
    // the text starts at 60; in a box of 280 that leaves a viewer 210 wide and a right margin of
    // 10.
    const int textLeft = icon ? AddPicture(*this, icon) : 0;
    m_viewer = MakeViewer(*this, textLeft + 10, 22, width - textLeft - 20, height - 55);
    // The first text wraps by the box's width, 37 characters at 280 pixels.
    ShowText(*m_viewer, m_countdown.ShownText(), int(width / 7.5));

    // The two kinds without buttons and kKindCancel keep the cancel id set here; the other cases
    // below replace it.
    m_defaultButtonId = kind == kKindYesNo ? kNoButton : kCancelButton;
    switch (kind) {
    case kKindOk:
        AddButton(*this, kOkButton, width - 46, height - 24);
        m_defaultButtonId = kOkButton;
        break;
    case kKindYesNo:
        // The buttons are placed from the bottom right corner: in a 280x120 box yes lands at (189,
        // 96) and no at (234, 96).
        AddButton(*this, kYesButton, width - 91, height - 24);
        AddButton(*this, kNoButton, width - 46, height - 24);
        m_defaultButtonId = defaultYes ? kYesButton : kNoButton;
        // Of the button sets this one alone changes the cancel id; the others keep what the base
        // class holds.
        m_cancelButtonId = kNoButton;
        break;
    case kKindCancel:
        AddButton(*this, kCancelButton, width - 46, height - 24);
        break;
    case kKindOkLink: {
        AddButton(*this, kOkButton, width - 46, height - 24);
        auto* link = new UITextButton;
        link->SetText(GetMsgString(kHomePageMsg), 0xF4934A, 0, 12, false, false);
        link->SetHoverColor(0xFF7864);
        link->Move(14, 70);
        link->SetId(kLinkButton);
        AddChild(link);
        m_defaultButtonId = kOkButton;
        break;
    }
    default:
        break;
    }
}

void UIMessageBox::AddButton(UIWindow& box, int id, int x, int y)
{
    // OK and yes share one set of pictures; any other id gets the cancel pictures.
    const char* stem = id == kOkButton || id == kYesButton ? "유저인터페이스\\btn_ok" : "유저인터페이스\\btn_cancel";
    auto* button = new UIBitmapButton;
    button->SetBitmapName(std::string(stem) + ".bmp", UIBitmapButton::kNormal);
    button->SetBitmapName(std::string(stem) + "_a.bmp", UIBitmapButton::kOver);
    button->SetBitmapName(std::string(stem) + "_b.bmp", UIBitmapButton::kPressed);
    // The bitmaps must be set before this, since the button takes its size from the largest of
    // them.
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->Move(x, y);
    button->SetId(id);
    box.AddChild(button);
}

void UIMessageBox::OnProcess()
{
    switch (m_countdown.Step()) {
    case CMsgBoxCountdown::EStep::Expired:
        if (g_WindowMgr) {
            g_WindowMgr->SetModalResult(kYesButton);
        }
        break;
    case CMsgBoxCountdown::EStep::Changed:
        // The viewer is null until Setup has made it.
        if (m_viewer) {
            ShowText(*m_viewer, m_countdown.ShownText(), kLaterWrap);
        }
        break;
    default:
        break;
    }
}

void UIMessageBox::OnDraw()
{
    DrawTitleBar(true, m_title, 0);
    DrawBackground(17, 0, "");
}

std::intptr_t UIMessageBox::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
        // A modal box just stores the pressed id and stays; whoever waits for the result ends it.
        // A modeless one asks for a delayed deletion, because this method is still running on the
        // object.
        if (m_modal) {
            if (g_WindowMgr) {
                g_WindowMgr->SetModalResult(int(value1));
            }
        } else if (value1 == kOkButton || value1 == kYesButton || value1 == kNoButton) {
            GetUIHost().PostDelete(this);
        }
        return 0;
    case kSetTextMsg:
        // The text lock does not stop this message: the flag is merely stored and reported through
        // kIsLockedMsg, so the sender has to ask first.
        if (value1 != 0 && m_viewer) {
            ShowText(*m_viewer, reinterpret_cast<const char*>(value1), kLaterWrap);
        }
        return 0;
    case kSetFormatMsg:
        // The viewer is not refreshed here; OnProcess shows the countdown's text at the next
        // Changed step.
        if (value1 != 0) {
            m_countdown.SetFormat(reinterpret_cast<const char*>(value1));
        }
        return 0;
    case kTextButtonMsg:
        // Another text button's id leaves the switch and reaches the base class.
        if (value1 != kLinkButton) {
            break;
        }
        // The address is data (a message string): the opener takes web addresses only, and
        // reports anything else itself.
        plat::OpenUrl(GetMsgString(kHomePageMsg));
        return 0;
    case kSetModalMsg:
        m_modal = int(value1);
        return 0;
    case kLockTextMsg:
        m_textLocked = value1 > 0;
        return 0;
    case kIsLockedMsg:
        return m_textLocked ? 1 : 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
