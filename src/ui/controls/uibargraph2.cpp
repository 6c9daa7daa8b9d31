/*
 * Paints the inherited percentage as plain boxes, with colours packed from their components at
 * each draw. The vertical form returns early, so the frame and the written percentage belong to
 * the horizontal form alone.
 */
#include "ui/controls/uibargraph2.h"

#include "resource/floattoint.h"

#include <cstdio>

void UIBarGraph2::SetTrackColour(int red, int green, int blue)
{
    m_trackRed = red;
    m_trackGreen = green;
    m_trackBlue = blue;
}

void UIBarGraph2::SetBarColour(int red, int green, int blue)
{
    m_barRed = red;
    m_barGreen = green;
    m_barBlue = blue;
}

std::uint32_t UIBarGraph2::Colour(int red, int green, int blue)
{
    // Red goes into the lowest byte: the default bar 42, 75, 143 packs to 0x8F4B2A. The mask keeps
    // a component from spilling into its neighbour.
    return std::uint32_t(red & 0xFF) | std::uint32_t(green & 0xFF) << 8 | std::uint32_t(blue & 0xFF) << 16;
}

void UIBarGraph2::OnDraw()
{
    const int w = m_width;
    const int h = m_height;
    const std::uint32_t track = Colour(m_trackRed, m_trackGreen, m_trackBlue);
    const std::uint32_t bar = Colour(m_barRed, m_barGreen, m_barBlue);
    if (m_vertical) {
        ClearDC(track);
        if (m_percent == 0.0f) {
            return;
        }
        const int filled = TruncToInt32(float(h) * m_percent / 100.0f).value_or(0);
        // y grows downwards, so the box starts at the unfilled height: 30 % of 50 fills 15 from y
        // = 35.
        DrawBox(0, h - filled, w, filled, bar);
        return;
    }
    DrawBox(0, 0, w, h, 0x00FFFF00);
    // Inset by one on each side, which leaves the first box visible as the frame.
    DrawBox(1, 1, w - 2, h - 2, track);
    if (m_percent != 0.0f) {
        DrawBox(1, 1, TruncToInt32(float(w - 2) * m_percent / 100.0f).value_or(0), h - 2, bar);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%3ld%%", long(TruncToInt32(m_percent).value_or(0)));
    TextOut((w >> 1) - 20, (h >> 1) - 7, text, 0, 1, 16, 0x0000FFFF);
}
