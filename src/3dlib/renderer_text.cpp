#include "3dlib/dcsurface.h"
#include "3dlib/renderer.h"
#include "3dlib/textdc.h"

// The text goes through the windows' own text drawing onto the locked back buffer, so the one
// font path serves both; unlocking puts the pixels back into the frame.
void CRenderer::TextOutScreen(int x, int y, std::string_view text, std::uint32_t colorRef)
{
    if (text.empty() || !LockBackBuffer()) {
        return;
    }
    {
        CDCSurface screen(
            plat::Bitmap32 { m_backBufferPixels, BackBufferWidth(), BackBufferHeight(), m_backBufferPitch / 4 });
        CTextDC dc(screen);
        dc.SelectFont(0, 12, false, false);
        dc.SetTextColor(colorRef);
        dc.TextOut(x, y, text);
    }
    UnlockBackBuffer();
}
