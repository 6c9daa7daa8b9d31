#pragma once

#include <cstdint>
#include <span>

// What the table knows of one packet id.
enum class EPacketKind : std::int8_t {
    Fixed = 1, // every packet of the id has the same total length
    Variable = 0, // the packet carries its total length at bytes 2-3 (little-endian)
    NotDescribed = -2, // the id exists but its length is not known yet: framed as unknown
};

// One row of the table's data.
struct SPacketLengthRow {
    std::uint16_t id;
    EPacketKind kind;
    std::int32_t length; // fixed: total length; variable: smallest legal total length
    std::int32_t replayFlag; // non-zero: replay recordings keep received packets of this id
};

// The answer of GetInfo, as the connection and the senders use it.
struct SPacketInfo {
    int kind; // 1 fixed, 0 variable, -1 not in the table (or not described)
    int length; // the fixed length, the minimum of a variable id, or 4
    bool operator==(const SPacketInfo&) const = default;
};

// CPacketLengthTable is the one table of packet lengths: for every packet id of the protocol,
// whether it has a fixed length or carries its own, and whether replays record it. Constant
// data built at compile time, so any thread may read it at any time; look-up is one index
// into a flat array over ids 0 to kMaxPacketId.
class CPacketLengthTable {
public:
    static constexpr int kMaxPacketId = 0x0B64;
    static constexpr int kUnknownLength = 4; // an unknown id is read as a variable-length one

    // {1, length} for a fixed id, {0, minimum} for a variable id, {-1, 4} for an id that is
    // not in the table or whose length is not described.
    static SPacketInfo GetInfo(int id);
    // The replay flag; 0 for an id not in the table.
    static int IsRecorded(int id);
    // True for a variable id and a fixed id whose length is known; the code that handles or
    // sends a packet checks that its id is described.
    static bool IsDescribed(int id);
    // Whether the protocol has the id at all (described or not).
    static bool IsInTable(int id);

    // The rows in id order, for checks over the whole table.
    static std::span<const SPacketLengthRow> Rows();
};
