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

// A value in the 14-pixel font that starts at x.
inline void InfoValue(UIWindow& window, int x, int y, std::string_view text)
{
    window.TextOut(x, y, text, 0, 1, 14, kBlack);
}
