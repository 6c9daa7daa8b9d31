#include "net/replayformat.h"
#include "net/replayreader.h"
#include "support/replaymemorystorage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

// A whole replay file: its head, every block of the index, then the data blocks as playback
// reads them, until the count of the header or the first block that ends the playback.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReplayMemoryStorage storage(std::vector<std::uint8_t>(data, data + size));
    SReplayHead head;
    ReplayIndex index {};
    if (!ReadReplayHead(storage, head, index)) {
        return 0;
    }
    for (const SReplayIndexEntry& entry : index) {
        const std::vector<std::uint8_t> block = ReadReplayBlock(storage, entry, head);
        Check(block.empty() || block.size() == entry.length);
        Check(block.size() <= size);
    }
    if (index[kReplayDataKind].kind != kReplayDataKind || index[kReplayDataKind].offset == 0) {
        return 0;
    }
    std::uint64_t offset = index[kReplayDataKind].offset;
    for (std::uint32_t read = 0; read < head.blockCount; ++read) {
        const auto dataHead = ReadReplayDataHead(storage, offset);
        if (!dataHead) {
            break;
        }
        const auto packet = ReadReplayPacket(storage, offset, *dataHead, head);
        if (!packet) {
            break;
        }
        Check(packet->size() == dataHead->length && IsReplayPacketLengthValid(*packet));
        offset += kReplayDataHeadBytes + dataHead->length;
    }
    return 0;
}
