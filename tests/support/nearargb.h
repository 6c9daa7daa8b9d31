#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

// True when each channel of two 0xAARRGGBB colours lies within `steps` of the other's: colours
// that went through a lossy conversion (a video's 4:2:0 planes) compare this way.
inline bool NearArgb(std::uint32_t a, std::uint32_t b, int steps)
{
    for (const int shift : { 24, 16, 8, 0 }) {
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > steps) {
            return false;
        }
    }
    return true;
}
