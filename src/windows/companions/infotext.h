#pragma once

#include "ui/uicolours.h"
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string_view>

// A line of the companion information windows: left-aligned, in the 12-pixel font.
inline void InfoText(UIWindow& window, int x, int y, std::string_view text, std::uint32_t color = kBlack)
{
    window.TextOut(x, y, text, 0, 0, 12, color);
}

// A value of the companion information windows: right-aligned at x, in the 14-pixel font.
inline void InfoNumber(UIWindow& window, int x, int y, std::string_view text)
{
    window.TextOutRightAligned(x, y, text, 0, 1, 14, kBlack);
}

// A value in the 14-pixel font that starts at x. A value too wide for the room left of the
// window's right edge (a mercenary's four-digit hit points beside their gauge) is drawn in the
// largest smaller size that holds it, down to 9 pixels, so that none of its digits is cut off.
inline void InfoValue(UIWindow& window, int x, int y, std::string_view text)
{
    constexpr int kFont = 1;
    constexpr int kSmallestSize = 9;
    int size = 14;
    while (size > kSmallestSize && window.GetTextWidth(text, 0, kFont, size) > window.GetWidth() - x) {
        --size;
    }
    window.TextOut(x, y, text, 0, kFont, size, kBlack);
}
