/*
 * Joins split 64-bit values and shows their ratio as a bar, or as a percentage on hover. Neither
 * appears while the current value exceeds the maximum.
 */
#include "ui/controls/uiint64bargraph.h"

#include "resource/floattoint.h"
#include "ui/controls/uigaugepieces.h"
#include "ui/controls/uivaluebar.h"

#include <cmath>

namespace {

std::int64_t Join(std::uint32_t low, std::int32_t high)
{
    // The shift is done on unsigned values, so a negative high half is no problem for it; high 1
    // and low 2 give 4294967298.
    return std::int64_t(std::uint64_t(std::uint32_t(high)) << 32 | low);
}

} // namespace

void UIINT64BarGraph::SetValues(
    std::uint32_t currentLow, std::int32_t currentHigh, std::uint32_t maximumLow, std::int32_t maximumHigh)
{
    m_current = Join(currentLow, currentHigh);
    m_maximum = Join(maximumLow, maximumHigh);
}

void UIINT64BarGraph::OnDraw()
{
    if (m_maximum < m_current) {
        return;
    }
    const double ratio = m_maximum != 0 ? double(m_current) / double(m_maximum) : 0.0;
    const bool drawBar = m_maximum != 0 && ratio != 0.0;
    const int width = TruncToInt32(double(m_width - 2) * ratio).value_or(0);
    DrawValueBar(*this, drawBar, !m_noLowWarning && ratio * 100.0 < 25.0, width);
}

void UIINT64BarGraph::OnMouseHover(int, int)
{
    if (m_maximum < m_current || m_maximum == 0) {
        return;
    }
    // Truncated, not rounded: 2 of 3 gives 666, shown as 66.6 %.
    ShowPercentBalloon(*this, std::trunc(double(m_current) / double(m_maximum) * 1000.0));
}
