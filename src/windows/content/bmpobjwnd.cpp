/*
 * Draws one named bitmap at the window's top left corner; setting a name resizes the window to
 * fit, or keeps its size if no bitmap is found.
 */
#include "windows/content/bmpobjwnd.h"

#include "resource/bitmapres.h"
#include "ui/controls/uiimage.h"

void CBmpObjWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(m_bitmapName), false);
}

void CBmpObjWnd::SetBitmapName(const std::string& path)
{
    m_bitmapName = path;
    if (const CBitmapRes* bitmap = GetUIBitmap(m_bitmapName)) {
        Resize(bitmap->Width(), bitmap->Height());
    }
    Invalidate();
}
