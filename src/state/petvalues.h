#pragma once

#include <array>
#include <cstdint>

// The own pet's status block as its information and state packets give it; fields named after
// packet bytes as in SHomunValues.
struct SPetValues {
    int m_info26 = 0; // byte 26 of the pet information packet
    std::array<std::uint8_t, 32> m_name {};
    int m_stateValue = 0; // bytes 7-10 of the state packet
    int m_petValue = 0; // -1: no pet
    std::array<int, 3> m_info27 {}; // bytes 27-28, 29-30 and 31-32
    std::array<int, 2> m_furtherValues {};
};
