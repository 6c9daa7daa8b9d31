/*
 * Paints the background, the selected row's highlight and then the texts, in that order so the
 * texts stay on top.
 */
#include "ui/lists/uimemberlistbox.h"

#include "ui/controls/uicontrolsupport.h"

void UIMemberListBox::OnDraw()
{
    FillBackground(m_red, m_green, m_blue);
    const int end = LastDrawnRow();
    for (int row = std::max(m_firstRow, 0); row < end; ++row) {
        const int y = (row - m_firstRow) * m_rowHeight;
        if (row == m_selected) {
            DrawBox(0, y + 1, m_width, m_rowHeight, kSelectedRowColor);
        }
    }
    DrawRowTexts(false, kTextFontSize, false);
}

void UIMemberListBox::OnLBtnDown(int x, int y)
{
    UIListBoxBase::OnLBtnDown(x, y);
}

void UIMemberListBox::OnRBtnDown(int x, int y)
{
    // Takes the left-press path so that a right click has already selected its row when the
    // release message goes out.
    UIListBoxBase::OnLBtnDown(x, y);
}

void UIMemberListBox::OnRBtnUp(int, int)
{
    if (m_parent) {
        m_parent->SendMsg(nullptr, kRightReleaseMsg, 0, 0, 0, 0);
    }
}

void UIMemberListBox::OnMouseHover(int, int y)
{
    // The max keeps a zero row height from dividing by zero.
    const int row = m_firstRow + y / std::max(m_rowHeight, 1);
    if (row < std::max(m_firstRow, 0) || row >= LastDrawnRow()) {
        return;
    }
    const std::string& text = m_items[std::size_t(row)];
    // While the list scrolls, the text has 15 pixels less room, so the tip appears sooner.
    if (GetTextWidth(text, 0, kTextFontIndex, kTextFontSize) > m_width - 15 * m_scrollable) {
        ShowToolTipAt(*this, text, -4, (row - m_firstRow) * m_rowHeight);
    }
}
