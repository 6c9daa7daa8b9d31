/*
 * Paints a vertical dialog bar back to front, so the thumb box covers the black track; the arrow
 * size also shifts the thumb below the upper arrow.
 */
#include "ui/lists/uiscrollbar2.h"

UIScrollBar2::UIScrollBar2()
{
    m_arrowSize = 10;
}

void UIScrollBar2::OnDraw()
{
    if (!ClearToKey() || m_orientation != kVertical) {
        return;
    }
    DrawBox(0, 11, 10, m_height - 21, 0x000000);
    DrawBitmap(0, 0, InterfaceBitmap("유저인터페이스\\basic_interface\\dialscr_up.bmp"), false);
    DrawBox(0, GetThumbPos() + m_arrowSize + 1, 10, GetThumbLength() - 1, 0xAFAAA5);
    DrawBitmap(0, m_height - m_arrowSize - 1, InterfaceBitmap("유저인터페이스\\basic_interface\\dialscr_down.bmp"), false);
}
