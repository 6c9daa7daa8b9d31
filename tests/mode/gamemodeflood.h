#pragma once

// What the tests and the benchmark that flood the game mode with map-server packets share: a
// packet whose body counts up, the variable-length ids of the packet table that the mode takes
// and those it drops, and the game mode over the program's own windows.
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "mode/packets/gamepackettable.h"
#include "mode/randommappackets.h"
#include "net/network.h"
#include "net/packetlengthtable.h"
#include "net/qenconnection.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/world.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The longest packet the length field allows.
constexpr std::size_t kLongestMapPacket = 0xFFFF;

// A packet of `length` bytes whose body is 32-bit numbers counting from `first`, cut at the end;
// a variable one carries its length.
inline std::vector<std::uint8_t> CountingPacket(
    std::uint16_t id, std::size_t length = kLongestMapPacket, bool variable = true, std::uint32_t first = 1)
{
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t at = 2; at < length; ++at) {
        const std::uint32_t value = first + std::uint32_t((at - 2) / 4);
        bytes[at] = std::uint8_t(value >> (8 * ((at - 2) % 4)));
    }
    bytes[0] = std::uint8_t(id);
    bytes[1] = std::uint8_t(id >> 8);
    if (variable) {
        bytes[2] = std::uint8_t(length);
        bytes[3] = std::uint8_t(length >> 8);
    }
    return bytes;
}

// The variable ids of the packet table in the table's order, those the game mode's pump gives a
// slot and those it does not, less the map-server moves.
struct SVariableMapIds {
    std::vector<std::uint16_t> taken;
    std::vector<std::uint16_t> dropped;
};

inline SVariableMapIds VariableMapIds()
{
    std::vector<std::uint16_t> known(IndexedGamePacketIds().begin(), IndexedGamePacketIds().end());
    known.insert(known.end(), IgnoredGamePacketIds().begin(), IgnoredGamePacketIds().end());
    SVariableMapIds ids;
    for (const SPacketLengthRow& row : CPacketLengthTable::Rows()) {
        if (row.kind == EPacketKind::Variable && std::ranges::count(kServerMoveIds, row.id) == 0) {
            (std::ranges::count(known, row.id) != 0 ? ids.taken : ids.dropped).push_back(row.id);
        }
    }
    return ids;
}

// The game mode with a world over the program's window manager (which must exist), made anew
// when a packet ended the last one.
struct SGameModeOverWindows {
    SGameModeOverWindows()
        : host(*g_WindowMgr, InstanceCQenConnection())
        , mode(host, modeMgr)
    {
        mode.SetWorld(std::make_unique<CWorld>());
    }
    CGameModeWindows host;
    CModeMgr modeMgr;
    CGameMode mode;
};
