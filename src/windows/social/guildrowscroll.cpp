/*
 * Works out the first row of a scrolled list: the two target methods only propose a row, possibly
 * out of range, and Fit clamps the stored one.
 */
#include "windows/social/guildrowscroll.h"

#include "ui/lists/uiscrollbar.h"

#include <algorithm>

void CGuildRowScroll::Fit(int total, int visible)
{
    // With 25 rows and 10 visible the range is 15, so a first row of 20 becomes 15.
    const int range = std::max(0, total - visible);
    m_active = range > 0;
    m_firstRow = std::clamp(m_firstRow, 0, range);
    if (m_bar) {
        m_bar->SetRange(range, visible, total);
        m_bar->SetPos(m_firstRow);
    }
}

std::optional<int> CGuildRowScroll::MessageTarget(int message, std::intptr_t value) const
{
    switch (message) {
    case kScrollMsg:
        return m_firstRow + int(value);
    case kPageUpMsg:
        return m_firstRow - (m_rowsPerPage - 1);
    case kPageDownMsg:
        return m_firstRow + (m_rowsPerPage - 1);
    default:
        return std::nullopt;
    }
}

std::optional<int> CGuildRowScroll::WheelTarget(int delta) const
{
    if (!m_active) {
        return std::nullopt;
    }
    // A three-row page moves by two rows.
    const int step = std::min(3, m_rowsPerPage - 1);
    return m_firstRow + (delta < 0 ? step : -step);
}
