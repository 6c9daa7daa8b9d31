/*
 * Paints a vertical bar from up to eight images looked up by name. The setters store the images
 * and invalidate the bar; OnDraw then works back to front: track, arrows, thumb. The track and the
 * thumb are both built by repeating a middle image between two end pieces.
 */
#include "ui/lists/uiscrollbar_custom.h"

#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/window/bitmapsize.h"

namespace {

CBitmapRes* NamedBitmap(std::string_view path)
{
    return InstanceCResMgr().GetAs<CBitmapRes>(path);
}

} // namespace

void UIScrollBar_Custom::SetArrowBitmaps(std::string_view up, std::string_view down)
{
    m_arrowUp = NamedBitmap(up);
    m_arrowDown = NamedBitmap(down);
    Invalidate();
}

void UIScrollBar_Custom::SetTrackBitmaps(std::string_view top, std::string_view middle, std::string_view bottom)
{
    m_trackTop = NamedBitmap(top);
    m_trackMiddle = NamedBitmap(middle);
    m_trackBottom = NamedBitmap(bottom);
    Invalidate();
}

void UIScrollBar_Custom::SetThumbBitmaps(std::string_view top, std::string_view middle, std::string_view bottom)
{
    m_thumbTop = NamedBitmap(top);
    m_thumbMiddle = NamedBitmap(middle);
    m_thumbBottom = NamedBitmap(bottom);
    Invalidate();
}

void UIScrollBar_Custom::OnDraw()
{
    if (!ClearToKey() || m_orientation != kVertical) {
        return;
    }
    const int height = m_height;
    if (m_trackTop) {
        DrawBitmap(0, 0, m_trackTop, false);
    }
    const int top = HeightOf(m_trackTop);
    const int middle = HeightOf(m_trackMiddle);
    if (middle > 0) {
        // Whole middle pieces only: with a height of 100, a top of 10 and a middle of 20, four
        // pieces reach row 90. The 10 rows left over are why the bottom image is then drawn
        // against the lower end.
        for (int i = 0; i < (height - top) / middle; ++i) {
            DrawBitmap(0, top + i * middle, m_trackMiddle, false);
        }
        if (m_trackBottom && (height - top) % middle != 0) {
            DrawBitmap(0, height - HeightOf(m_trackBottom), m_trackBottom, false);
        }
    }
    if (m_arrowUp) {
        DrawBitmap(0, 0, m_arrowUp, true);
    }
    if (m_arrowDown) {
        DrawBitmap(0, height - HeightOf(m_arrowDown), m_arrowDown, true);
    }
    // The offset is m_arrowSize, which the setters here leave alone, not the height of the upper
    // arrow image.
    const int thumbStart = m_arrowSize + GetThumbPos();
    const int thumb = GetThumbLength();
    if (m_thumbTop) {
        DrawBitmap(0, thumbStart, m_thumbTop, true);
    }
    const int thumbTop = HeightOf(m_thumbTop);
    const int thumbMiddle = HeightOf(m_thumbMiddle);
    for (int k = 0; thumbMiddle > 0 && k < (thumb - thumbTop) / thumbMiddle; ++k) {
        DrawBitmap(0, thumbStart + thumbTop + k * thumbMiddle, m_thumbMiddle, true);
    }
    if (m_thumbBottom) {
        DrawBitmap(0, thumbStart + thumb - HeightOf(m_thumbBottom), m_thumbBottom, true);
    }
}
