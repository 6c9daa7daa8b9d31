/*
 * Keeps a picture by name and looks it up again on each draw, so no bitmap pointer is held.
 * SetBitmap also overwrites the control's size, so it should precede a Create that uses that size.
 */
#include "ui/controls/uistaticbitmap.h"

#include "resource/bitmapres.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"

void UIStaticBitmap::SetBitmap(std::string_view name)
{
    m_bitmapName = name;
    TakeBitmapSize(name, m_width, m_height);
}

void UIStaticBitmap::SetToolTip(const char* text)
{
    if (text) {
        m_toolTip = text;
    }
}

void UIStaticBitmap::OnDraw()
{
    if (m_bitmapName.empty()) {
        return;
    }
    // A state other than 0 or 1 leaves the surface as it was.
    if (m_state == 0) {
        DrawBitmap(0, 0, GetUIBitmap(m_bitmapName), true);
    } else if (m_state == 1) {
        ClearDC(0xFFFF00FF);
    }
}

void UIStaticBitmap::OnMouseHover(int x, int y)
{
    if (m_passHover && m_parent) {
        m_parent->OnMouseHover(x, y);
    }
    ShowToolTipAt(*this, m_toolTip, 0, -20);
}
