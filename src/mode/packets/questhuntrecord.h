#pragma once

#include "gamedata/questinfo.h"
#include "mode/packets/packetview.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// Where the fields of a quest's hunt record lie. Every layout starts with the hunt id (64-bit
// in the newer ones), then a condition word, the monster id, the two level bounds and the
// count; the records of the quest lists carry the goal after the count. The monster's name
// follows.
struct SQuestHuntLayout {
    std::size_t recordBytes;
    bool wideId;
    bool withGoal;
};

// Fills hunt slot `slot` (below kQuestHuntSlots) of the quest from one record. The name shown
// is the packet's for a monster, messages 3558 and 3559 for the ids 4249 and 4250, else the
// job name of the id, cut to the slot.
void ReadQuestHunt(const CPacketView& record, const SQuestHuntLayout& layout, SOngoingQuestInfo& quest, std::size_t slot);

// The first hunt slot that a progress packet names: the low half of the slot's hunt id is the
// target id and, where the packet carries one, the high half is the second id; -1 for none.
int FindQuestHuntSlot(const SOngoingQuestInfo& quest, std::uint32_t targetId, std::optional<std::uint32_t> secondId);

// The local date of the quest's end (seconds since 1970, a negative time as 0); the hour and
// the minute only when the quest has an end.
void SetQuestEndTime(SOngoingQuestInfo& quest, std::int32_t endTime);
