/*
 * Paints the track, the arrows and then the thumb from small images, so later pieces cover the
 * ends of earlier ones. Hidden or horizontal bars are just cleared. Either way a drawing ends by
 * invalidating the parent.
 */
#include "ui/lists/uiscrollbar_navi.h"

#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "ui/controls/uiimage.h"

#include <algorithm>

namespace {

constexpr int kNaviBarPiece = 7;

} // namespace

UIScrollBar_Navi::UIScrollBar_Navi()
{
    m_arrowSize = kNaviBarPiece;
    m_thickness = kNaviBarPiece;
}

void UIScrollBar_Navi::OnDraw()
{
    ClearDC(kKeyColor);
    if (IsShown() && m_orientation == kVertical) {
        CBitmapRes* track
            = GetUIBitmap(ResolveUIImagePath("유저인터페이스\\navigation_interface3\\Navi_scroll_mid.bmp"));
        // Rounds up so no gap stays above the lower arrow: a height of 100 leaves 86 rows, which
        // take 13 pieces, and the arrow drawn afterwards covers the overlap.
        const int pieces = (m_height - 2 * kNaviBarPiece + kNaviBarPiece - 1) / kNaviBarPiece;
        for (int i = 1; i <= pieces; ++i) {
            DrawBitmap(0, kNaviBarPiece * i, track, true);
        }
        DrawBitmap(0, 0, GetUIBitmap(ResolveUIImagePath("유저인터페이스\\navigation_interface3\\Navi_scroll_up.bmp")),
            true);
        DrawBitmap(0, m_height - kNaviBarPiece,
            GetUIBitmap(ResolveUIImagePath("유저인터페이스\\navigation_interface3\\Navi_scroll_down.bmp")), true);

        const int top = GetThumbPos() + kNaviBarPiece;
        const int length = GetThumbLength();
        CBitmapRes* up = GetUIBitmap("유저인터페이스\\navigation_interface3\\Navi_bar_up.bmp");
        const int upHeight = up ? int(up->Height()) : 0;
        DrawBitmap(0, top, up, true);
        CBitmapRes* body = GetUIBitmap("유저인터페이스\\navigation_interface3\\Navi_bar_down.bmp");
        // At least 1, or the loop below would never advance.
        const int bodyHeight = body ? std::max(int(body->Height()), 1) : 1;
        for (int y = top + upHeight; y < top + upHeight + length; y += bodyHeight) {
            DrawBitmap(0, y, body, true);
        }
        // The thumb length counts the repeated body alone; both end pieces come on top of it.
        DrawBitmap(0, top + upHeight + length, GetUIBitmap("유저인터페이스\\navigation_interface3\\Navi_bar_mid.bmp"), true);
    }
    SetMinimumThumb(false);
    if (m_parent) {
        m_parent->Invalidate();
    }
}
