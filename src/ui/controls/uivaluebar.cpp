/*
 * Paints a value bar in layers over the whole window: the frame colour everywhere, the track one
 * pixel inside it, and the bar on top.
 */
#include "ui/controls/uivaluebar.h"

#include "ui/window/skinmgr.h"
#include "ui/window/uiwindow.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kPureRed = 0x000000FF;

} // namespace

void DrawValueBar(UIWindow& window, bool drawBar, bool low, int barWidth)
{
    const int w = window.GetWidth();
    const int h = window.GetHeight();
    window.ClearDC(GetColorChipColor(26, 2));
    window.DrawBox(1, 1, w - 2, h - 2, GetColorChipColor(30, 2));
    if (drawBar) {
        // The width is not limited here; the caller keeps it within 0 to w - 2 so that the bar
        // stays inside the frame.
        window.DrawBox(1, 1, barWidth, h - 2, low ? kPureRed : GetColorChipColor(2, 6));
    }
}
