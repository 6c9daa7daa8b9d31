#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class CPacketQueue;

enum class EFrameResult {
    Packet, // one whole packet was taken
    Incomplete, // the packet at the front is not whole yet; nothing was taken
    Malformed, // the front of the queue cannot be a packet: its length is below the packet's
               // head (4 bytes), below the table's minimum for the id, or above the buffer
};

// Takes one whole packet from the front of `received` into `buffer` and sets `length` to its
// total length. The length of a fixed id comes from the packet length table; a variable id,
// and an id the table does not know or has no length for, carry it at bytes 2-3. A malformed
// length takes nothing: the caller decides how the stream recovers (the connection drops all
// its queues). Never reads past the queue's unread bytes.
EFrameResult FramePacket(CPacketQueue& received, std::span<std::uint8_t> buffer, std::size_t& length);
