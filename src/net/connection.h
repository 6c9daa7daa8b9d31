#pragma once

#include "net/packetqueue.h"
#include "nlib/mstimer.h"
#include "platform/socket.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct SServerAddr;

// CConnection is the one TCP link to the current game server with its three byte queues: the
// bytes the socket has not taken yet, the received bytes not yet framed into packets, and the
// packets parked while the hold is set during a change of server. Polling never blocks; a
// connect waits at most plat::kConnectTimeoutMs. Main thread only.
class CConnection {
public:
    // Both packet pumps read into a buffer of this size; no packet is longer.
    static constexpr std::size_t kPacketBufferBytes = 65536;
    static constexpr std::size_t kReceiveChunkBytes = 2048;
    // One poll reads at most this much, so a peer that never stops sending cannot hold the
    // frame; the rest is read on the next poll.
    static constexpr std::size_t kMaxBytesPerPoll = 1u << 20;

    CConnection() = default;
    virtual ~CConnection() = default;
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    // Sends what is held over the old link, empties every queue, closes the old socket and
    // connects to the address. False when the address or port is not valid, or the
    // connection is refused or times out; the connection is then not connected.
    bool Connect(const SServerAddr& address);
    // Closes the socket and empties the send and held queues. The received bytes stay, so
    // packets that arrived before the close can still be framed. Nothing when not connected.
    // A broken link stays broken (Poll keeps saying so) until the next Connect.
    void Disconnect();
    bool IsConnected() const { return m_socket.IsOpen(); }

    // Receives what has arrived, then writes what may be sent. True when both worked, or when
    // no link was made or the program closed it itself; false when the link broke (it is
    // disconnected then), and on every call after until the next Connect, so that a closed
    // socket never reads as a live link.
    bool Poll();
    // Poll for callers that do not look at the result.
    void Pump() { Poll(); }
    // The receive half of Poll: false when the peer closed, an error broke the link or the
    // receive queue is full.
    bool Recv();
    // The send half of Poll: writes the send queue once the send-not-before delay has passed
    // and while the socket takes bytes. False when a send error broke the link, or it broke
    // before.
    bool Flush();

    // Takes one whole packet from the received bytes into `buffer` (at least
    // kPacketBufferBytes) and sets `*length` when it is given. False when no whole packet is
    // buffered; a length that cannot be right (below the packet's head or below the table's
    // minimum for its id) empties the received bytes, is logged and gives false.
    bool ReadPacket(std::span<std::uint8_t> buffer, std::uint16_t* length);
    // Raw received bytes without framing. Exact: all of destination or nothing (returns 0);
    // otherwise as many as are buffered. Returns the count taken.
    std::size_t ReadRaw(std::span<std::uint8_t> destination, bool exact);

    // Sets the hold. Clearing it moves every held packet, in order, to the send queue and
    // flushes.
    void SetHold(bool hold);
    bool IsHeld() const { return m_hold; }
    // Drops the held packets.
    void ClearHeldQueue() { m_held.Reset(); }
    // Drops every queue: the login pump does this on a packet id it does not handle.
    void ResetQueues();
    // Drops the received bytes not yet framed; what waits to be sent or is held stays. The game
    // pump does this on an id it does not handle: the receive stream lost its framing, the
    // send stream did not, and a half-written packet must not be cut.
    void ResetReceiveQueues() { m_received.Reset(); }
    // Puts bytes in front of the received bytes not yet framed, so the next ReadPacket calls
    // return them first. False when the receive queue would pass its cap.
    bool InjectReceived(std::span<const std::uint8_t> bytes);
    // Nothing is written to the socket before `delayMs` from now (the first packet to a new
    // map server waits for the server to be ready).
    void DelaySends(std::uint32_t delayMs);

    const CPacketQueue& ReceiveQueue() const { return m_received; }
    const CPacketQueue& SendQueue() const { return m_send; }
    const CPacketQueue& HeldQueue() const { return m_held; }

    // The length a sender gives a packet of this id: its fixed length, the minimum of a
    // variable id, 4 for an id the table does not know, and at least 2. Ids 703 and 704 are
    // not in the table and have their own sizes here (framing does not use them).
    static int GetPacketSize(std::uint16_t id);
    // The id at the front of a packet; 0 for fewer than two bytes.
    static std::uint16_t GetPacketId(std::span<const std::uint8_t> packet);

protected:
    // Queues one packet: its id goes out XORed with the next value of the packet-id sequence.
    // Dropped when not connected; parked while the hold is set; otherwise flushed at once.
    void Enqueue(std::span<const std::uint8_t> packet);

private:
    // Moves every held packet to the send queue and flushes it.
    void ReleaseHeld();
    // Ends a receive or send loop on a result that moved nothing: true (the loop is done for
    // this poll) when the socket would block or took nothing, else the link is gone:
    // disconnects, false.
    bool EndLoopOn(plat::IoStatus status);
    // A queue that reached its cap means the peer or the program runs away: the link goes.
    void DropOnFullQueue(const char* queueName);
    // Disconnects and marks the link broken.
    void Break();

    plat::TcpSocket m_socket;
    bool m_hold = false;
    // The link broke (the peer closed it, an error or a full queue) since the last Connect.
    bool m_broken = false;
    SMsTimer m_sendNotBefore;
    CPacketQueue m_send;
    CPacketQueue m_received;
    CPacketQueue m_held;
};
