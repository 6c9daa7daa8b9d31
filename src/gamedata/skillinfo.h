#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A prerequisite of a skill: the skill and the level it must have.
struct SNeededSkill {
    int skillId = 0;
    int level = 0;
};

// One skill of a skill list: the records the skill-list packets send, and the skill-tree
// entries the skill-tree script adds. A plain record copied by value; it owns its id name,
// since the Lua text it came from may be collected once the script chunk has ended.
struct SSkillInfo {
    int m_valid = 0; // 1 for a record filled from a list
    int m_skillId = 0;
    int m_type = 0; // the target kind; 0 for a passive skill
    int m_level = 0;
    int m_spCost = 0;
    int m_upgradable = 0;
    int m_range = 0;
    std::string m_idName = "Unknown-Skill"; // the name of the skill's icon picture
    int m_cell = 0; // position in the skill-tree window, counted row by row
    int m_maxLevel = 0; // the skill-tree script's fifth argument
    int m_raisable = 0; // its sixth
    std::vector<SNeededSkill> m_neededSkills; // in the order the script adds them
    // Two values the server sets for the skill after the list (the skill-values notice).
    int m_value1 = 0;
    int m_value2 = 0;

    // Script look-ups on the main Lua state for this record's skill; on failure (no state,
    // no function, a script error, which the bridge has boxed) 0, "Unknown-Skill" and
    // "Zero Skill".
    int GetLevelUseSpAmount(int level) const;
    std::string GetSkillName() const;
    std::string GetSkillIdName() const;
};

// The same look-ups by skill id. The display name of 5042 is the one of 5028, and of 5043
// the one of 5036.
std::string GetSkillName(int skillId);
// The display name into `text`, which keeps its buffer: a skill shout is built there.
void AssignSkillName(std::string& text, int skillId);
std::string GetSkillIdName(int skillId);
bool IsLevelUseSkill(int skillId);

// Fixed lists the game mode and the actors consult: skills that may be aimed at a friendly
// actor, those that may while Shift is held, and whether a skill starts an effect on its
// caster.
bool IsFriendTargetSkill(std::int32_t skillId);
bool IsShiftFriendTargetSkill(std::int32_t skillId);
bool ShowsSkillUseEffect(std::int32_t skillId);
