// The replay block of the ongoing quest list, which a recording stores and a replay reads
// back when it enters the world.
//
// Layout, little-endian, no padding:
//   0   u32  number of quests
//   then per quest in ascending id order, a 24-byte quest entry:
//     0 u32 quest id, 4 u8 state, 5 u8 0, 6 i16 hunt count, 8..17 five i16 end year, month,
//     day, hour and minute, 18..23 zero
//   followed by one 44-byte hunt entry per slot in use:
//     0 u32 hunt id (low half), 4 u32 condition flags, 8 u32 monster id, 12 i16 minimum level,
//     14 i16 maximum level, 16 i16 count, 18 i16 goal, 20..43 monster name, NUL-terminated
#include "gamedata/questreplayblock.h"

#include "nlib/bytereader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kQuestEntryBytes = 24;
constexpr std::size_t kHuntEntryBytes = 44;
constexpr std::size_t kHuntNameBytes = 24;

class CBlockWriter {
public:
    template <class T> void Put(T value)
    {
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            m_bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
        }
    }
    void PutZeros(std::size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
    // The text up to its NUL, cut to leave room for one in the field, then zeros.
    void PutName(const char* name, std::size_t nameBytes, std::size_t fieldBytes)
    {
        const std::size_t length = std::min(strnlen(name, nameBytes), fieldBytes - 1);
        m_bytes.insert(m_bytes.end(), name, name + length);
        PutZeros(fieldBytes - length);
    }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

int HuntSlotsInUse(const SOngoingQuestInfo& record)
{
    return std::clamp<int>(record.huntCount, 0, kQuestHuntSlots);
}

} // namespace

std::size_t QuestReplayBlockSize(const std::map<std::uint32_t, SOngoingQuestInfo>& quests)
{
    std::size_t size = 4;
    for (const auto& [questId, record] : quests) {
        size += kQuestEntryBytes + kHuntEntryBytes * static_cast<std::size_t>(HuntSlotsInUse(record));
    }
    return size;
}

std::vector<std::uint8_t> WriteQuestReplayBlock(const std::map<std::uint32_t, SOngoingQuestInfo>& quests)
{
    CBlockWriter writer;
    writer.Put(static_cast<std::uint32_t>(quests.size()));
    for (const auto& [questId, record] : quests) {
        const int slots = HuntSlotsInUse(record);
        writer.Put(questId);
        writer.Put(record.state);
        writer.Put(std::uint8_t { 0 });
        writer.Put(static_cast<std::int16_t>(slots));
        for (const std::int16_t value : { record.endYear, record.endMonth, record.endDay, record.endHour, record.endMinute }) {
            writer.Put(value);
        }
        writer.PutZeros(6);
        for (std::size_t slot = 0; slot < static_cast<std::size_t>(slots); ++slot) {
            writer.Put(static_cast<std::uint32_t>(record.huntIds[slot]));
            writer.Put(record.huntConditionFlags[slot]);
            writer.Put(record.huntMonsterIds[slot]);
            writer.Put(record.huntMinLevels[slot]);
            writer.Put(record.huntMaxLevels[slot]);
            writer.Put(record.huntCounts[slot]);
            writer.Put(record.huntGoals[slot]);
            writer.PutName(record.huntMonsterNames[slot].data(), kHuntMonsterNameBytes, kHuntNameBytes);
        }
    }
    return writer.Take();
}

SQuestReplayBlock ReadQuestReplayBlock(std::span<const std::uint8_t> block)
{
    SQuestReplayBlock result;
    NByteReader reader(block);
    const std::uint32_t count = reader.ReadU32();
    if (reader.Failed() || count > reader.Remaining() / kQuestEntryBytes) {
        return result;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        SQuestReplayEntry entry;
        SOngoingQuestInfo& record = entry.record;
        entry.questId = reader.ReadU32();
        record.state = reader.ReadU8();
        reader.Skip(1);
        const std::int16_t huntCount = reader.ReadI16();
        for (std::int16_t* field : { &record.endYear, &record.endMonth, &record.endDay, &record.endHour, &record.endMinute }) {
            *field = reader.ReadI16();
        }
        reader.Skip(6);
        // The block holds every hunt entry its count names (none for a negative count); only
        // the first three fit a record, the rest are stepped over.
        const int entries = std::max<int>(huntCount, 0);
        if (reader.Failed() || static_cast<std::size_t>(entries) > reader.Remaining() / kHuntEntryBytes) {
            return result;
        }
        record.SetHuntCount(entries);
        for (int slot = 0; slot < entries; ++slot) {
            if (slot >= kQuestHuntSlots) {
                reader.Skip(kHuntEntryBytes);
                continue;
            }
            const auto at = static_cast<std::size_t>(slot);
            record.huntIds[at] = reader.ReadI32();
            record.huntConditionFlags[at] = reader.ReadU32();
            record.huntMonsterIds[at] = reader.ReadU32();
            record.huntMinLevels[at] = reader.ReadI16();
            record.huntMaxLevels[at] = reader.ReadI16();
            record.huntCounts[at] = reader.ReadI16();
            record.huntGoals[at] = reader.ReadI16();
            const std::string name = reader.ReadFixedString(kHuntNameBytes);
            std::memcpy(record.huntMonsterNames[at].data(), name.data(), std::min(name.size(), kHuntNameBytes - 1));
        }
        result.quests.push_back(std::move(entry));
    }
    result.complete = true;
    return result;
}
