#pragma once

#include <cstddef>
#include <cstdint>

// The texels of `count` of a format from the first to the last whose alpha is not 0: [first,
// end), empty (first == end) when every one is fully transparent. A format without an alpha
// channel (format 2) or an unknown one gives all of them.
struct STexelSpan {
    std::size_t first = 0, end = 0;
};
STexelSpan VisibleTexelSpan(std::uint32_t format, const void* texels, std::size_t count);
