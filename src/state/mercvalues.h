#pragma once

#include <array>
#include <cstdint>

// The own mercenary's status block as its information packet gives it; fields named after
// packet bytes as in SHomunValues.
struct SMercValues {
    int m_id = -1; // bytes 2-5 of the mercenary information packet; -1 while there is none
    std::array<std::uint8_t, 32> m_name {};
    std::array<int, 8> m_stats {}; // bytes 6, 8, ... 20
    int m_info48 = 0;
    int m_info52 = 0;
    int m_furtherValue = 0;
    int m_info46 = 0;
    int m_info56 = 0;
    int m_info60 = 0;
    int m_info68 = 0;
    int m_info70 = 0;
    int m_info74 = 0;
    int m_info78 = 0;
    int m_info64 = 0;
    std::array<int, 8> m_furtherValues {};
};
