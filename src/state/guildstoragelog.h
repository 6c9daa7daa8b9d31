#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One line of the guild storage log: who put in or took out how many of which item.
struct SGuildStorageLogEntry {
    std::int32_t valueA = 0;
    std::int32_t count = 0;
    std::uint8_t kind = 0; // 1: the first page of the log window, other kinds the second
    std::string firstText;
    std::string secondText; // the time of the entry; the log is ordered by it, newest first
    std::string itemName; // the item's full name
    std::uint8_t isIdentified = 0;
    std::int32_t itemType = 0;
    std::int32_t refineLevel = 0;
    std::array<std::int32_t, 4> cards {};
    std::uint8_t flagB = 0;
};

// The guild storage log as its pages arrive: the whole log, and once the last page came the
// entries of kind 1 and of every other kind, in the whole log's order. The log window reads the
// two kind lists and empties all three when it closes. Plain record.
struct SGuildStorageLog {
    // Entries past this many are dropped: the log pages come from the server unbounded.
    static constexpr std::size_t kMaxEntries = 10000;
    std::vector<SGuildStorageLogEntry> all;
    std::vector<SGuildStorageLogEntry> kindOne;
    std::vector<SGuildStorageLogEntry> otherKinds;

    void Clear()
    {
        all.clear();
        kindOne.clear();
        otherKinds.clear();
    }
};
