/*
 * Walks a block of tagged records front to back with a single reader, swallowing the opening
 * record and counting those passed to the callback.
 */
#include "mode/replayrecordlist.h"

#include "nlib/bytereader.h"

namespace {

constexpr std::size_t kHeaderBytes = 6;

} // namespace

int ReadReplayRecordList(std::span<const std::uint8_t> block, std::uint16_t startTag,
    const std::function<void(std::uint16_t tag, std::span<const std::uint8_t> payload)>& visit)
{
    NByteReader reader(block);
    bool started = false;
    int visited = 0;
    while (reader.Has(kHeaderBytes)) {
        const std::uint16_t tag = reader.ReadU16();
        const std::uint32_t length = reader.ReadU32();
        if (!reader.Has(length)) {
            break;
        }
        const std::span<const std::uint8_t> payload = reader.ReadSpan(length);
        if (!started) {
            if (tag != startTag) {
                break;
            }
            started = true;
            continue;
        }
        // The cast wraps the sum to 16 bits like the tag: start tag 0xFFFF ends at tag 0, which
        // the int sum 0x10000 would never equal.
        if (tag == static_cast<std::uint16_t>(startTag + 1)) {
            break;
        }
        visit(tag, payload);
        ++visited;
    }
    return visited;
}
