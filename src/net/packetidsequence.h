#pragma once

#include "nlib/singleton.h"

#include <cstdint>

class CPacketIdSequence;
extern CPacketIdSequence* g_PacketIdSequence;

// CPacketIdSequence is the linear-congruential sequence whose values are XORed into the id of
// every packet sent. Its state, multiplier and addend start at zero and every reset returns
// them there, so each value is 0 and ids go out as they are; servers expect exactly that.
// Made and destroyed by CReassemblyPacketMgr; main thread only.
class CPacketIdSequence : public NSingleton<CPacketIdSequence, g_PacketIdSequence> {
public:
    // Kind 0 steps the sequence and returns its next value (0 to 32767); any other kind
    // (1 after a map-server connect, 2 after an account- or character-server connect) resets
    // it and returns 0.
    int Next(int kind);

private:
    std::uint32_t m_state = 0;
    std::uint32_t m_multiplier = 0;
    std::uint32_t m_addend = 0;
};
