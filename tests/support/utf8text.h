#pragma once

#include <string>

// The bytes of a u8"" literal as a std::string, for comparing with what the platform layer
// hands back in UTF-8.
inline std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}
