#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSampleFiles;
struct SSampleManifest;

// The four sample skills the character casts from its shortcut bar, and how the test server
// answers them: one of each way the skill-use presentation shows a skill (a registry effect on
// the caster, a scripted effect on a monster, a ground unit with its effect, a status with its
// icon). The set, the test server's scenario and the end-to-end test read them from here.
struct SSampleSkill {
    enum class EAim { Self, Monster, Ground };
    int id = 0;
    EAim aim = EAim::Self;
    // Shortcut slot 0 to 3: keys 1 to 4.
    int slot = 0;
    int level = 1;
    // Milliseconds of casting before the skill goes off (0: none).
    int castMs = 0;
    // The element the casting notice names, which chooses the casting opener.
    int element = 0;
    // Ground skills: the unit the server places and its kind, and the milliseconds until the
    // server takes it away again.
    int unitId = 0;
    int unitKind = 0;
    int unitMs = 0;
    // Status skills: the status the server gives the caster, and for how long.
    int status = 0;
    int statusMs = 0;
    // The status's icon in the status column (below the effect textures) and its flat colour,
    // which no ground, sprite or other sample picture uses.
    std::string statusIcon {};
    std::uint32_t statusColour = 0;
    // The shortcut icon's name (the skill's id name in lower case), and the flat colour of
    // its icon and of every effect texture it brings, which no ground or sprite of the map uses.
    std::string iconName;
    std::uint32_t signature = 0;
    std::vector<std::string> textures;
    // Its .str clips, drawn with the last of its textures, and its waves (below "data\wav\").
    std::vector<std::string> clips;
    std::vector<std::string> waves;
};

std::vector<SSampleSkill> SampleSkills();
// The monster the aimed skills are cast at, standing beside the start cell: well within the
// skills' range, so the caster need not walk.
struct SSampleMonster {
    static constexpr unsigned kActorId = 110000010;
    static constexpr int kJob = 1002;
    static constexpr int kDx = 1;
    static constexpr int kDy = 0;
};
// The cell the ground skills are aimed at, beside the start cell on the side away from the
// monster: within the skills' range too.
struct SSampleGroundAim {
    static constexpr int kDx = -1;
    static constexpr int kDy = 0;
};
// The test server's scenario parts: the monster as a map actor, and the "skills" member.
std::string SampleSkillMonstersJson(const SSampleManifest& manifest);
std::string SampleSkillsScenarioJson();
// A clip of one drawn layer: the texture (below "data\texture\effect\") as a 128-pixel square
// over the screen point of its owner, opaque for the clip's kSkillClipFrames frames.
inline constexpr int kSkillClipFrames = 30;
std::vector<std::uint8_t> SampleClipOf(const std::string& texture);
// The skills' names and rules in the skill scripts.
void AddSampleSkills(CSampleFiles& files);
