#pragma once

#include "net/connection.h"

// CQenConnection is the connection every sender in the program hands its packets to: the
// link of CConnection plus the send-disabled flag, which the login mode sets when the player
// turns to replays and which stays set for the rest of the process. Main thread only.
class CQenConnection : public CConnection {
public:
    // Queues one packet (see CConnection::Enqueue); while sending is disabled it is dropped.
    // Always true: a lost link is reported by the next Poll, never to the sender.
    bool Send(std::span<const std::uint8_t> packet);

    void DisableSending() { m_sendDisabled = true; }
    bool IsSendingDisabled() const { return m_sendDisabled; }

private:
    bool m_sendDisabled = false;
};
