#pragma once

#include <array>
#include <cstdint>

// The own homunculus's status block as its information packets (state and information) give
// it. Fields named after packet bytes are that packet field as the client keeps it (16-bit
// fields sign-extended); its windows and handlers give them meaning. The name array is read up
// to the first zero or its end.
struct SHomunValues {
    int m_id = -1; // bytes 4-7 of the homunculus state packet; -1 while there is none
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
    int m_info29Copy = 0; // the last fullness the chat warned of
    int m_info71 = 0;
    int m_info69 = 0; // the skill points
};
