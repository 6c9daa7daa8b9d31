/*
 * Builds a combo box from pictures its owner names and paints the background picture over a plain
 * fill.
 */
#include "ui/lists/uicombobox_bmpwnd.h"

#include "ui/controls/uiimage.h"

void UIComboBox_BmpWnd::Setup(int width, int height, std::string_view buttonBase, std::string_view backgroundPath)
{
    UIWindow::Resize(width, height);
    m_backgroundPath = backgroundPath;
    // Copied because a string view cannot be joined to a suffix with +.
    const std::string base(buttonBase);
    BuildChildren(width, base + "_out.bmp", base + "_over.bmp", base + "_press.bmp");
}

void UIComboBox_BmpWnd::OnDraw()
{
    ClearDC(BackgroundColor());
    DrawBitmap(0, 0, GetUIBitmap(m_backgroundPath), false);
}
