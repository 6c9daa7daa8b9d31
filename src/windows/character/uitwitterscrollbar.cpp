/*
 * Fills the bar with one colour and, when shown and vertical, draws a thumb that never rises above
 * the top arrow.
 */
#include "windows/character/uitwitterscrollbar.h"

#include "ui/controls/uiimage.h"

#include <algorithm>

UITwitterScrollBar::UITwitterScrollBar()
{
    m_arrowSize = kArrowSize;
}

void UITwitterScrollBar::OnDraw()
{
    DrawBox(0, 0, m_width, m_height, m_barColor);
    if (IsShown() && GetOrientation() == kVertical) {
        DrawBitmap(1, std::max(GetThumbPos(), kArrowSize), GetUIBitmap("유저인터페이스\\sns\\scrollBar.bmp"), true);
    }
}
