/*
 * Draws up to three bars from the owner's integers, read through the stored pointers at the moment
 * of drawing. OnDraw first checks the pairs its layout needs and works out their percentages, and
 * only then clears the surface, so a missing pointer leaves the earlier drawing in place. The
 * fills go over the tracks last.
 */
#include "ui/controls/uiplayergage.h"

#include "ui/controls/uipcgage.h"

#include <algorithm>

void UIPlayerGage::SetFirstValuePointers(const std::int32_t* current, const std::int32_t* maximum)
{
    m_first = { current, maximum };
}

void UIPlayerGage::SetSecondValuePointers(const std::int32_t* current, const std::int32_t* maximum)
{
    m_second = { current, maximum };
}

void UIPlayerGage::SetThirdValuePointers(const std::int32_t* current, const std::int32_t* maximum)
{
    m_third = { current, maximum };
}

float UIPlayerGage::PairPercent(const SValuePair& pair)
{
    // 64 bits keep the multiplication from overflowing: 30,000,000 x 100 does not fit in 32.
    const std::int64_t current = *pair.current;
    const std::int64_t maximum = *pair.maximum <= 0 ? 1 : *pair.maximum;
    // The integer division drops fractions, so 1 of 200 gives 0 and no fill. Dividing by the
    // larger value caps the result: 150 of 100 gives 100.
    return float(current * 100 / std::max(maximum, current));
}

std::uint32_t UIPlayerGage::LowOr(float percent, std::uint32_t low, std::uint32_t normal) const
{
    return percent < UIPcGage::kLowPercent ? low : normal;
}

void UIPlayerGage::OnDraw()
{
    const int w = m_width;
    const int h = m_height;
    float p1 = 0.0f;
    float p2 = 0.0f;
    float p3 = 0.0f;
    if (m_layout != kThirdBarOnly) {
        if (!m_first.IsSet() || !m_second.IsSet()) {
            return;
        }
        p1 = PairPercent(m_first);
        p2 = PairPercent(m_second);
    }
    const bool threeBars = m_layout == kThreeBars;
    if (threeBars || m_layout == kThirdBarOnly) {
        if (!m_third.IsSet()) {
            return;
        }
        p3 = PairPercent(m_third);
    }
    ClearDC(m_backColour);
    const int trackHeight = threeBars ? (h - 3) / 3 : (h - 3) / 2;
    const int secondY = threeBars ? h / 3 + 1 : h / 2 + 1;
    // The third bar starts four rows below the second at any height of at least 3. At height 13
    // the tracks are 3 high and start at rows 1, 5 and 9.
    const int thirdY = h / 3 + 5;
    DrawBox(1, 1, w - 2, trackHeight, m_trackColour);
    DrawBox(1, secondY, w - 2, trackHeight, m_trackColour);
    if (threeBars) {
        DrawBox(1, thirdY, w - 2, trackHeight, m_trackColour);
    }
    if (p1 != 0.0f) {
        DrawBox(1, 1, FillWidth(p1), trackHeight, LowOr(p1, m_lowFillColour, m_fillColour));
    }
    if (p2 != 0.0f) {
        DrawBox(1, secondY, FillWidth(p2), trackHeight, m_secondFillColour);
    }
    if (p3 == 0.0f) {
        return;
    }
    const std::uint32_t thirdColour = LowOr(p3, m_thirdLowFillColour, m_thirdFillColour);
    if (threeBars) {
        DrawBox(1, thirdY, FillWidth(p3), trackHeight, thirdColour);
    } else {
        // The third bar alone is filled over both tracks and the gap between them.
        DrawBox(1, 1, FillWidth(p3), h - 2, thirdColour);
    }
}
