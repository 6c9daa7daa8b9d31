/*
 * Paints a vertical bar from back to front, track, upper arrow, thumb and lower arrow, with the
 * thumb's position and length taken from the base class.
 */
#include "windows/content/uivamelscrollbar.h"

#include "ui/controls/uiimage.h"

#include <algorithm>

UIVamelScrollBar::UIVamelScrollBar()
{
    m_arrowSize = kArrowSize;
}

void UIVamelScrollBar::OnDraw()
{
    if (!ClearToKey() || GetOrientation() != kVertical) {
        return;
    }
    DrawBox(0, 0, kArrowSize, m_height, kTrackColor);
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\basic_interface\\vamelsystem\\renewal\\scrollbar_arrow_upper.bmp"), true);
    // A thumb longer than the track between the arrows shrinks to one pixel.
    const int length = GetThumbLength();
    const int thumbHeight = length > m_height - 2 * kArrowSize ? 1 : length;
    // Thumb positions count from below the upper arrow, so position 0 draws at y 5.
    DrawBox(0, std::max(kArrowSize, GetThumbPos() + kArrowSize), kArrowSize, thumbHeight, kThumbColor);
    DrawBitmap(0, m_height - kArrowSize,
        GetUIBitmap("유저인터페이스\\basic_interface\\vamelsystem\\renewal\\scrollbar_arrow_down.bmp"), true);
}
