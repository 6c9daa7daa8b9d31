#pragma once

#include "ui/controls/uibargraph.h"

// A bar graph in solid colours: horizontal with a frame and the percentage written over it,
// or vertical, growing from the bottom. The owner sets the colours' components directly.
class UIBarGraph2 : public UIBarGraph {
public:
    void OnDraw() override;

    void SetVertical(int vertical) { m_vertical = vertical; }
    void SetTrackColour(int red, int green, int blue);
    void SetBarColour(int red, int green, int blue);

private:
    static std::uint32_t Colour(int red, int green, int blue);

    int m_vertical = 0;
    int m_trackRed = 142, m_trackGreen = 142, m_trackBlue = 142;
    int m_barRed = 42, m_barGreen = 75, m_barBlue = 143;
};
