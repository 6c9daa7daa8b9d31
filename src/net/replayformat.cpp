/*
 * Converts the parts of a replay file between structs and their little-endian bytes, and checks
 * the length of packets taken from one. The functions work on memory only and do no file access.
 * The encoders do not scramble: the caller applies ScrambleReplayBlock to a finished block, and
 * undoes it with the same date and time words before parsing.
 */
#include "net/replayformat.h"

#include "net/packetlengthtable.h"
#include "nlib/bytereader.h"
#include "nlib/bytewriter.h"
#include "nlib/replayblock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint16_t kWindowRecordId = 0x08AE;
// The smallest length such a record can state: the id, two bytes that the check skips, and the
// length field itself.
constexpr std::size_t kWindowRecordHeader = 6;

void PutU32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void PutValueRecord(std::vector<std::uint8_t>& out, std::uint16_t tag, std::uint32_t value)
{
    NByteWriter payload;
    payload.U32(value);
    MakeReplayBlock(out, tag, payload.Data());
}

// Copies a payload into a field of at most the field's size; the rest of the field stays.
template <std::size_t N>
void TakeBytes(std::span<const std::uint8_t> payload, std::array<std::uint8_t, N>& field)
{
    std::copy_n(payload.begin(), std::min(payload.size(), N), field.begin());
}

template <class T>
void TakeValue(std::span<const std::uint8_t> payload, T& field)
{
    static_assert(sizeof(T) == 4);
    // Starting from the field's present bytes lets a short payload replace only the first ones: on
    // a little-endian machine, a field of 0x0102 and the single byte 5 give 0x0105.
    std::array<std::uint8_t, sizeof(T)> bytes {};
    std::memcpy(bytes.data(), &field, sizeof(T));
    TakeBytes(payload, bytes);
    NByteReader reader(bytes);
    field = static_cast<T>(reader.ReadU32());
}

void ApplyHeaderRecord(std::uint16_t tag, std::span<const std::uint8_t> payload, SReplayHead& head)
{
    switch (tag) {
    case kReplayTagMagicCopy: TakeValue(payload, head.magicCopy); break;
    case kReplayTagServiceType: TakeValue(payload, head.serviceType); break;
    case kReplayTagServerType: TakeValue(payload, head.serverType); break;
    case kReplayTagSex: TakeValue(payload, head.sex); break;
    case kReplayTagName: TakeBytes(payload, head.name); break;
    case kReplayTagMapRecord: TakeBytes(payload, head.mapRecord); break;
    case kReplayTagMapType: TakeValue(payload, head.mapType); break;
    case kReplayTagCellX: TakeValue(payload, head.cellX); break;
    case kReplayTagCellY: TakeValue(payload, head.cellY); break;
    case kReplayTagDirection: TakeValue(payload, head.direction); break;
    case kReplayTagTotalTime: TakeValue(payload, head.totalTimeMs); break;
    case kReplayTagBlockCount: TakeValue(payload, head.blockCount); break;
    case kReplayTagEndOffset: TakeValue(payload, head.endOffset); break;
    case kReplayTagOptions: TakeBytes(payload, head.options); break;
    default: break;
    }
}

} // namespace

void ScrambleReplayBlock(std::span<std::uint8_t> block, std::uint32_t dateWord, std::uint32_t timeWord)
{
    const std::uint32_t a = timeWord >> 3;
    const std::uint32_t b = dateWord >> 5;
    const std::size_t words = block.size() / 4;
    for (std::size_t k = 0; k < words; ++k) {
        // A date word of 96 and a time word of 16 give b = 3 and a = 2, so the first words are
        // XORed with 8 and 10. The count k starts with the span, so a block has to be passed
        // whole, from the same first byte, in both directions; in a 10-byte block the last two
        // bytes stay.
        const std::uint32_t key = (b + static_cast<std::uint32_t>(k) + 1) * a;
        for (std::size_t i = 0; i < 4; ++i) {
            block[4 * k + i] ^= static_cast<std::uint8_t>(key >> (8 * i));
        }
    }
}

