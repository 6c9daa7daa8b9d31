/*
 * Draws a vertical scroll bar from bitmaps, building the thumb by repeating its upper piece every
 * 4 pixels and closing it with a lower one.
 */
#include "windows/content/uirenewquestscrollbar.h"

#include "ui/controls/uiimage.h"

namespace {

constexpr int kQsbArrowSize = 3;
constexpr int kQsbThickness = 7;
constexpr int kQsbPieceStep = 4;

} // namespace

UIRenewQuestScrollBar::UIRenewQuestScrollBar()
{
    m_arrowSize = kQsbArrowSize;
    m_thickness = kQsbThickness;
}

void UIRenewQuestScrollBar::OnDraw()
{
    if (!ClearToKey()) {
        return;
    }
    DrawBitmap(1, 0, GetUIBitmap("유저인터페이스\\renew_questui\\bt_scrollbar_arrow_upper.bmp"), true);
    DrawBitmap(1, m_height - kQsbPieceStep, GetUIBitmap("유저인터페이스\\renew_questui\\bt_scrollbar_arrow_down.bmp"), true);
    const int top = GetThumbPos() + kQsbArrowSize;
    const int length = GetThumbLength();
    CBitmapRes* middle = GetUIBitmap("유저인터페이스\\renew_questui\\bt_scrollBar_up.bmp");
    DrawBitmap(0, top, middle, true);
    // With top 3 and length 20 the repeats land at 7, 11 and 15 and the closing piece at 19. It is
    // drawn last, so it covers a repeat that reaches into its place.
    for (int y = top + kQsbPieceStep; y < top + length - kQsbPieceStep; y += kQsbPieceStep) {
        DrawBitmap(0, y, middle, true);
    }
    DrawBitmap(0, top + length - kQsbPieceStep, GetUIBitmap("유저인터페이스\\renew_questui\\bt_scrollBar_down.bmp"), true);
}
