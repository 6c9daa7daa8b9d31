/*
 * Steps or resets a linear-congruential sequence held in three 32-bit values.
 */
#include "net/packetidsequence.h"

CPacketIdSequence* g_PacketIdSequence = nullptr;

int CPacketIdSequence::Next(int kind)
{
    if (kind != 0) {
        m_state = 0;
        m_multiplier = 0;
        m_addend = 0;
        return 0;
    }
    m_state = m_state * m_multiplier + m_addend;
    // Takes bits 16 to 30 of the state, hence the range 0 to 32767.
    return static_cast<int>((m_state >> 16) & 0x7FFF);
}
