#pragma once

#include <array>

// The own pet's values that the replay snapshot carries beyond its block (SPetInfo): the value
// of the pet state packet at bytes 7-10 and two further values.
struct SPetValues {
    int m_stateValue = 0;
    std::array<int, 2> m_furtherValues {};
};