std::uint32_t PackReplayDate(int year, int month, int day)
{
    // 17 May 2024 packs to 0x110507E8: day 0x11, month 0x05, year 0x07E8. The masks keep a value
    // too large for its field out of its neighbours.
    return (static_cast<std::uint32_t>(year) & 0xFFFF) | ((static_cast<std::uint32_t>(month) & 0xFF) << 16)
        | ((static_cast<std::uint32_t>(day) & 0xFF) << 24);
}

std::uint32_t PackReplayTime(int hour, int minute, int second)
{
    // 10:20:30 packs to 0x1E140A00; the lowest byte stays 0.
    return ((static_cast<std::uint32_t>(hour) & 0xFF) << 8) | ((static_cast<std::uint32_t>(minute) & 0xFF) << 16)
        | ((static_cast<std::uint32_t>(second) & 0xFF) << 24);
}

std::array<std::uint8_t, kReplayTextHeadBytes> MakeReplayTextHead()
{
    std::array<std::uint8_t, kReplayTextHeadBytes> head {};
    // The mark is the code-page 949 reference mark, written as its bytes so that the text is
    // the same whatever the compiler's character set.
    char text[kReplayTextHeadBytes] {};
    // The space after the two mark bytes also ends the hex escape, which would otherwise take in a
    // following hex digit. The text ends well before offset 95, and the bytes between stay zero.
    std::snprintf(text, sizeof(text), "<< Quenmark Replay File Version 0.%02d >>\r\n \xA1\xD8 Do not modify file! ",
        kReplayVersion);
    std::memcpy(head.data(), text, std::strlen(text));
    head[95] = '\r';
    head[96] = '\n';
    head[97] = 0;
    return head;
}

std::array<std::uint8_t, kReplayMagicBlockBytes> EncodeReplayMagicBlock(const SReplayHead& head)
{
    std::array<std::uint8_t, kReplayMagicBlockBytes> out {};
    PutU32(out, 0, head.magic);
    PutU32(out, 4, head.dateWord);
    PutU32(out, 8, head.timeWord);
    return out;
}

std::array<std::uint8_t, kReplayIndexBytes> EncodeReplayIndex(const ReplayIndex& index)
{
    NByteWriter writer;
    // Written field by field because the struct has padding in memory, while an entry in the file
    // takes exactly 10 bytes; 25 of them fill the 250-byte array.
    for (const SReplayIndexEntry& entry : index) {
        writer.U16(entry.kind);
        writer.U32(entry.length);
        writer.U32(entry.offset);
    }
    std::array<std::uint8_t, kReplayIndexBytes> out {};
    std::copy(writer.Data().begin(), writer.Data().end(), out.begin());
    return out;
}

ReplayIndex DecodeReplayIndex(std::span<const std::uint8_t, kReplayIndexBytes> bytes)
{
    ReplayIndex index {};
    NByteReader reader(bytes);
    for (int i = 0; i < kReplayIndexSlots; ++i) {
        SReplayIndexEntry entry;
        entry.kind = reader.ReadU16();
        entry.length = reader.ReadU32();
        entry.offset = reader.ReadU32();
        // This also keeps the subscript below within the 25 slots. The end entry of kind 111 stops
        // the loop here, so slot 24 stays zero in the result, as does each slot whose kind was not
        // met. A kind met twice keeps the later entry.
        if (entry.kind > kReplayLastKind) {
            break;
        }
        index[entry.kind] = entry;
    }
    return index;
}

