#include "net/packetframer.h"

#include "net/packetlengthtable.h"
#include "net/packetqueue.h"

#include <array>

namespace {

constexpr std::size_t kPacketHeadBytes = 4; // the id and the 16-bit length

} // namespace

EFrameResult FramePacket(CPacketQueue& received, std::span<std::uint8_t> buffer, std::size_t& length)
{
    std::array<std::uint8_t, kPacketHeadBytes> head {};
    if (!received.Peek(std::span(head).first(2))) {
        return EFrameResult::Incomplete;
    }
    const int id = head[0] | (head[1] << 8);
    const SPacketInfo info = CPacketLengthTable::GetInfo(id);
    std::size_t total = 0;
    if (info.kind == 1) {
        total = static_cast<std::size_t>(info.length);
    } else {
        if (!received.Peek(head)) {
            return EFrameResult::Incomplete;
        }
        total = static_cast<std::size_t>(head[2] | (head[3] << 8));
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
    if (!received.Read(buffer.first(total))) {
        return EFrameResult::Incomplete;
    }
    length = total;
    return EFrameResult::Packet;
}
