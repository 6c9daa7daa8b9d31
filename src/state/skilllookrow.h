#pragma once

#include <cstdint>
#include <limits>

// The built-in casting and use looks of skills: for a run of skill ids, the begin effect the
// caster shows and the motion it plays. CClientState::GetSkillCastInfo and GetSkillMotionInfo
// consult them when the script gives no begin effect.

// A value the row leaves as it was.
inline constexpr int kSkillLookKeep = std::numeric_limits<int>::min();

// Given rows carry the numbers the design gives; filled rows stand for skills whose pair the
// design does not give, and carry their table's most frequent pair.
enum class ESkillLookSource : std::uint8_t { Given, Filled };

enum class ESkillLookRule : std::uint8_t {
    None,
    ByCasterJob, // begin effect 510 instead for casters of job 4016 and above
    MinimalEffect, // begin effect 1430 instead while the minimal-effect option is on
};

struct SSkillLookRow {
    int first = 0;
    int last = 0;
    int beginEffect = kSkillLookKeep;
    int motion = kSkillLookKeep;
    ESkillLookSource source = ESkillLookSource::Given;
    ESkillLookRule rule = ESkillLookRule::None;
    const char* wave = nullptr; // played at once when the cast starts
};

// The row that holds the skill id; null when the skill keeps the defaults.
const SSkillLookRow* FindSkillCastLook(int skillId);
const SSkillLookRow* FindSkillUseLook(int skillId);
// The number of skill ids each table holds.
int SkillCastLookCount();
int SkillUseLookCount();
