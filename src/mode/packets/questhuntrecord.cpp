/*
 * Converts the hunt part of quest packets into the fixed slots of a quest, finds the slot a later
 * progress packet refers to, and splits the end time into date fields. One reader serves all
 * record layouts by moving its offsets according to the layout. Callers must pass a slot within
 * the quest's arrays, as it is not checked here.
 */
#include "mode/packets/questhuntrecord.h"

#include "appbase/language.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "state/clientstate.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Leaves room for the closing zero.
constexpr std::size_t kQuestHuntNameMaxBytes = kHuntMonsterNameBytes - 1;
constexpr int kQuestHunt4249Msg = 3558;
constexpr int kQuestHunt4250Msg = 3559;
constexpr int kQuestJobNameSex = 99;

} // namespace

void ReadQuestHunt(const CPacketView& record, const SQuestHuntLayout& layout, SOngoingQuestInfo& quest, std::size_t slot)
{
    // A 64-bit id pushes every later field back by 4: the monster id moves from 8 to 12, and the
    // name, with a goal, from 20 to 24.
    const std::size_t shift = layout.wideId ? 4 : 0;
    quest.huntIds[slot] = layout.wideId ? record.I64(0) : record.I32(0);
    quest.huntConditionFlags[slot] = record.U32(4 + shift);
    const std::uint32_t monster = record.U32(8 + shift);
    quest.huntMonsterIds[slot] = monster;
    quest.huntMinLevels[slot] = record.I16(12 + shift);
    quest.huntMaxLevels[slot] = record.I16(14 + shift);
    quest.huntCounts[slot] = record.I16(16 + shift);
    if (layout.withGoal) {
        quest.huntGoals[slot] = record.I16(18 + shift);
    }
    const std::size_t nameAt = (layout.withGoal ? 20 : 18) + shift;
    const int job = static_cast<int>(monster);
    std::string name;
    if (CClientState::IsMonsterJob(job)) {
        name = record.Name(nameAt);
    } else if (job == 4249) {
        name = GetMsgString(kQuestHunt4249Msg);
    } else if (job == 4250) {
        name = GetMsgString(kQuestHunt4250Msg);
    } else {
        name = g_clientState.GetJobName(job, kQuestJobNameSex);
    }
    name = CutAtCharacter(name, kQuestHuntNameMaxBytes);
    std::array<char, kHuntMonsterNameBytes>& field = quest.huntMonsterNames[slot];
    // The whole field is zeroed first, so a shorter name leaves nothing of an older one and always
    // ends in a zero.
    field.fill(0);
    std::copy(name.begin(), name.end(), field.begin());
}

int FindQuestHuntSlot(const SOngoingQuestInfo& quest, std::uint32_t targetId, std::optional<std::uint32_t> secondId)
{
    for (std::size_t slot = 0; slot < quest.huntIds.size(); ++slot) {
        const auto id = static_cast<std::uint64_t>(quest.huntIds[slot]);
        // A slot id of 0x0000000500000007 matches target 7 when no second id is given, or when the
        // second id is 5.
        if (static_cast<std::uint32_t>(id) == targetId
            && (!secondId || static_cast<std::uint32_t>(id >> 32) == *secondId)) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}

void SetQuestEndTime(SOngoingQuestInfo& quest, std::int32_t endTime)
{
    const plat::LocalTime end = plat::LocalTimeAt(std::max<std::int32_t>(endTime, 0));
    quest.endYear = static_cast<std::int16_t>(end.year);
    quest.endMonth = static_cast<std::int16_t>(end.month);
    quest.endDay = static_cast<std::int16_t>(end.day);
    // For a time of 0 the hour and minute keep the values they had, while the date fields are
    // still set.
    if (endTime != 0) {
        quest.endHour = static_cast<std::int16_t>(end.hour);
        quest.endMinute = static_cast<std::int16_t>(end.minute);
    }
}
