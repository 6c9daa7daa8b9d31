/*
 * Turns the bytes of a replay file into a head, an index, blocks and packets. ReadReplayHead comes
 * first: the date and time words it finds are the key with which later reads unscramble their
 * bytes. Data blocks are then read in two steps, the head at an offset and the packet behind it.
 * No state is kept between calls, so the caller carries the head, the index and the offsets.
 */
#include "net/replayreader.h"

#include "nlib/bytereader.h"

namespace {

// Compares by subtraction because offset + length could wrap around. With a size of 100, offset 90
// and length 10 fit, while length 11 does not; an offset past the end fails before the
// subtraction.
bool Fits(const IReplayStorage& storage, std::uint64_t offset, std::uint64_t length)
{
    const std::uint64_t size = storage.Size();
    return offset <= size && length <= size - offset;
}

// The time stamp of the data block before the last one the header counts; the walk stops at
// the end of the file.
std::uint32_t RecomputeTotalTime(IReplayStorage& storage, const SReplayHead& head, const ReplayIndex& index)
{
    const SReplayIndexEntry& stream = index[kReplayDataKind];
    if (stream.kind != kReplayDataKind || stream.offset == 0) {
        return 0;
    }
    std::uint32_t time = 0;
    std::uint64_t offset = stream.offset;
    // Counting starts at 1, so a block count of 3 visits two heads and returns the second one's
    // time. A count of 0 or 1 visits none and gives 0.
    for (std::uint32_t block = 1; block < head.blockCount; ++block) {
        const std::optional<SReplayDataHead> dataHead = ReadReplayDataHead(storage, offset);
        if (!dataHead) {
            break;
        }
        time = dataHead->timeMs;
        // Steps over the packet without reading it; only the heads matter here.
        offset += kReplayDataHeadBytes + dataHead->length;
    }
    return time;
}

} // namespace

bool ReadReplayHead(IReplayStorage& storage, SReplayHead& head, ReplayIndex& index)
{
    // Both results are cleared first and filled only at the very end, so a failure never leaves
    // half a head with the caller.
    head = SReplayHead {};
    index = ReplayIndex {};
    std::array<std::uint8_t, kReplayMagicBlockBytes> magicBlock {};
    std::array<std::uint8_t, kReplayIndexBytes> indexBytes {};
    if (!storage.ReadAt(kReplayMagicOffset, magicBlock) || !storage.ReadAt(kReplayIndexOffset, indexBytes)) {
        return false;
    }
    NByteReader magicReader(magicBlock);
    SReplayHead read;
    read.magic = magicReader.ReadU32();
    read.dateWord = magicReader.ReadU32();
    read.timeWord = magicReader.ReadU32();
    if (read.magic != kReplayMagic && read.magic != kReplayMagicOpen) {
        return false;
    }
    const ReplayIndex readIndex = DecodeReplayIndex(indexBytes);
    // The date and time words must already be in `read`, since ReadReplayBlock unscrambles the
    // header block with them.
    const std::vector<std::uint8_t> headerBlock = ReadReplayBlock(storage, readIndex[kReplayHeaderKind], read);
    if (readIndex[kReplayHeaderKind].kind != kReplayHeaderKind || !ParseReplayHeaderBlock(headerBlock, read)) {
        return false;
    }
    if (read.magicCopy != read.magic) {
        read.totalTimeMs = RecomputeTotalTime(storage, read, readIndex);
    }
    head = read;
    index = readIndex;
    return true;
}

std::vector<std::uint8_t> ReadReplayBlock(
    IReplayStorage& storage, const SReplayIndexEntry& entry, const SReplayHead& head)
{
    // This check comes before the allocation, so a damaged length can't request more memory than
    // the file's own size.
    if (entry.offset == 0 || entry.length == 0 || !Fits(storage, entry.offset, entry.length)) {
        return {};
    }
    std::vector<std::uint8_t> block(entry.length);
    if (!storage.ReadAt(entry.offset, block)) {
        return {};
    }
    ScrambleReplayBlock(block, head.dateWord, head.timeWord);
    return block;
}

std::optional<SReplayDataHead> ReadReplayDataHead(IReplayStorage& storage, std::uint64_t offset)
{
    std::array<std::uint8_t, kReplayDataHeadBytes> bytes {};
    if (!Fits(storage, offset, bytes.size()) || !storage.ReadAt(offset, bytes)) {
        return std::nullopt;
    }
    return DecodeReplayDataHead(bytes);
}

std::optional<std::vector<std::uint8_t>> ReadReplayPacket(
    IReplayStorage& storage, std::uint64_t offset, const SReplayDataHead& dataHead, const SReplayHead& head)
{
    const std::uint64_t packetOffset = offset + kReplayDataHeadBytes;
    if (dataHead.length < 2 || !Fits(storage, packetOffset, dataHead.length)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> packet(dataHead.length);
    if (!storage.ReadAt(packetOffset, packet)) {
        return std::nullopt;
    }
    ScrambleReplayBlock(packet, head.dateWord, head.timeWord);
    // Must follow the unscrambling, because the check needs the packet's plain bytes.
    if (!IsReplayPacketLengthValid(packet)) {
        return std::nullopt;
    }
    return packet;
}
