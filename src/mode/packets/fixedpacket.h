#pragma once
// The body of CGameMode::SendFixedPacket, for the files of the mode that send fixed-length
// requests: the packet takes its length from the length table when that names one (never
// shorter than the fields written), and a variable-length entry refuses the request.
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "net/packetlengthtable.h"
#include "net/packetwriter.h"

#include <cstdint>

// Once per id, on standard error: a request that the length table does not let this client
// send.
void LogRefusedRequest(std::uint16_t id, const char* why);

template <class Fill> bool CGameMode::SendFixedPacket(std::uint16_t id, std::size_t length, Fill fill)
{
    const SPacketInfo info = CPacketLengthTable::GetInfo(id);
    if (info.kind == 0) {
        LogRefusedRequest(id, "its length table entry is variable");
        return false;
    }
    if (info.kind == 1) {
        if (static_cast<std::size_t>(info.length) < length) {
            LogRefusedRequest(id, "its table length cannot hold its fields");
            return false;
        }
        length = static_cast<std::size_t>(info.length);
    }
    CPacketWriter packet(id, length);
    fill(packet);
    m_host.SendPacket(packet.Take());
    return true;
}
