/*
 * Draws the rows over one ready-made picture picked by selected row and style, and reports a
 * release straight to the parent, bypassing the target window lookup of the drop-down base.
 */
#include "ui/lists/uiitemstorecombobox.h"

#include "ui/controls/uiimage.h"

#include <algorithm>
#include <string>

void UIItemStoreComboBox::OnCreate(int width, int height)
{
    UIComboBoxEx::OnCreate(width, height);
    m_rowHeight = 15;
}

void UIItemStoreComboBox::OnDraw()
{
    const int end = ShownRowsEnd();
    for (int row = std::max(m_firstRow, 0); row < end; ++row) {
        if (row == m_selected) {
            // Row 2 in the blue style loads combobox_blue2.bmp, so every row that can be selected
            // needs a picture in both styles.
            const std::string name
                = std::string(m_imageStyle == kPink ? "combobox_pink" : "combobox_blue") + std::to_string(row) + ".bmp";
            DrawBitmap(0, 0, GetBasicInterfaceBitmap(name), false);
        }
        TextOut(
            kTextX - m_horizontalOffset, RowY(row) + 2, RowText(row), 0, kTextFontIndex, kTextFontSize, RowColour(row));
    }
    Invalidate();
}

void UIItemStoreComboBox::OnLBtnUp(int x, int y)
{
    m_selected = ItemFromPoint(x, y);
    if (m_parent) {
        ReportChoice(*m_parent, m_selected);
    }
}
