#include "nlib/replayblock.h"
#include "nlib/bytewriter.h"
#include "world/navirecords.h"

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

// What a read record writes reads back as the same record.
template <class Record, class Write, class Read> void CheckReadsBack(const Record& record, Write write, Read read)
{
    const std::vector<std::uint8_t> written = write(record);
    const auto again = read(written);
    Check(again && *again == record);
}

} // namespace

// The first byte chooses the reader: the search-result block, an object record, a link
// record, or a guide snapshot whose payloads go to every record reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // A copy of exactly the input's size, so that any read past the end is seen.
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    switch (data[0] % 4) {
    case 0:
        if (const auto records = ReadNaviResultBlock(bytes)) {
            std::vector<SNaviResultRecord> kept;
            for (const SNaviResultRecord& record : *records) {
                if (record.mapName.size() < SNaviResultRecord::kNameBytes) {
                    kept.push_back(record);
                }
            }
            const auto again = ReadNaviResultBlock(WriteNaviResultBlock(kept));
            Check(kept.empty() ? !again : again && *again == kept);
        }
        break;
    case 1:
        if (const auto object = ReadNaviObjectRecord(bytes)) {
            CheckReadsBack(
                *object,
                [](const SNaviObjectRecord& record) {
                    NByteWriter writer;
                    WriteNaviObjectRecord(writer, record);
                    return writer.Take();
                },
                [](std::span<const std::uint8_t> written) { return ReadNaviObjectRecord(written); });
        }
        break;
    case 2:
        if (const auto link = ReadNaviLinkRecord(bytes)) {
            CheckReadsBack(*link, WriteNaviLinkRecord,
                [](std::span<const std::uint8_t> written) { return ReadNaviLinkRecord(written); });
        }
        break;
    default: {
        const SReplaySectionRead read = WalkReplaySection(bytes, 8000, [](std::uint16_t, auto payload) {
            ReadNaviLinkRecord(payload);
            if (payload.size() >= 4) {
                ReadNaviObjectRecord(payload.subspan(4));
            }
        });
        Check(read.offset >= -1 && read.offset <= static_cast<std::int64_t>(bytes.size()));
        Check(!read.ended || read.offset >= 12);
        break;
    }
    }
    return 0;
}
