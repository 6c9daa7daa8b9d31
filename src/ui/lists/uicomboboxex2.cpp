/*
 * Gives the drop-down list slim scroll bars and paints its rows in flat colours. OnCreate sets up
 * the bars and the row height, Resize moves the vertical bar to the new right edge, and OnDraw
 * paints just the rows from the first visible one to ShownRowsEnd.
 */
#include "ui/lists/uicomboboxex2.h"

#include "ui/lists/uiscrollbar_navi.h"
#include "ui/uimetrics.h"

#include <algorithm>

namespace {
constexpr int kSlimBar = 7;
} // namespace

void UIComboBoxEx2::OnCreate(int width, int height)
{
    m_verticalBar = new UIScrollBar_Navi;
    m_verticalBar->Setup(width - kSlimBar, 0, UIScrollBar::kVertical, height);
    AddChild(m_verticalBar);
    m_horizontalBar = new UIScrollBar;
    // Stops short of the right edge, leaving that column to the vertical bar.
    m_horizontalBar->Setup(0, height - kSlimBar, UIScrollBar::kHorizontal, width - kSlimBar);
    AddChild(m_horizontalBar);
    m_rowHeight = kRowHeight;
}

void UIComboBoxEx2::Resize(int width, int height)
{
    UIWindow::Resize(width, height);
    UpdateScrollBar();
    // The window may be resized before OnCreate has made the bars.
    if (!m_verticalBar) {
        return;
    }
    m_verticalBar->Move(width - kSlimBar, 0);
    if (m_scrollable) {
        m_verticalBar->Invalidate();
    } else {
        m_verticalBar->Resize(kSlimBar, height);
        m_verticalBar->Move(width - 6, 0);
    }
}

void UIComboBoxEx2::OnDraw()
{
    const int w = m_width;
    ClearDC(0xC59582);
    // Drawn one pixel in, so the fill before it stays visible as a frame.
    DrawBox(1, 1, w - 2, m_height - 2, 0xFCF4F0);
    const int end = ShownRowsEnd();
    for (int row = std::max(m_firstRow, 0); row < end; ++row) {
        const int y = RowY(row);
        if (row == m_selected) {
            // Painted before the text, which would otherwise be covered.
            DrawBox(3, y + 1, w - 6, m_rowHeight - 2, 0xF8D5C4);
        }
        const std::string_view text = RowText(row);
        int x = kTextX - m_horizontalOffset;
        if (m_alignment == kAlignCentre) {
            // A centred row ignores the horizontal offset: width 100 and text 40 give 50 - 20 =
            // 30.
            x = int(double(w) * 0.5 - double(GetTextWidth(text, 0, kTextFontIndex, kTextFontSize)) * 0.5);
        }
        TextOut(x, y + 2, text, 0, kTextFontIndex, kTextFontSize, RowColour(row));
    }
    if (m_parent) {
        m_parent->Invalidate();
    }
}
