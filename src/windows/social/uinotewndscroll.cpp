/*
 * Holds the text of a note as a single child control and passes presses and releases up to the
 * parent window. A new text replaces the whole control instead of changing it.
 */
#include "windows/social/uinotewndscroll.h"

#include "ui/lists/uiscrollbar.h"
#include "windows/social/uistatictextlf.h"

namespace {

constexpr std::uint32_t kNoteScrollBackground = 0xF7F7F7;

} // namespace

UINoteWnd_Scroll::UINoteWnd_Scroll(int width, int height)
    : UIScrollWnd(width, height)
{
}

void UINoteWnd_Scroll::OnDraw()
{
    ClearDC(kNoteScrollBackground);
}

void UINoteWnd_Scroll::OnLBtnDown(int x, int y)
{
    if (m_parent) {
        m_parent->OnLBtnDown(x + kOffsetX, y + kOffsetY);
    }
}

void UINoteWnd_Scroll::OnLBtnUp(int x, int y)
{
    if (m_parent) {
        m_parent->OnLBtnUp(x + kOffsetX, y + kOffsetY);
    }
}

void UINoteWnd_Scroll::OnWheel(int delta)
{
    if (IsVerticalBarShown()) {
        // Sent with the vertical bar as sender, so the wheel takes the same path as a message from
        // the bar. A negative delta gives +12, a positive one -12.
        SendMsg(m_vBar, 7, delta < 0 ? kWheelStep : -kWheelStep, 0, 0, 0);
    }
}

void UINoteWnd_Scroll::SetText(std::string_view text)
{
    if (m_text) {
        RemoveScrollChild(m_text, true);
    }
    m_text = new UIStaticText_LF;
    // One font height is only the starting height; the bar's thickness is left free at the right.
    m_text->Create(m_width - kBarThickness, UIStaticText_LF::kFontHeight);
    m_text->Move(0, 0);
    m_text->SetText(text);
    AddScrollChild(m_text);
    for (UIWindow* bar : { static_cast<UIWindow*>(m_hBar), static_cast<UIWindow*>(m_vBar) }) {
        if (bar) {
            bar->SetShow(0);
        }
    }
    Invalidate();
}
