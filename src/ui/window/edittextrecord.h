#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The body of a replay's edit-text record, from its count on: the count (int32), then for
// each edit control a length (int32) and that many text bytes; little-endian. A length of 0
// means "leave the control unchanged". Replay files are outside input.
struct SEditTextRecord {
    // The texts read, in order (views into the data); an empty one leaves its control alone.
    std::vector<std::string_view> texts;
    // The bytes read, the count's 4 included; 0 for a count of 0 or less.
    std::size_t consumedBytes = 0;
};

// Reads at most `maxTexts` texts. A length that is negative or runs past the data ends the
// reading there (the bytes before it count as consumed).
SEditTextRecord ParseEditTextRecord(std::span<const std::uint8_t> data, std::size_t maxTexts);
