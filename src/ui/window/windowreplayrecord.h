#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The window records of a replay. Each starts with the pseudo packet id 2222 (which the replay
// recorder stores without a look-up in the packet length table), a 16-bit sub-kind and the
// 16-bit total length including these six bytes; numbers are little-endian, texts 8-bit
// without a terminator unless said. They are written only while a replay is being recorded,
// with the time-stamp mode '*' (stamped with the time since the recording began) or ')' (no
// stamp). Main thread only.
namespace windowreplay {

constexpr std::uint16_t kPseudoPacketId = 2222;
constexpr std::size_t kHeaderBytes = 6;
constexpr char kStamped = '*';
constexpr char kUnstamped = ')';

constexpr std::uint16_t kWindowEventKind = 900;
constexpr std::uint16_t kItemDropKind = 901;
constexpr std::uint16_t kEditTextsKind = 902;
constexpr std::uint16_t kShopTitleKind = 907;
constexpr std::uint16_t kQuestEventKind = 913;

// Builds a record of the sub-kind around the payload; empty when it would not fit the 16-bit
// length.
std::vector<std::uint8_t> MakeRecord(std::uint16_t subKind, std::span<const std::uint8_t> payload);
// Sub-kind 900: window id and four values (26 bytes).
std::vector<std::uint8_t> MakeWindowEvent(std::int32_t windowId, std::span<const std::int32_t, 4> values);
// Sub-kind 907: window id, value, the text in a 100-byte zero-filled field (114 bytes).
std::vector<std::uint8_t> MakeShopTitle(std::int32_t windowId, std::int32_t value, std::string_view text);
// Sub-kind 913: window id, values 2 to 5, then value 1 (30 bytes).
std::vector<std::uint8_t> MakeQuestEvent(std::int32_t windowId, std::span<const std::int32_t, 5> values);

// True while a replay is being recorded.
bool IsRecording();
// While recording: writes the record with the mode and gives its length; else 0.
std::size_t Write(std::span<const std::uint8_t> record, char stampMode);

} // namespace windowreplay
