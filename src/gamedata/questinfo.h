#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The records of the two quest lists of CRenewQuestMgr. The server sends only numbers; the
// texts come from the quest scripts. Plain values: the lists own copies.

// What an ongoing and a recommended quest share.
struct SQuestInfo {
    // Ongoing: the server's active flag (1 = active). Recommended: the flag behind the
    // player's check box (0 = cleared).
    std::uint8_t state = 1;
    std::string title;
    std::string iconName; // decides the type text
    std::string typeText;
    std::string summary;
    std::string npcSpriteName;
    std::string npcMapName; // with the coordinates, the navigation's destination
    std::int32_t npcX = 0;
    std::int32_t npcY = 0;
};

inline constexpr int kQuestHuntSlots = 3;
inline constexpr std::uint32_t kAnyHuntMonster = 31999;
inline constexpr std::size_t kHuntMonsterNameBytes = 51;

// A quest the own character has taken, with its hunt progress.
struct SOngoingQuestInfo : SQuestInfo {
    // The quest display lists the quest only when its state is 1 and this flag is set.
    bool simpleView = true;
    std::vector<std::string> descriptions;
    std::int16_t endYear = 0; // local calendar time of the end; shown only after 1970
    std::int16_t endMonth = 0;
    std::int16_t endDay = 0;
    std::int16_t endHour = 0;
    std::int16_t endMinute = 0;
    // Hunt slots in use, 0 to 3; every path that sets it keeps it in that range.
    std::int8_t huntCount = 0;
    std::array<std::uint32_t, kQuestHuntSlots> huntMonsterIds { kAnyHuntMonster, kAnyHuntMonster, kAnyHuntMonster };
    std::array<std::int16_t, kQuestHuntSlots> huntCounts {};
    std::array<std::array<char, kHuntMonsterNameBytes>, kQuestHuntSlots> huntMonsterNames {}; // NUL-terminated
    std::array<std::int16_t, kQuestHuntSlots> huntGoals {};
    std::array<std::int64_t, kQuestHuntSlots> huntIds {};
    std::array<std::uint32_t, kQuestHuntSlots> huntConditionFlags {}; // element, size and race bits
    std::array<std::int16_t, kQuestHuntSlots> huntMinLevels { -1, -1, -1 }; // 0 or below: none
    std::array<std::int16_t, kQuestHuntSlots> huntMaxLevels { -1, -1, -1 };
    std::string expReward;
    std::string jobExpReward;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rewardItems; // item id, count

    // Stores a hunt count kept in the range of the slots.
    void SetHuntCount(int count) { huntCount = static_cast<std::int8_t>(std::clamp(count, 0, kQuestHuntSlots)); }
};

// A quest the scripts suggest.
struct SRecommendedQuestInfo : SQuestInfo {
    std::string pictureName; // inside the quest window's picture folder
    std::array<std::vector<std::string>, 3> textLists; // one per text box of the detail view
};
