#include "3dlib/screentext.h"
#include "3dlib/dcsurface.h"
#include "3dlib/renderer.h"

STextSize MeasureScreenText(std::string_view text, int fontIndex, int size, bool bold)
{
    if (text.empty()) {
        return {};
    }
    CDCSurface measuring(plat::Bitmap32 {});
    CTextDC dc(measuring);
    dc.SelectFont(fontIndex, size, bold, false);
    return dc.GetTextExtent(text);
}

void DrawScreenText(CRenderer& renderer, int x, int y, std::string_view text, std::uint32_t colorRef)
{
    if (text.empty() || !renderer.LockBackBuffer()) {
        return;
    }
    {
        CDCSurface screen(plat::Bitmap32 { renderer.BackBufferPixels(), renderer.BackBufferWidth(),
            renderer.BackBufferHeight(), renderer.BackBufferPitch() / 4 });
        CTextDC dc(screen);
        dc.SelectFont(0, 12, false, false);
        dc.SetTextColor(colorRef);
        dc.TextOut(x, y, text);
    }
    renderer.UnlockBackBuffer();
}
