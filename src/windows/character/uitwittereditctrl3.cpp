/*
 * Adds a coloured scroll bar and a counter of remaining characters to the base edit control.
 * OnCreate makes the bar, which the colour and range updates then rely on.
 */
#include "windows/character/uitwittereditctrl3.h"

#include "windows/character/uitwitterscrollbar.h"

#include <algorithm>
#include <string>

void UITwitterEditCtrl3::OnCreate(int width, int height)
{
    m_bar = new UITwitterScrollBar;
    InstallScrollBar(m_bar, kScrollBarInset, width, height);
}

void UITwitterEditCtrl3::SetBarColor(std::uint32_t color)
{
    // Before OnCreate there is no bar, and the colour is dropped rather than kept for later.
    if (m_bar) {
        m_bar->SetBarColor(color);
    }
}

int UITwitterEditCtrl3::GetCharsLeft()
{
    return kMaxChars - GetTextLength();
}

void UITwitterEditCtrl3::OnDraw()
{
    UIEditCtrl3::OnDraw();
    const std::string left = std::to_string(GetCharsLeft());
    const int x = m_width - GetTextWidth(left, 0, 0, 12) - 3;
    const int y = m_height - GetTextHeight(left, 0, 0, 12);
    TextOut(x, y, left, 0, 0, 10, 0xD6673A);
}

void UITwitterEditCtrl3::UpdateScrollBar()
{
    // The base keeps its own shown state; the range then counts every line beyond the box.
    UIEditCtrl3::UpdateScrollBar();
    UIScrollBar* bar = GetScrollBar();
    if (!bar) {
        return;
    }
    const int visible = m_height / kDefaultLineHeight;
    const int total = GetLineCount();
    if (total > visible) {
        // The range is the number of lines out of view: 12 lines in a box that shows 8 give 4.
        bar->SetRange(std::max(total - visible, 0), visible, total);
        bar->SetPos(GetFirstVisibleLine());
    } else {
        bar->SetRange(0, visible, total);
        bar->SetPos(0);
    }
    bar->Invalidate();
}
