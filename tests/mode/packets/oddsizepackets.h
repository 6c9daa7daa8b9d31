#pragma once

#include "mode/game/gamemode.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "net/packetlengthtable.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Hands every handler of the rows its packet one byte short, whole and (variable ids) 40 bytes
// longer, filled with 0xFF (lying lengths, negative values, unterminated texts), each in a heap
// copy of exactly its size, so that a read past the bytes given is caught (ASan).
inline void HandPacketsOfOddSizes(CGameMode& mode, std::span<const SGamePacketRow> rows)
{
    for (const SGamePacketRow& row : rows) {
        const SPacketInfo info = CPacketLengthTable::GetInfo(row.id);
        const std::size_t length = static_cast<std::size_t>(info.length);
        for (const std::size_t size : { length - 1, length, length + 40 }) {
            // The framer never hands over fewer bytes than the packet id.
            if ((info.kind == 1 && size > length) || size < 2) {
                continue;
            }
            std::vector<std::uint8_t> bytes(size, 0xFF);
            bytes[0] = static_cast<std::uint8_t>(row.id);
            bytes[1] = static_cast<std::uint8_t>(row.id >> 8);
            const auto copy = std::make_unique<std::uint8_t[]>(size);
            std::copy(bytes.begin(), bytes.end(), copy.get());
            row.handle(mode, CPacketView(std::span<const std::uint8_t>(copy.get(), size)));
        }
    }
}
