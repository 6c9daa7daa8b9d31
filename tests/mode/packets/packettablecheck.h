#pragma once

#include "mode/packets/gamepacketpump.h"
#include "mode/packets/gamepackettable.h"
#include "net/packetlengthtable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <vector>

// The lengths of a group of handled packets by id: fixed, or the smallest of a variable one
// (negative).
using PacketLengthList = std::map<std::uint16_t, int>;

// The rows of several handler tables, one table after the other.
inline std::vector<SGamePacketRow> JoinPacketRows(std::initializer_list<std::span<const SGamePacketRow>> tables)
{
    std::vector<SGamePacketRow> rows;
    for (const auto table : tables) {
        rows.insert(rows.end(), table.begin(), table.end());
    }
    return rows;
}

// Every row's id has its length in the length table, described, and a handler in the pump; the
// rows are exactly the ids of `lengths`.
inline void ExpectLengthsAndHandlers(
    const std::vector<SGamePacketRow>& rows, const PacketLengthList& lengths, const CGamePacketPump& pump)
{
    ASSERT_EQ(rows.size(), lengths.size());
    for (const SGamePacketRow& row : rows) {
        const auto it = lengths.find(row.id);
        ASSERT_NE(it, lengths.end()) << row.id;
        const int length = it->second;
        EXPECT_EQ(CPacketLengthTable::GetInfo(row.id), (SPacketInfo { length > 0 ? 1 : 0, length > 0 ? length : -length }))
            << row.id;
        EXPECT_TRUE(CPacketLengthTable::IsDescribed(row.id)) << row.id;
        EXPECT_EQ(pump.SlotOf(row.id), CGamePacketPump::ESlot::Handler) << row.id;
    }
}
