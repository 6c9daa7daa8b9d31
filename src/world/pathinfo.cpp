/*
 * Turns a timed list of walking cells into a position, a facing and a next cell for a given clock
 * time. Both queries look up the segment whose two cell times enclose that time. GetPositionAt
 * remembers the segment it found and starts the following search there, which keeps frame-by-frame
 * calls short but ties them to times that do not go backwards.
 */
#include "world/pathinfo.h"

std::int32_t CPathInfo::FindSegment(std::uint32_t t, std::size_t first) const
{
    // The end test adds to i rather than subtracting from the size, which is unsigned and would
    // wrap on an empty list.
    for (std::size_t i = first; i + 1 < m_cells.size(); ++i) {
        // The range is half open: with cell times 100, 200 and 300, a time of 200 gives segment 1,
        // not 0. Two cells with equal times form a segment that can never match.
        if (m_cells[i].time <= t && t < m_cells[i + 1].time) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::int32_t CPathInfo::GetPositionAt(std::uint32_t t, float& x, float& y, std::int32_t& direction)
{
    if (m_cells.empty()) {
        return 0;
    }
    const SPathCell& first = m_cells.front();
    if (t < first.time) {
        x = static_cast<float>(first.x);
        y = static_cast<float>(first.y);
        direction = m_cells[m_cells.size() > 1 ? 1 : 0].direction;
        return 0;
    }
    const std::size_t from = m_currentIndex > 0 ? static_cast<std::size_t>(m_currentIndex) : 0;
    const std::int32_t i = FindSegment(t, from);
    if (i < 0) {
        const SPathCell& last = m_cells.back();
        x = static_cast<float>(last.x);
        y = static_cast<float>(last.y);
        direction = last.direction;
        return -1;
    }
    // The segment's span is positive: its end time is above t, which is at least its start.
    const SPathCell& a = m_cells[static_cast<std::size_t>(i)];
    const SPathCell& b = m_cells[static_cast<std::size_t>(i) + 1];
    // Segment 0 begins at the exact start position, which may lie off the cell's centre, so a
    // mover does not jump when it sets out.
    const float fromX = i == 0 ? m_startX : static_cast<float>(a.x);
    const float fromY = i == 0 ? m_startY : static_cast<float>(a.y);
    const std::uint32_t span = b.time - a.time;
    const float part = static_cast<float>(t - a.time) / static_cast<float>(span);
    x = fromX + part * (static_cast<float>(b.x) - fromX);
    y = fromY + part * (static_cast<float>(b.y) - fromY);
    // With cell times 1000 and 1400 the span is 400, so the facing changes at 1200.
    direction = t < a.time + span / 2 ? a.direction : b.direction;
    m_currentIndex = i;
    return i;
}

std::int32_t CPathInfo::GetNextCell(std::uint32_t t, std::uint32_t& time, float& x, float& y) const
{
    if (m_cells.empty() || m_cells.front().time == 0) {
        return -1;
    }
    auto give = [&](const SPathCell& cell) {
        time = cell.time;
        x = static_cast<float>(cell.x);
        y = static_cast<float>(cell.y);
    };
    if (t < m_cells.front().time) {
        give(m_cells[m_cells.size() > 1 ? 1 : 0]);
        return 0;
    }
    // Searching from 0 leaves m_currentIndex out of it, so this query takes times in any order and
    // does not disturb GetPositionAt.
    const std::int32_t i = FindSegment(t, 0);
    if (i < 0) {
        give(m_cells.back());
        return -1;
    }
    give(m_cells[static_cast<std::size_t>(i) + 1]);
    return i;
}

std::uint32_t CPathInfo::GetArrivalTime() const
{
    return m_cells.empty() ? 0 : m_cells.back().time;
}

std::int32_t CPathInfo::GetLastDirection() const
{
    return m_cells.empty() ? -1 : m_cells.back().direction;
}
