/*
 * Reads arbitrary bytes as a quest replay block, checks each record's hunt count and names, then
 * collects the records by quest id and compares the written size with the computed one.
 */
#include "gamedata/questreplayblock.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SQuestReplayBlock read = ReadQuestReplayBlock({ data, size });
    std::map<std::uint32_t, SOngoingQuestInfo> quests;
    for (const SQuestReplayEntry& entry : read.quests) {
        if (entry.record.huntCount < 0 || entry.record.huntCount > kQuestHuntSlots) {
            __builtin_trap();
        }
        // Each name needs a zero inside its own array, or reading it as a C string would run past
        // the end.
        for (const auto& name : entry.record.huntMonsterNames) {
            if (std::memchr(name.data(), 0, name.size()) == nullptr) {
                __builtin_trap();
            }
        }
        // A repeated quest id keeps its last record, so the map can hold fewer quests than were
        // read.
        quests.insert_or_assign(entry.questId, entry.record);
    }
    // Whatever was read writes back to the size the list announces.
    if (WriteQuestReplayBlock(quests).size() != QuestReplayBlockSize(quests)) {
        __builtin_trap();
    }
    return 0;
}
