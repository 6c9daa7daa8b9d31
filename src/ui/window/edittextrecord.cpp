#include "ui/window/edittextrecord.h"

#include "nlib/bytereader.h"

#include <algorithm>

SEditTextRecord ParseEditTextRecord(std::span<const std::uint8_t> data, std::size_t maxTexts)
{
    SEditTextRecord record;
    NByteReader reader(data);
    const std::int32_t count = reader.ReadI32();
    if (reader.Failed() || count <= 0) {
        return record;
    }
    record.consumedBytes = reader.Position();
    const std::size_t wanted = std::min(maxTexts, std::size_t(count));
    for (std::size_t i = 0; i < wanted; ++i) {
        const std::int32_t length = reader.ReadI32();
        if (reader.Failed() || length < 0 || std::size_t(length) > reader.Remaining()) {
            break;
        }
        const std::span<const std::uint8_t> bytes = reader.ReadSpan(std::size_t(length));
        record.texts.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        record.consumedBytes = reader.Position();
    }
    return record;
}
