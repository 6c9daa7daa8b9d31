#pragma once

#include <cstdint>
#include <vector>

// One cell of a walking path: the cell, the direction of the step that led into it (0 to 7,
// see CPathFinder) and the time on the mover's clock, in ms, at which the mover reaches the
// cell's centre.
struct SPathCell {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t direction = 0;
    std::uint32_t time = 0;
};

// A walking path written by CPathFinder: its cells from the start cell on, and the exact start
// position in cell units. Movers ask it where they are and which way they face at a time, and
// which cell they reach next. Times compare unsigned. The search never writes a path of fewer
// than two cells; callers test IsEmpty before asking.
class CPathInfo {
public:
    // The position and facing at time t. Before the first cell's time (or on an empty path,
    // which gives nothing) the first cell with the first step's direction, result 0; at or
    // after the last cell's time the last cell, result -1; else the position interpolated along
    // segment i, facing segment i's start direction during the first half and its end
    // direction afterwards, result i. The search runs from the last segment found on, so
    // times must not go backwards until ResetIndex.
    std::int32_t GetPositionAt(std::uint32_t t, float& x, float& y, std::int32_t& direction);
    // The next cell to reach after time t, with its time. No cells, or a first cell at time 0:
    // -1 and nothing given. Before the first cell's time: the second cell, result 0. At or
    // after the last cell's time: the last cell, result -1. Else cell i + 1 where t lies in
    // segment i, result i.
    std::int32_t GetNextCell(std::uint32_t t, std::uint32_t& time, float& x, float& y) const;
    // The time of the last cell; 0 for an empty path.
    std::uint32_t GetArrivalTime() const;
    // The direction of the last cell, or -1 for an empty path.
    std::int32_t GetLastDirection() const;
    bool IsEmpty() const { return m_cells.empty(); }
    void ResetIndex() { m_currentIndex = 0; }
    void Clear() { m_cells.clear(); }

    const std::vector<SPathCell>& Cells() const { return m_cells; }
    float StartX() const { return m_startX; }
    float StartY() const { return m_startY; }

private:
    friend class CPathFinder;

    // The segment i with time of cell i <= t < time of cell i + 1, searched from `first` on;
    // -1 when there is none.
    std::int32_t FindSegment(std::uint32_t t, std::size_t first) const;

    std::vector<SPathCell> m_cells;
    std::int32_t m_currentIndex = 0;
    float m_startX = 0.0f;
    float m_startY = 0.0f;
};
