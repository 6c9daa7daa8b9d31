#pragma once

#include <cstdint>

// The cell of a position along one axis of a grid of `count` cells centred on the world
// origin: count / 2 (integer halves) + floor(position / cellSize). A position too large or not
// a number gives a cell far outside the grid, never undefined behaviour.
std::int32_t GridCell(std::int32_t count, float position, float cellSize);
