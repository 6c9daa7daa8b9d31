#pragma once

#include <cstdint>
#include <cstdlib>

// Small questions about cells and directions that the movement code asks without a map.

// Both axes of the two cells lie at most r apart.
constexpr bool IsWithinSquareRange(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t r)
{
    const std::int64_t dx = std::int64_t(x1) - x2;
    const std::int64_t dy = std::int64_t(y1) - y2;
    return (dx < 0 ? -dx : dx) <= r && (dy < 0 ? -dy : dy) <= r;
}

// The eighth of the circle (0..7, or -7..-1 below -180 degrees) that an angle in degrees
// falls into, 0 at -180; an angle that is no number or does not fit an integer counts as 0.
int DirectionFromAngle(float angleDegrees);

// A path position in cell units (a point of a walk) as a cell and the sixteenths of it: the cell
// is the position rounded to the nearest, the sixteenths how far past that the rounding point
// lies; 0 and 0 for positions of 0 and below (and for ones no cell number holds).
void PathPositionToCellSub(float value, std::int32_t& cell, std::int32_t& sub);
