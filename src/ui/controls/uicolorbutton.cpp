/*
 * Fills the surface with the frame colour, lays a face one pixel inside it and writes the caption
 * twice, black over a white copy one pixel down and right. The normal and over colours are read
 * once at construction and the frame colour at each draw.
 */
#include "ui/controls/uicolorbutton.h"

#include "ui/uimetrics.h"
#include "ui/window/skinmgr.h"

namespace {

// Red goes into the low byte and alpha is full: (1, 2, 3) gives 0xFF030201. Each part has to be 0
// to 255, or it spills into the next one.
std::uint32_t ColorRef(int red, int green, int blue)
{
    return 0xFF000000u | std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16;
}

} // namespace

UIColorButton::UIColorButton()
{
    GetColorChipRGB(6, 2, m_overRed, m_overGreen, m_overBlue);
    GetColorChipRGB(18, 2, m_normalRed, m_normalGreen, m_normalBlue);
}

void UIColorButton::OnDraw()
{
    int red = 0;
    int green = 0;
    int blue = 0;
    GetColorChipRGB(22, 2, red, green, blue);
    ClearDC(ColorRef(red, green, blue));
    if (m_state < 0 || m_state > 2) {
        return;
    }
    const std::uint32_t face = m_state == 0 ? ColorRef(m_normalRed, m_normalGreen, m_normalBlue)
                                            : ColorRef(m_overRed, m_overGreen, m_overBlue);
    DrawBox(1, 1, m_width - 2, m_height - 2, face);
    const int x = (m_width - GetTextWidth(m_caption, 0, 0, kCaptionSize)) / 2;
    const int y = (m_height - kCaptionSize) / 2;
    // Pressed, both caption passes move one pixel down and right together, so the shadow keeps its
    // distance.
    const int at = m_state == 2 ? 1 : 0;
    TextOut(x + at + 1, y + at + 1, m_caption, 0, 0, kCaptionSize, 0xFFFFFF);
    TextOut(x + at, y + at, m_caption, 0, 0, kCaptionSize, 0x000000);
}
