/*
 * Draws the first stored line over a magenta fill, testing for an empty list before front().
 */
#include "ui/controls/uicolortransballoontext.h"

void UIColorTransBalloonText::OnDraw()
{
    ClearDC(0xFFFF00FF);
    if (m_lines.empty()) {
        return;
    }
    std::uint32_t color = 0xFFFFFF;
    TextOutColored(6, 4, m_lines.front(), 0, color, 0, 12, false);
}
