#pragma once

#include "resource/file.h"

#include <cstdint>
#include <span>

// The whole of a file opened for reading, borrowed from it: valid while the file is open.
inline std::span<const std::uint8_t> FileBytes(CFile& file)
{
    const std::uint32_t size = file.GetSize();
    const std::uint8_t* bytes = size > 0 ? file.Advance(size) : nullptr;
    return bytes ? std::span(bytes, size) : std::span<const std::uint8_t> {};
}
