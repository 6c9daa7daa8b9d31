#pragma once

#include <cstdint>

// Adds points from the server to one of the own counters (hit points, spell points), saturating
// at the int range instead of overflowing. True when the stored value changed.
bool AddOwnPoints(int& counter, std::int32_t amount);
