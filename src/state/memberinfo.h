#pragma once

#include "gamedata/skillinfo.h"

#include <cstdint>
#include <string>
#include <vector>

// One party member or one friend. Stored records have m_valid set; the empty copy that a
// look-up gives when nothing matches has 0.
struct SMemberInfo {
    int m_valid = 0;
    int m_aid = 0; // account id
    int m_gid = 0; // character id, the key of the friend list
    std::string m_name;
    std::string m_mapName; // kept with the extension "rsw"
    int m_role = 0; // 0 leader, 1 member
    int m_isOffline = 0;
    std::uint32_t m_color = 0; // ARGB, by list position when added
    std::int16_t m_mapX = 0;
    std::int16_t m_mapY = 0;
    int m_state = 0;
    int m_job = 0;
    int m_level = 0;
    // The name's colour in the party windows (0x00BBGGRR); the whole-party lists set it by the
    // member's state, a single member's update leaves 0.
    std::uint32_t m_nameColor = 0;
};

// An entry of the skill windows' lists: a skill id and its value.
struct SSkillEntry {
    int m_skillId = 0;
    int m_value = 0;
};
