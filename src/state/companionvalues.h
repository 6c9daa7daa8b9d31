#pragma once

#include <array>
#include <cstdint>

// The status blocks of the own homunculus, mercenary and pet as their information packets give
// them, and the fourth companion's values. Fields named after packet bytes are that packet
// field as the client keeps it (16-bit fields sign-extended); their windows and handlers give
// them meaning. Name arrays are read up to the first zero or their end.
struct SHomunValues {
    int m_id = 0; // bytes 4-7 of the homunculus state packet
    std::array<std::uint8_t, 32> m_name {};
    std::array<int, 8> m_stats {}; // information packet bytes 37, 39, ... 51
    int m_state = 0; // byte 3 of the state packet
    int m_info27 = 0;
    std::array<int, 4> m_info53 {}; // bytes 53, 55, 57 and 59
    int m_info31 = 0;
    int m_info33 = 0;
    int m_info61 = 0;
    int m_info65 = 0;
    int m_info29 = 0;
    int m_furtherValue = 0;
    int m_info26 = 0;
    std::array<int, 9> m_furtherValues {};
    int m_info29Copy = 0;
    int m_info71 = 0;
};

struct SMercValues {
    int m_id = 0; // bytes 2-5 of the mercenary information packet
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

struct SPetValues {
    int m_id = 0; // bytes 3-6 of the pet state packet
    int m_info26 = 0; // byte 26 of the pet information packet
    std::array<std::uint8_t, 32> m_name {};
    int m_stateValue = 0; // bytes 7-10 of the state packet
    int m_petValue = 0; // -1: no pet
    std::array<int, 3> m_info27 {}; // bytes 27-28, 29-30 and 31-32
    std::array<int, 2> m_furtherValues {};
};
