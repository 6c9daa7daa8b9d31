#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bytes read back from a file or a stream as text, for comparing with what was written.
inline std::string AsText(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}
