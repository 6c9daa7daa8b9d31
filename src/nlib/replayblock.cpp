/*
 * Writes tagged blocks and walks the sections built from them. The walk checks the opening tag,
 * then hands each block to the callback until the end tag, a cut-off block or too few bytes for a
 * header.
 */
#include "nlib/replayblock.h"

#include "nlib/bytereader.h"

void MakeReplayBlock(std::vector<std::uint8_t>& out, std::uint16_t tag, std::span<const std::uint8_t> payload)
{
    const auto length = static_cast<std::uint32_t>(payload.size());
    for (int i = 0; i < 2; ++i) {
        // Low byte first: tag 0x1234 goes out as 0x34, 0x12.
        out.push_back(static_cast<std::uint8_t>(tag >> (8 * i)));
    }
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    }
    out.insert(out.end(), payload.begin(), payload.end());
}

std::vector<std::uint8_t> MakeReplayBlock(std::uint16_t tag, std::span<const std::uint8_t> payload)
{
    std::vector<std::uint8_t> block;
    block.reserve(SReplayBlockHeader::kBytes + payload.size());
    MakeReplayBlock(block, tag, payload);
    return block;
}

bool BeginsReplaySection(std::span<const std::uint8_t> data, std::uint16_t baseTag)
{
    NByteReader reader(data);
    return reader.Has(SReplayBlockHeader::kBytes) && reader.ReadU16() == baseTag;
}

SReplaySectionRead WalkReplaySection(
    std::span<const std::uint8_t> data, std::uint16_t baseTag, const ReplayBlockApply& apply)
{
    if (!BeginsReplaySection(data, baseTag)) {
        return {};
    }
    NByteReader reader(data);
    // The opening block's length is not looked at; the next header is expected right after its six
    // bytes.
    reader.Seek(SReplayBlockHeader::kBytes);
    const std::uint16_t endTag = static_cast<std::uint16_t>(baseTag + 1);
    while (reader.Has(SReplayBlockHeader::kBytes)) {
        const std::uint16_t tag = reader.ReadU16();
        const std::uint32_t length = reader.ReadU32();
        // Tested before the length, so the end block's own length is ignored and the offset lies
        // just behind its header.
        if (tag == endTag) {
            return { static_cast<std::int64_t>(reader.Position()), true };
        }
        if (!reader.Has(length)) {
            break;
        }
        const std::span<const std::uint8_t> payload = reader.ReadSpan(length);
        apply(tag, payload);
    }
    // Leftover bytes count as consumed, so the offset is the data's length even after a cut-off
    // block.
    return { static_cast<std::int64_t>(data.size()), false };
}

std::int64_t ReadReplaySection(std::span<const std::uint8_t> data, std::uint16_t baseTag, const ReplayBlockApply& apply)
{
    return WalkReplaySection(data, baseTag, apply).offset;
}
