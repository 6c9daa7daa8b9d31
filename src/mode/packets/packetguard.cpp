/*
 * Refuses packets too short for their handler's reads, and reports each such id to stderr just
 * once per run.
 */
#include "mode/packets/packetguard.h"

#include "net/packetlengthtable.h"

#include <bitset>
#include <cstdio>

bool IsWholePacket(const CPacketView& packet)
{
    const SPacketInfo info = CPacketLengthTable::GetInfo(packet.Id());
    // A negative kind leaves no table length to check, so just the two id bytes are required.
    return HoldsBytes(packet, info.kind < 0 ? 2 : static_cast<std::size_t>(info.length));
}

bool HoldsBytes(const CPacketView& packet, std::size_t needed)
{
    const std::uint16_t id = packet.Id();
    if (packet.Size() >= needed) {
        return true;
    }
    static std::bitset<0x10000> logged;
    if (!logged.test(id)) {
        logged.set(id);
        std::fprintf(stderr, "quenmark: packet 0x%04X of %zu bytes is shorter than its %zu and is ignored\n", id,
            packet.Size(), needed);
    }
    return false;
}
