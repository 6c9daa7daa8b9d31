#pragma once

#include "mode/packets/packetview.h"

class CGameMode;

// Whether the packet holds the bytes the length table gives its id: the fixed length, or the
// fixed part of a variable id. The pump frames every live packet by that table, so only a
// damaged replay hands a handler fewer; such a packet is refused with one line per id.
bool IsWholePacket(const CPacketView& packet);
// Whether the packet holds at least `needed` bytes, for a field the length table's minimum
// does not cover; a shorter one is refused with one line per id.
bool HoldsBytes(const CPacketView& packet, std::size_t needed);

// The call of a handler row that hands the packet on only when it is whole.
template <auto Handle> void WholeOnly(CGameMode& mode, const CPacketView& packet)
{
    if (IsWholePacket(packet)) {
        Handle(mode, packet);
    }
}
