/*
 * Passes packets to the inherited queue unless sending has been disabled.
 */
#include "net/qenconnection.h"

bool CQenConnection::Send(std::span<const std::uint8_t> packet)
{
    if (!m_sendDisabled) {
        Enqueue(packet);
    }
    return true;
}
