/*
 * Draws a vertical scroll bar from stretched track and thumb skins, sizing the thumb by the share
 * of the content that is visible. The caps keep their height while the middle piece is repeated
 * between them. Middles are drawn before the bottom caps, which cover whatever the last repeat
 * overhangs.
 */
#include "windows/content/uitavinescrollbar.h"

#include "resource/bitmapres.h"
#include "ui/controls/uiimage.h"
#include "windows/content/tavineboxsupport.h"

#include <cstdint>

namespace {

struct STvPieces {
    CBitmapRes* top;
    CBitmapRes* mid;
    CBitmapRes* bottom;
};

STvPieces TvLoadPieces(std::string_view stem)
{
    const std::string base(stem);
    return { GetUIBitmap(TavineBitmapName(base + "_top.bmp")), GetUIBitmap(TavineBitmapName(base + "_mid.bmp")),
        GetUIBitmap(TavineBitmapName(base + "_btm.bmp")) };
}

// A missing bitmap counts as height 0, which also keeps TvDrawMiddle from dividing by zero.
int TvHeightOf(const CBitmapRes* bitmap)
{
    return bitmap ? bitmap->Height() : 0;
}

// The middle piece repeated down from y often enough to cover `length` (a whole last piece).
void TvDrawMiddle(UIWindow& bar, CBitmapRes* mid, int y, int length)
{
    const int step = TvHeightOf(mid);
    if (step <= 0) {
        return;
    }
    // Rounds up: a length of 25 with pieces of 10 gives 3 pieces, 5 pixels too long. A length of
    // zero or less draws nothing.
    for (int n = 0, count = (length + step - 1) / step; n < count; ++n) {
        bar.DrawBitmap(0, y + n * step, mid, true);
    }
}

const char* TvThumbStem(int hoverState)
{
    switch (hoverState) {
    case 0:
        return "scrollbar_thumb_out";
    case 3:
        return "scrollbar_thumb_over";
    case 6:
        return "scrollbar_thumb_press";
    default:
        return nullptr;
    }
}

// Part of the track in proportion to value / total (the thumb's length or offset).
int TvTrackShare(int track, int value, int total)
{
    return total != 0 ? int(std::int64_t(track) * value / total) : 0;
}

} // namespace

void UITavineScrollBar::OnDraw()
{
    ClearDC(kKeyColor);
    if (m_range != 0 && m_orientation == kVertical) {
        const STvPieces track = TvLoadPieces("scrollbar_bg");
        const int topHeight = TvHeightOf(track.top);
        const int bottomHeight = TvHeightOf(track.bottom);
        const int trackLength = m_height - bottomHeight - topHeight;
        DrawBitmap(0, 0, track.top, true);
        TvDrawMiddle(*this, track.mid, topHeight, trackLength);
        DrawBitmap(0, m_height - bottomHeight, track.bottom, true);
        // A state without a skin leaves the track without a thumb.
        if (const char* stem = TvThumbStem(m_hoverState)) {
            const STvPieces thumb = TvLoadPieces(stem);
            // With a track of 180, page 204, total 408 and position 102, the length is 90 and the
            // offset 45. If the track's top cap is 10 high and the thumb caps 4, the thumb starts
            // at 55, its middle at 59 and its bottom cap at 141.
            const int length = TvTrackShare(trackLength, m_page, m_total);
            const int offset = TvTrackShare(trackLength, m_position, m_total);
            const int thumbTop = TvHeightOf(thumb.top);
            const int thumbBottom = TvHeightOf(thumb.bottom);
            TvDrawMiddle(*this, thumb.mid, offset + topHeight + thumbTop, length - thumbBottom - thumbTop);
            DrawBitmap(0, offset + topHeight, thumb.top, true);
            DrawBitmap(0, offset + length + topHeight - thumbBottom, thumb.bottom, true);
        }
    }
    if (m_parent) {
        m_parent->Invalidate();
    }
}