std::vector<std::uint8_t> MakeReplayHeaderBlock(const SReplayHead& head)
{
    std::vector<std::uint8_t> out;
    // The begin record must come first and the end record last, since ParseReplayHeaderBlock
    // checks for the one and stops at the other. The records between are found by tag, so their
    // order does not matter to it.
    MakeReplayBlock(out, kReplayTagBegin, {});
    PutValueRecord(out, kReplayTagServiceType, static_cast<std::uint32_t>(head.serviceType));
    PutValueRecord(out, kReplayTagServerType, static_cast<std::uint32_t>(head.serverType));
    PutValueRecord(out, kReplayTagSex, static_cast<std::uint32_t>(head.sex));
    MakeReplayBlock(out, kReplayTagName, head.name);
    MakeReplayBlock(out, kReplayTagMapRecord, head.mapRecord);
    PutValueRecord(out, kReplayTagMapType, static_cast<std::uint32_t>(head.mapType));
    PutValueRecord(out, kReplayTagCellX, static_cast<std::uint32_t>(head.cellX));
    PutValueRecord(out, kReplayTagCellY, static_cast<std::uint32_t>(head.cellY));
    PutValueRecord(out, kReplayTagDirection, static_cast<std::uint32_t>(head.direction));
    PutValueRecord(out, kReplayTagTotalTime, head.totalTimeMs);
    PutValueRecord(out, kReplayTagBlockCount, head.blockCount);
    PutValueRecord(out, kReplayTagEndOffset, head.endOffset);
    MakeReplayBlock(out, kReplayTagOptions, head.options);
    PutValueRecord(out, kReplayTagMagicCopy, head.magicCopy);
    MakeReplayBlock(out, kReplayTagEnd, {});
    return out;
}

bool ParseReplayHeaderBlock(std::span<const std::uint8_t> block, SReplayHead& head)
{
    if (!BeginsReplaySection(block, kReplayTagBegin)) {
        return false;
    }
    NByteReader reader(block);
    // Only the record header is skipped, which relies on the begin record having no payload, as
    // MakeReplayHeaderBlock writes it.
    reader.Skip(SReplayBlockHeader::kBytes);
    while (reader.Has(SReplayBlockHeader::kBytes)) {
        const std::uint16_t tag = reader.ReadU16();
        const std::uint32_t length = reader.ReadU32();
        if (tag == kReplayTagEnd) {
            return true;
        }
        if (!reader.Has(length)) {
            // Records before this one are already applied, so after false the head may be partly
            // filled.
            return false;
        }
        ApplyHeaderRecord(tag, reader.ReadSpan(length), head);
    }
    // A block that runs out without an end record is accepted too, and leftover bytes too few for
    // a record header are ignored.
    return true;
}

std::array<std::uint8_t, kReplayDataHeadBytes> EncodeReplayDataHead(const SReplayDataHead& head)
{
    NByteWriter writer;
    writer.U32(head.frame);
    writer.U32(head.timeMs);
    writer.U16(head.length);
    std::array<std::uint8_t, kReplayDataHeadBytes> out {};
    std::copy(writer.Data().begin(), writer.Data().end(), out.begin());
    return out;
}

SReplayDataHead DecodeReplayDataHead(std::span<const std::uint8_t, kReplayDataHeadBytes> bytes)
{
    NByteReader reader(bytes);
    SReplayDataHead head;
    head.frame = reader.ReadU32();
    head.timeMs = reader.ReadU32();
    head.length = reader.ReadU16();
    return head;
}

bool IsReplayPacketLengthValid(std::span<const std::uint8_t> packet)
{
    NByteReader reader(packet);
    if (!reader.Has(2)) {
        return false;
    }
    const std::uint16_t id = reader.ReadU16();
    // Handled before the table is asked, so the table has no say over this id, whose length field
    // also sits two bytes later than in ordinary variable packets.
    if (id == kWindowRecordId) {
        if (!reader.Has(4)) {
            return false;
        }
        reader.Skip(2);
        const std::uint16_t length = reader.ReadU16();
        return length >= kWindowRecordHeader && length == packet.size();
    }
    const SPacketInfo info = CPacketLengthTable::GetInfo(id);
    if (info.kind == 1) {
        return static_cast<std::size_t>(info.length) == packet.size();
    }
    if (info.kind == 0) {
        const std::uint16_t length = reader.ReadU16();
        // The length is tested only together with Failed(), since a packet of two or three bytes
        // has no complete length field. With a minimum of 8, a 12-byte packet stating 12 passes,
        // while a 10-byte one stating 12 is refused.
        return !reader.Failed() && length == packet.size() && length >= info.length;
    }
    // An id that is absent or not described is refused; the length of 4 that GetInfo gives for it
    // is not used here.
    return false;
}
