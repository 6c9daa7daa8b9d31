/*
 * Paints the track image of a horizontal bar and then the thumb image over it; a vertical bar gets
 * no images.
 */
#include "ui/lists/uiscrollbar4.h"

UIScrollBar4::UIScrollBar4()
{
    m_arrowSize = 0;
    m_thickness = 6;
}

void UIScrollBar4::OnDraw()
{
    if (!ClearToKey()) {
        return;
    }
    if (m_orientation == kHorizontal) {
        DrawBitmap(0, 0, InterfaceBitmap("유저인터페이스\\basic_interface\\scrollbar.bmp"), true);
        DrawBitmap(GetThumbPos(), 0, InterfaceBitmap("유저인터페이스\\basic_interface\\scroll_bar.bmp"), true);
    }
    m_minimumThumb = false;
}
