#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The replay file ("Replay\*.rrf"): what the client received from the map server while a
// character played, with snapshots of the client's state at the start. All integers are
// little-endian; offsets are absolute file offsets.
//
//   0    100  text head (never parsed)
//   100  4    magic: kReplayMagic in files this client writes; kReplayMagicOpen is accepted
//   104  4    date word: bits 0-15 year, 16-23 month, 24-31 day (local time of the start)
//   108  4    time word: bits 8-15 hour, 16-23 minute, 24-31 second
//   112  250  index: 25 entries {kind u16, length u32, offset u32}; slot k holds kind k
//   362  ...  the snapshot blocks (kinds 3-23), the header block (kind 2), the data blocks
//
// Slot 1 holds the offset of the first data block (length 0); slot 24 holds kind 111 and ends
// the index when it is read. The header and snapshot blocks are sequences of tagged records
// (nlib/replayblock.h). A data block is a 10-byte head {frame u32, time ms u32, length u16}
// followed by the packet as received. Every block is scrambled with the date and time words
// except the data block heads (their packets are).

inline constexpr std::uint32_t kReplayMagic = 0x51454E05;
// The header's magic copy while a recording runs; it differs from the magic at offset 100, so
// a reader knows the header's total time is stale.
inline constexpr std::uint32_t kReplayMagicOpen = 0x50444D05;
inline constexpr int kReplayVersion = 5;
inline constexpr std::size_t kReplayTextHeadBytes = 100;
inline constexpr std::uint64_t kReplayMagicOffset = 100;
inline constexpr std::size_t kReplayMagicBlockBytes = 12;
inline constexpr std::uint64_t kReplayIndexOffset = 112;
inline constexpr int kReplayIndexSlots = 25;
inline constexpr std::size_t kReplayIndexEntryBytes = 10;
inline constexpr std::size_t kReplayIndexBytes = kReplayIndexSlots * kReplayIndexEntryBytes;
inline constexpr std::uint64_t kReplayFirstBlockOffset = kReplayIndexOffset + kReplayIndexBytes;
inline constexpr std::uint16_t kReplayIndexEndKind = 111;
inline constexpr int kReplayDataKind = 1;
inline constexpr int kReplayHeaderKind = 2;
inline constexpr int kReplayLastKind = 24;
inline constexpr std::size_t kReplayDataHeadBytes = 10;
inline constexpr std::size_t kReplayOptionCount = 30;
inline constexpr std::size_t kReplayNameBytes = 64;
inline constexpr std::size_t kReplayMapRecordBytes = 20;
inline constexpr std::size_t kReplayMapNameBytes = 16;

// The header tags (the header block begins with kBegin and ends with kEnd).
enum EReplayHeaderTag : std::uint16_t {
    kReplayTagBegin = 950,
    kReplayTagEnd = 951,
    kReplayTagMagicCopy = 960,
    kReplayTagServiceType = 961,
    kReplayTagServerType = 962,
    kReplayTagSex = 963,
    kReplayTagName = 964,
    kReplayTagMapRecord = 965,
    kReplayTagMapType = 966,
    kReplayTagCellX = 967,
    kReplayTagCellY = 968,
    kReplayTagDirection = 969,
    kReplayTagTotalTime = 970,
    kReplayTagBlockCount = 971,
    kReplayTagEndOffset = 972,
    kReplayTagOptions = 973,
};

struct SReplayIndexEntry {
    std::uint16_t kind = 0;
    std::uint32_t length = 0;
    std::uint32_t offset = 0;
    bool operator==(const SReplayIndexEntry&) const = default;
};
using ReplayIndex = std::array<SReplayIndexEntry, kReplayIndexSlots>;

// The head of a replay: the magic block and the header block's fields.
struct SReplayHead {
    std::uint32_t magic = kReplayMagic;
    std::uint32_t dateWord = 0;
    std::uint32_t timeWord = 0;
    std::int32_t serviceType = 0;
    std::int32_t serverType = 0;
    std::int32_t sex = 0;
    std::array<std::uint8_t, kReplayNameBytes> name {}; // zero padded
    // The map name (16 bytes, zero padded) and the 32-bit value that follows it.
    std::array<std::uint8_t, kReplayMapRecordBytes> mapRecord {};
    std::int32_t mapType = 0;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::int32_t direction = 0;
    std::uint32_t totalTimeMs = 0;
    std::uint32_t blockCount = 0;
    std::uint32_t endOffset = 0;
    std::array<std::uint8_t, kReplayOptionCount> options {};
    std::uint32_t magicCopy = kReplayMagic;
};

struct SReplayDataHead {
    std::uint32_t frame = 0;
    std::uint32_t timeMs = 0;
    std::uint16_t length = 0;
};

// XORs 32-bit word k of the block with (B + k + 1) * A (modulo 2^32), A = time word >> 3 and
// B = date word >> 5; trailing bytes stay. Its own inverse. This hides the bytes from casual
// editing; it protects nothing.
void ScrambleReplayBlock(std::span<std::uint8_t> block, std::uint32_t dateWord, std::uint32_t timeWord);

std::uint32_t PackReplayDate(int year, int month, int day);
std::uint32_t PackReplayTime(int hour, int minute, int second);

// The 100-byte text head in code page 949, CR LF 0 at offsets 95 to 97.
std::array<std::uint8_t, kReplayTextHeadBytes> MakeReplayTextHead();
// Magic, date word and time word (offset 100).
std::array<std::uint8_t, kReplayMagicBlockBytes> EncodeReplayMagicBlock(const SReplayHead& head);
std::array<std::uint8_t, kReplayIndexBytes> EncodeReplayIndex(const ReplayIndex& index);
// Entries in order until one whose kind is above 24; each goes to the slot its kind names.
ReplayIndex DecodeReplayIndex(std::span<const std::uint8_t, kReplayIndexBytes> bytes);

// The header block, unscrambled.
std::vector<std::uint8_t> MakeReplayHeaderBlock(const SReplayHead& head);
// Reads an unscrambled header block into the head's header fields (a payload fills at most
// its field; unknown tags are skipped). False when the block does not begin with the begin
// record or a record runs past the block.
bool ParseReplayHeaderBlock(std::span<const std::uint8_t> block, SReplayHead& head);

std::array<std::uint8_t, kReplayDataHeadBytes> EncodeReplayDataHead(const SReplayDataHead& head);
SReplayDataHead DecodeReplayDataHead(std::span<const std::uint8_t, kReplayDataHeadBytes> bytes);

// Whether a replayed packet may go to the packet handlers: at least its id, and its length
// agrees with the packet length table (a fixed id its length, a variable id its own length
// field and the table's minimum). The recorder's pseudo id 2222 carries its own length at
// bytes 4-5. Replays are outside input; a packet that fails this ends the playback.
bool IsReplayPacketLengthValid(std::span<const std::uint8_t> packet);
