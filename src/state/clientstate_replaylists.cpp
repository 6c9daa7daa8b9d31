// The item lists, slot sets and shortcut banks of the replay snapshot.
#include "state/clientstate.h"

#include "nlib/bytereader.h"
#include "state/replayfield.h"

namespace {

// Decodes the payloads of item lists and slot sets, and both encodes and decodes shortcut entries.
// Items pass one by one through DecodeItem into a bounded list or a fixed slot set, while a
// shortcut has a fixed image of 7 bytes: kind 1, id 4, level 2.
constexpr std::size_t kShortcutEntryBytes = 7;

int DecodeItem(std::span<const std::uint8_t> bytes, SItemInfo& item)
{
    return item.ReadTagged(bytes);
}

} // namespace

void CClientState::ReadReplayItemList(
    std::span<const std::uint8_t> payload, std::list<SItemInfo>& items, std::size_t bound)
{
    ReadReplayRecords<SItemInfo>(
        payload, DecodeItem, [&](SItemInfo&& item) { return AppendBelowBound(items, std::move(item), bound); });
}

void CClientState::ReadReplayItemSlots(std::span<const std::uint8_t> payload, SlotSet& slots)
{
    std::size_t next = 0;
    ReadReplayRecords<SItemInfo>(payload, DecodeItem, [&](SItemInfo&& item) {
        slots[next++] = item;
        // False after the last slot ends the run, which keeps `next` from indexing past the set. A
        // shorter payload leaves the remaining slots as they were.
        return next < slots.size();
    });
}

std::vector<std::uint8_t> CClientState::EncodeReplayShortcuts(std::span<const SShortcutEntry> entries)
{
    std::vector<std::uint8_t> out;
    out.reserve(entries.size() * kShortcutEntryBytes);
    for (const SShortcutEntry& entry : entries) {
        out.push_back(entry.kind);
        // Low byte first: id 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(entry.id >> (8 * i)));
        }
        for (int i = 0; i < 2; ++i) {
            out.push_back(static_cast<std::uint8_t>(entry.level >> (8 * i)));
        }
    }
    return out;
}

void CClientState::DecodeReplayShortcuts(std::span<const std::uint8_t> payload, std::span<SShortcutEntry> entries)
{
    // Encoding the current entries first gives a full-size image, so a short payload replaces only
    // its beginning and the reader has bytes for every entry. With 10 bytes, entry 0 changes and
    // so do the kind and two low id bytes of entry 1. Surplus payload bytes are dropped.
    std::vector<std::uint8_t> image = EncodeReplayShortcuts(entries);
    std::copy_n(payload.begin(), std::min(payload.size(), image.size()), image.begin());
    NByteReader reader(image);
    for (SShortcutEntry& entry : entries) {
        entry.kind = reader.ReadU8();
        entry.id = reader.ReadU32();
        entry.level = reader.ReadU16();
    }
}
