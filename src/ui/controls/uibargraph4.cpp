/*
 * Reads both values afresh for each draw and hover, and does nothing when they are unset or out of
 * order.
 */
#include "ui/controls/uibargraph4.h"

#include "resource/floattoint.h"
#include "ui/controls/uigaugepieces.h"
#include "ui/controls/uivaluebar.h"

#include <cmath>

void UIBarGraph4::OnDraw()
{
    std::int32_t current = 0, maximum = 0;
    if (!ReadValues(current, maximum) || maximum < current) {
        return;
    }
    // A zero maximum gives ratio 0 instead of a division by zero, and the bar is then left out.
    const float ratio = maximum != 0 ? float(current) / float(maximum) : 0.0f;
    const bool drawBar = maximum != 0 && ratio != 0.0f;
    const int width = TruncToInt32(float(m_width - 2) * ratio).value_or(0);
    DrawValueBar(*this, drawBar, !m_noLowWarning && ratio * 100.0f < 25.0f, width);
}

void UIBarGraph4::OnMouseHover(int, int)
{
    std::int32_t current = 0, maximum = 0;
    if (!ReadValues(current, maximum) || maximum < current || maximum == 0) {
        return;
    }
    // The balloon gets tenths of a percent, cut off rather than rounded: 1 of 3 passes 333.
    ShowPercentBalloon(*this, std::trunc(float(current) / float(maximum) * 1000.0f));
}
