#include "net/packetframer.h"

#include "net/packetlengthtable.h"
#include "net/packetqueue.h"

#include <cstring>

namespace {

constexpr std::size_t kPacketHeadBytes = 4; // the id and the 16-bit length

} // namespace

EFrameResult FramePacket(CPacketQueue& received, std::span<std::uint8_t> buffer, std::size_t& length)
{
    const std::span<const std::uint8_t> unread = received.Unread();
    if (unread.size() < 2) {
        return EFrameResult::Incomplete;
    }
    const SPacketInfo info = CPacketLengthTable::GetInfo(unread[0] | (unread[1] << 8));
    std::size_t total = 0;
    if (info.kind == 1) {
        total = static_cast<std::size_t>(info.length);
    } else {
        if (unread.size() < kPacketHeadBytes) {
            return EFrameResult::Incomplete;
        }
        total = static_cast<std::size_t>(unread[2] | (unread[3] << 8));
        // A length below the head would frame a packet shorter than its own head (and a
        // length of 0 would never move the stream on); below the minimum a handler would read
        // fields the packet does not have.
        if (total < kPacketHeadBytes || total < static_cast<std::size_t>(info.length)) {
            return EFrameResult::Malformed;
        }
    }
    if (total > buffer.size()) {
        return EFrameResult::Malformed;
    }
    if (total > unread.size()) {
        return EFrameResult::Incomplete;
    }
    std::memcpy(buffer.data(), unread.data(), total);
    received.Skip(total);
    length = total;
    return EFrameResult::Packet;
}
