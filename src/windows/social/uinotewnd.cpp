/*
 * Shows one message text on a drawn paper sheet with a close button below it. OnCreate makes the
 * button and the scrolling area; the text comes later by message and is handed to that area.
 */
#include "windows/social/uinotewnd.h"

#include "gamedata/msgstringtable.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/uihost.h"
#include "windows/social/uinotewndscroll.h"

namespace {

constexpr int kCloseCaptionMsg = 3045;
constexpr std::uint32_t kNoteTransparent = 0xFFFF00FF;
constexpr std::uint32_t kFrameColor = 0xFFFFFF;
constexpr std::uint32_t kNoteOutlineColor = 0xC8C8C8;
constexpr std::uint32_t kPaperColor = 0xF7F7F7;

} // namespace

void UINoteWnd::OnCreate(int width, int height)
{
    auto* close = new UIBasicButton;
    close->SetText(60, GetMsgString(kCloseCaptionMsg));
    close->Move(width - 68, height - 26);
    close->SetId(kCloseButtonId);
    AddChild(close);
    m_scroll = new UINoteWnd_Scroll(width - 35, height - 59);
    m_scroll->Move(16, 16);
    AddChild(m_scroll);
}

void UINoteWnd::OnDraw()
{
    ClearDC(kNoteTransparent);
    DrawRoundBox(0, 0, m_width, m_height, kFrameColor);
    DrawRoundBoxLine(2, 2, m_width - 4, m_height - 4, kNoteOutlineColor);
    // The paper ends 30 pixels above the bottom edge, leaving a strip for the close button, which
    // starts 26 pixels above it.
    DrawBox(8, 8, m_width - 16, m_height - 38, kPaperColor);
}

std::intptr_t UINoteWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // The base handles the message first and its result is kept in a local, so nothing of the
    // window is touched after DeleteWindow below.
    const std::intptr_t result = UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    // A text id that arrives before OnCreate has made the scrolling area is not shown.
    if (message == kTextMsg && m_scroll) {
        m_scroll->SetText(GetMsgString(int(value1)));
        m_scroll->Invalidate();
        Invalidate();
    } else if (message == 6 && value1 == kCloseButtonId) {
        GetUIHost().DeleteWindow(kWindowId);
    }
    return result;
}
