#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

// The 32-byte name field of a companion record: always terminated, read up to the first zero.
struct SCompanionName {
    static constexpr std::size_t kBytes = 32;

    std::string Get() const
    {
        const std::string_view all(bytes.data(), bytes.size());
        return std::string(all.substr(0, all.find('\0')));
    }
    // Keeps at most kBytes - 1 bytes of the text.
    void Set(std::string_view text)
    {
        bytes.fill('\0');
        text.copy(bytes.data(), std::min(text.size(), kBytes - 1));
    }
    bool IsEmpty() const { return bytes[0] == '\0'; }

    std::array<char, kBytes> bytes {};
};
