#pragma once

#include <cstddef>

// The places of a companion's six selection fields in the client state (m_homunStatus for the
// homunculus, m_mercStatus for the mercenary). The world input writes them; the camera marks
// the cell the homunculus was last sent to.
namespace companionselection {

constexpr std::size_t kSelectedTarget = 0;
constexpr std::size_t kSelectedX = 1;
constexpr std::size_t kSelectedY = 2;
constexpr std::size_t kCellCommanded = 3;
constexpr std::size_t kClickConsumed = 4;
constexpr std::size_t kSelected = 5;

} // namespace companionselection
