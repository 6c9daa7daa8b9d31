/*
 * Paints the light bar back to front, with the thumb as a plain box over the track.
 */
#include "ui/lists/uiscrollbar3.h"

UIScrollBar3::UIScrollBar3()
{
    m_arrowSize = 9;
}

void UIScrollBar3::OnDraw()
{
    if (!ClearToKey() || m_orientation != kVertical) {
        return;
    }
    DrawBox(0, 10, 9, m_height - 20, 0xF1F1F1);
    DrawBitmap(0, 0, InterfaceBitmap("유저인터페이스\\basic_interface\\dialscr_up1.bmp"), false);
    const int thumbPos = GetThumbPos();
    const int thumb = GetThumbLength();
    // With arrows of 9 the first case needs a negative thumb position; position 0 gives 10 in
    // either case.
    const int top = thumbPos + m_arrowSize < 9 ? 10 : thumbPos + m_arrowSize + 1;
    DrawBox(0, top, 9, m_height - 20 < thumb ? 0 : thumb - 1, 0xE9E9E9);
    DrawBitmap(0, m_height - m_arrowSize, InterfaceBitmap("유저인터페이스\\basic_interface\\dialscr_down1.bmp"), false);
    m_minimumThumb = false;
}
