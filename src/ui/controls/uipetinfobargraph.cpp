/*
 * Builds a bar from fixed end pieces and a middle piece repeated at one-pixel steps. The
 * background spans the whole width and is drawn first; the blue bar goes over it, and only its
 * middle grows with the percentage. Even 1 percent therefore shows both blue end pieces, while 0
 * shows none.
 */
#include "ui/controls/uipetinfobargraph.h"

#include "resource/bitmapres.h"
#include "resource/floattoint.h"
#include "ui/controls/uiimage.h"
#include "ui/window/bitmapsize.h"

#include <algorithm>

void UIPetInfoBarGraph::SetPercent(std::uint32_t percent)
{
    m_percent = percent;
    Invalidate();
}

void UIPetInfoBarGraph::OnDraw()
{
    CBitmapRes* backLeft = GetBasicInterfaceBitmap("gze_bg_left.bmp");
    CBitmapRes* backMiddle = GetBasicInterfaceBitmap("gze_bg_mid.bmp");
    CBitmapRes* backRight = GetBasicInterfaceBitmap("gze_bg_right.bmp");
    const int left = WidthOf(backLeft);
    const int right = WidthOf(backRight);
    DrawBitmap(0, 0, backLeft, false);
    for (int i = 0; i < m_width - left - right; ++i) {
        DrawBitmap(left + i, 0, backMiddle, false);
    }
    DrawBitmap(m_width - right, 0, backRight, false);
    if (m_percent == 0) {
        return;
    }
    CBitmapRes* barLeft = GetBasicInterfaceBitmap("gzeblue_left.bmp");
    CBitmapRes* barMiddle = GetBasicInterfaceBitmap("gzeblue_mid.bmp");
    CBitmapRes* barRight = GetBasicInterfaceBitmap("gzeblue_right.bmp");
    const int barLeftWidth = WidthOf(barLeft);
    // With a width of 100, end pieces of 5 and a middle one pixel wide, 50 percent gives 45
    // columns and puts the right piece at 50.
    const float share = float(m_percent) / 100.0f;
    // Pieces past the right edge are clipped anyway; a huge percentage must not become a long loop.
    const int count
        = std::min(TruncToInt32(float(m_width - barLeftWidth - WidthOf(barRight)) * share).value_or(0), m_width);
    DrawBitmap(0, 0, barLeft, true);
    for (int i = 0; i < count; ++i) {
        DrawBitmap(barLeftWidth + i, 0, barMiddle, true);
    }
    DrawBitmap(barLeftWidth + count * WidthOf(barMiddle), 0, barRight, true);
}
