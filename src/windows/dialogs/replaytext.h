#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Texts in the windows' replay state blocks: written without a terminator, read back from a
// recording (outside input) up to the first zero and at most 259 bytes, the size of the
// buffers the recordings were made for.
inline constexpr std::size_t kMaxReplayTextBytes = 259;

inline std::span<const std::uint8_t> ReplayTextBytes(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

inline std::string ReplayText(std::span<const std::uint8_t> payload)
{
    const std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
    return std::string(text.substr(0, std::min(text.find('\0'), kMaxReplayTextBytes)));
}
