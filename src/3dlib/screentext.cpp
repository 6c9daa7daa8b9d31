/*
 * Measures text through a temporary device context over an empty bitmap, so no drawing surface is
 * touched.
 */
#include "3dlib/screentext.h"
#include "3dlib/dcsurface.h"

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
