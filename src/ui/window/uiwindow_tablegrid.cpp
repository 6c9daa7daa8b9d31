/*
 * Fills the window with a grid of equally sized TableBox children, placed row by row.
 */
#include "ui/lists/tablebox.h"
#include "ui/window/uiwindow.h"

void UIWindow::MakeTableBoxGrid(int columns, int rows)
{
    if (columns < 1 || rows < 1) {
        return;
    }
    // Integer division drops the remainder: a width of 100 over 3 columns gives 33, so one pixel
    // stays uncovered at the right.
    const int cellWidth = m_width / columns;
    const int cellHeight = m_height / rows;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto* cell = new TableBox;
            cell->Create(cellWidth, cellHeight);
            cell->Move(column * cellWidth, row * cellHeight);
            AddChild(cell);
        }
    }
    Invalidate();
}
