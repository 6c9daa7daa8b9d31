#pragma once

#include <array>
#include <string>

// The character another player lets us view, as the equipment view packets give it: the name
// and what the equipment window draws the body from. Plain record.
struct SViewedCharacter {
    std::string name;
    int job = 0;
    int sex = 0;
    int head = 0; // the hair style
    // Look words 1 to 8 at [0] to [7]. The window draws with words 6, 7 and 8; word 5 is never
    // filled by the view packets, word 8 only by the newest.
    std::array<int, 8> looks {};
};
