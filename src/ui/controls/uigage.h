#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>

// The base of the flat gauges over actors and in the mini party window: a box of solid
// colours that shows values against their maximum as bars. Gauges ignore the mouse. Owned by
// the window manager or by their parent window; main thread only.
class UIGage : public UIWindow {
public:
    bool IsHitTestable() const override { return false; }

    // Stores the colour of the empty track; the gauge is not redrawn for it.
    void SetTrackColour(std::uint32_t colour) { m_trackColour = colour; }

    std::uint32_t GetTrackColour() const { return m_trackColour; }

protected:
    // current x 100 / maximum, truncated, for a maximum that is not 0. Computed in 64 bits: a
    // monster's hit points times 100 pass the 32-bit range.
    static float Percent(std::int32_t current, std::int32_t maximum);
    // The pixels a bar of that percentage fills: w x p / 100 - 2, truncated (0 when it does not
    // fit an int).
    int FillWidth(float percent) const;

    std::uint32_t m_backColour = 0x009B1914;
    std::uint32_t m_trackColour = 0x00444444;
    std::uint32_t m_fillColour = 0x0025EA16;
    std::uint32_t m_secondFillColour = 0x00DB651D;
    std::uint32_t m_lowFillColour = 0x001616EA;
    std::uint32_t m_thirdFillColour = 0x00E1E4FF;
    std::uint32_t m_thirdLowFillColour = 0x001616EA;
};
