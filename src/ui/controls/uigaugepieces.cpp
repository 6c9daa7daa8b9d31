/*
 * Draws a bar graph from skin bitmaps and shows a percentage in a tooltip; the callers work out
 * the count and the tenths.
 */
#include "ui/controls/uigaugepieces.h"

#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
constexpr int kCapWidth = 4;
} // namespace

void DrawGaugePieces(UIWindow& window, std::string_view colourWord, int count)
{
    // Pieces past the right edge are clipped anyway; a huge count must not become a long loop.
    count = std::min(count, window.GetWidth());
    const std::string stem = "gze" + std::string(colourWord);
    window.DrawBitmap(0, 0, GetBasicInterfaceBitmap(stem + "_left.bmp"), true);
    CBitmapRes* middle = GetBasicInterfaceBitmap(stem + "_mid.bmp");
    // Each piece lies one pixel on from the last: a count of 10 fills x 4 to 13, and the right cap
    // goes to x 14.
    for (int i = 0; i < count; ++i) {
        window.DrawBitmap(kCapWidth + i, 0, middle, true);
    }
    window.DrawBitmap(count + kCapWidth, 0, GetBasicInterfaceBitmap(stem + "_right.bmp"), true);
}

void ShowPercentBalloon(const UIWindow& window, double tenths)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.1f %%", tenths * 0.1);
    ShowToolTipAt(window, text, 0, -16);
}
