// Random bytes arrive in chunks of a size the input chooses; every whole packet is framed
// out as the connection does, a malformed length drops the queue, and the queue never holds
// more than what arrived.
#include "net/packetframer.h"
#include "net/packetlengthtable.h"
#include "net/packetqueue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t chunkBytes = 1 + data[0] % 64 * 32;
    std::span<const std::uint8_t> input(data + 1, size - 1);
    CPacketQueue received;
    std::vector<std::uint8_t> buffer(65536);
    std::size_t arrived = 0;
    while (!input.empty()) {
        const std::span<const std::uint8_t> chunk = input.first(std::min(chunkBytes, input.size()));
        input = input.subspan(chunk.size());
        if (!received.Write(chunk)) {
            std::abort();
        }
        arrived += chunk.size();
        for (;;) {
            std::size_t length = 0;
            const EFrameResult result = FramePacket(received, buffer, length);
            if (result == EFrameResult::Incomplete) {
                break;
            }
            if (result == EFrameResult::Malformed) {
                received.Reset();
                arrived = 0;
                break;
            }
            const int id = buffer[0] | (buffer[1] << 8);
            const SPacketInfo info = CPacketLengthTable::GetInfo(id);
            const std::size_t carried = length >= 4 ? static_cast<std::size_t>(buffer[2] | (buffer[3] << 8)) : 0;
            if (length < 2 || length > buffer.size() || (info.kind == 1 && length != std::size_t(info.length))
                || (info.kind != 1 && (length != carried || length < std::size_t(info.length)))) {
                std::abort();
            }
        }
        if (received.GetSize() > arrived) {
            std::abort();
        }
    }
    return 0;
}
