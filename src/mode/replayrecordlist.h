#pragma once

#include <cstdint>
#include <functional>
#include <span>

// A replay block of the game mode is a list of records, each behind a 6-byte header (16-bit
// tag, 32-bit payload length, little-endian). The list begins with a record of the block's
// start tag and ends at the record whose tag is the start tag + 1; records of other tags are
// handed to `visit` in order. A block that does not begin with its start tag gives nothing; the
// walk stops at the first header or payload that does not lie wholly inside the block, and at
// the block's end when the end record is missing. Returns the number of records visited.
int ReadReplayRecordList(std::span<const std::uint8_t> block, std::uint16_t startTag,
    const std::function<void(std::uint16_t tag, std::span<const std::uint8_t> payload)>& visit);
