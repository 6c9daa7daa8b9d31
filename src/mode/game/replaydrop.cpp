/*
 * Converts a window drop to a replay record and back. The encoder appends the fields to a payload
 * in a fixed order and has windowreplay::MakeRecord wrap it; the decoder reads them in that same
 * order, so a change to one side needs the same change in the other. Malformed records give no
 * drop instead of a partly filled one.
 */
#include "mode/game/replaydrop.h"

#include "nlib/bytereader.h"
#include "ui/window/windowreplayrecord.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::size_t kDropTextBytes = 100;
constexpr std::size_t kDropFixedBytes = 376;
constexpr std::size_t kDropOptionBytes = 5;
constexpr std::uint32_t kDropMaxOptions = 5;

void DropPutU8(std::vector<std::uint8_t>& out, std::uint8_t value)
{
    out.push_back(value);
}

void DropPutU16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void DropPutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(std::uint8_t(value >> shift));
    }
}

void DropPutText(std::vector<std::uint8_t>& out, std::string_view text)
{
    // Cut at the first zero byte and at 99 bytes, so at least one zero ends the field. "sword"
    // becomes 5 bytes and 95 zeros.
    text = text.substr(0, std::min(text.find('\0'), kDropTextBytes - 1));
    out.insert(out.end(), text.begin(), text.end());
    out.resize(out.size() + kDropTextBytes - text.size(), 0);
}

} // namespace

std::vector<std::uint8_t> EncodeReplayDrop(const SReplayDrop& drop)
{
    const SItemDragRecord& d = drop.drag;
    std::vector<std::uint8_t> payload;
    payload.reserve(kReplayDropBytes);
    for (const int value : { drop.windowId, drop.x, drop.y, d.m_kind, d.m_index, d.m_location, d.m_wearState,
             d.m_count, d.m_slot, d.m_itemType, d.m_refine }) {
        // Negative values keep their bit pattern: -1 is written as four 0xFF bytes and read back
        // as -1.
        DropPutU32(payload, std::uint32_t(value));
    }
    DropPutU8(payload, d.m_identified);
    DropPutText(payload, d.m_resName);
    DropPutText(payload, d.m_itemName);
    DropPutText(payload, d.m_skillName);
    DropPutU32(payload, std::uint32_t(d.m_skillLevel));
    for (const std::uint32_t card : d.m_cards) {
        DropPutU32(payload, card);
    }
    DropPutU8(payload, d.m_isSkill);
    // The decoder restores no options for a count above 5, so the written count is held within 0
    // to 5.
    const auto count = std::uint32_t(std::clamp(d.m_optionCount, 0, int(kDropMaxOptions)));
    DropPutU32(payload, count);
    // Unused options are written too, which keeps the record's length independent of the count.
    for (const SItemOption& option : d.m_options) {
        DropPutU16(payload, option.m_id);
        DropPutU16(payload, option.m_value);
        DropPutU8(payload, option.m_param);
    }
    return windowreplay::MakeRecord(windowreplay::kItemDropKind, payload);
}

std::optional<SReplayDrop> DecodeReplayDrop(std::span<const std::uint8_t> record)
{
    NByteReader reader(record);
    reader.Skip(4);
    // The size test ensures that everything up to and including the option count is present before
    // it is read.
    if (reader.ReadU16() != record.size() || record.size() < kDropFixedBytes) {
        return std::nullopt;
    }
    SReplayDrop drop;
    SItemDragRecord& d = drop.drag;
    drop.windowId = reader.ReadI32();
    drop.x = reader.ReadI32();
    drop.y = reader.ReadI32();
    for (int* field : { &d.m_kind, &d.m_index, &d.m_location, &d.m_wearState, &d.m_count, &d.m_slot, &d.m_itemType,
             &d.m_refine }) {
        *field = reader.ReadI32();
    }
    d.m_identified = reader.ReadU8();
    d.m_resName = reader.ReadFixedString(kDropTextBytes);
    d.m_itemName = reader.ReadFixedString(kDropTextBytes);
    d.m_skillName = reader.ReadFixedString(kDropTextBytes);
    d.m_skillLevel = reader.ReadI32();
    for (std::uint32_t& card : d.m_cards) {
        card = reader.ReadU32();
    }
    d.m_isSkill = reader.ReadU8();
    const std::uint32_t count = reader.ReadU32();
    d.m_optionCount = 0;
    // A larger count is not an error: the drop is still returned, with its option count at 0.
    if (count <= kDropMaxOptions) {
        // Only whole options count: a record of 390 bytes has 14 left, room for 2, so a count of 3
        // is refused.
        if (count > reader.Remaining() / kDropOptionBytes) {
            return std::nullopt;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            SItemOption& option = d.m_options[i];
            option.m_id = reader.ReadU16();
            option.m_value = reader.ReadU16();
            option.m_param = reader.ReadU8();
        }
        d.m_optionCount = int(count);
    }
    if (reader.Failed()) {
        return std::nullopt;
    }
    return drop;
}
