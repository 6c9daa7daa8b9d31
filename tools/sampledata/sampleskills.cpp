#include "sampleskills.h"

#include "samplefiles.h"
#include "samplemanifest.h"
#include "support/bmpwriter.h"
#include "support/strwriter.h"
#include "support/tgawriter.h"
#include "support/wavewriter.h"

#include <cstdint>

namespace {

// The skill scripts the client asks: names by id, reach, and no skill of the sample chooses a
// level.
constexpr const char* kSkillInfo = R"(SampleSkillNames = {
    [747] = { "SAMPLE_MEND", "Sample Mend" },
    [16] = { "SAMPLE_STONE", "Sample Stone" },
    [362] = { "SAMPLE_SANCTUM", "Sample Sanctum" },
    [748] = { "SAMPLE_GLORY", "Sample Glory" },
    -- The homunculus's and the mercenary's skills, which their skill windows list.
    [8001] = { "SAMPLE_HOMUN_MEND", "Sample Homunculus Mend" },
    [8002] = { "SAMPLE_HOMUN_GUARD", "Sample Guard" },
    [8006] = { "SAMPLE_HOMUN_BITE", "Sample Bite" },
    [8201] = { "SAMPLE_MERC_STRIKE", "Sample Strike" },
    [8207] = { "SAMPLE_MERC_VOLLEY", "Sample Volley of Arrows" },
    [10000] = { "GD_SAMPLE_BANNER", "Guild Banner" },
    [10001] = { "GD_SAMPLE_RALLY", "Rally Cry" },
    [10002] = { "GD_SAMPLE_STORE", "Guild Store" },
    [10003] = { "GD_SAMPLE_MARCH", "Forced March" },
    [10004] = { "GD_SAMPLE_WATCH", "Night Watch" },
    [10005] = { "GD_SAMPLE_MENDING", "Field Mending" },
    [10006] = { "GD_SAMPLE_BULWARK", "Bulwark" },
    [10007] = { "GD_SAMPLE_BEACON", "Lighthouse Beacon" },
    [10008] = { "GD_SAMPLE_SUPPLY", "Supply Lines" },
}

function GetSkillIdName(id)
    local names = SampleSkillNames[id]
    return names and names[1] or ""
end

function GetSkillName(id)
    local names = SampleSkillNames[id]
    return names and names[2] or ""
end

-- The description of a sample skill, for the skill description window.
function GetSkillDescript(job, id, fromList)
    local names = SampleSkillNames[id]
    if not names then
        return nil
    end
    return names[2] .. "\nA skill of the sample field.\nLevel 1 to 5, one cell of reach.\nSP: 10 at each level."
end

function IsLevelUseSkill(id)
    return false
end

function GetLevelUseSpAmount(id, level)
    return 0
end

function HaveSkillEffectInfo(id)
    return false
end

-- A skill reaches the range its skill list entry gives and one cell more.
function GetSkillAttackRange(id, level, maxLevel)
    return 1, 0
end
)";

constexpr const char* kEffectTextures = "data\\texture\\effect\\";
// The second texture of every status icon, which the icon's drawing asks for beside its own.
constexpr const char* kStatusIconBack = "white02.bmp";
constexpr const char* kSkillIcons = "data\\texture\\유저인터페이스\\item\\";

constexpr std::uint32_t kWaveMs = 120;
constexpr std::uint32_t kAimMark = 0x80E0E0E0;
// The colour of the heal effect's textures, which the mending and status skills share:
// magenta, but not 0xFF00FF, the colour key that the texture upload and the bitmap reader turn
// transparent.
constexpr std::uint32_t kMendColour = 0xE020E0;

} // namespace

std::vector<std::uint8_t> SampleClipOf(const std::string& texture)
{
    // Layer 0 is never drawn, so it is left empty and the picture is layer 1.
    SStrKeyFrame key;
    key.x = 320;
    key.y = 240;
    key.uv[2] = 1;
    key.uv[3] = 1;
    // The corners go round the quad.
    const float corners[4][2] = { { -64, -64 }, { 64, -64 }, { 64, 64 }, { -64, 64 } };
    for (int i = 0; i < 4; ++i) {
        key.cornerX[i] = corners[i][0];
        key.cornerY[i] = corners[i][1];
    }
    for (float& c : key.colour) {
        c = 255;
    }
    key.sourceBlend = 5;
    key.destinationBlend = 6;
    SStrKeyFrame last = key;
    last.frame = kSkillClipFrames - 1;
    return StrWriter().Header(60, kSkillClipFrames).Layer({}).Layer({ texture }, { key, last }).Build();
}

namespace {

// The look-up the client asks for a status icon; an empty name leaves it to its own table.
constexpr const char* kStatusIconLookup = R"(
function GetEFSTImgFileName(id, group)
    local icons = SampleStatusIcons[group]
    return icons and icons[id] or ""
end
)";

// The status icon script: the icon of each sample status by its icon group (1, the group of
// the built-in table's timed statuses), named below "data\texture\".
std::string StatusIconScript()
{
    std::string icons;
    for (const SSampleSkill& skill : SampleSkills()) {
        if (!skill.statusIcon.empty()) {
            icons += "    [" + std::to_string(skill.status) + "] = \"effect\\\\" + skill.statusIcon + "\",\n";
        }
    }
    return "SampleStatusIcons = {\n    [1] = {\n" + icons + "    },\n}\n" + kStatusIconLookup;
}

// A picture of one flat colour.
std::vector<std::uint32_t> Flat(int width, int height, std::uint32_t colour)
{
    return std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), colour);
}

} // namespace

std::vector<SSampleSkill> SampleSkills()
{
    using A = SSampleSkill::EAim;
    return {
        { .id = 747,
            .aim = A::Self,
            .slot = 0,
            .iconName = "sample_mend",
            .signature = kMendColour,
            .textures = { "ring_white.tga", "pok1.tga", "pok3.tga" },
            .clips = {},
            .waves = {} },
        // Cast at the monster after a second of casting (the opener of element 1), its clip on
        // the monster.
        { .id = 16,
            .aim = A::Monster,
            .slot = 1,
            .castMs = 1000,
            .element = 1,
            .iconName = "sample_stone",
            .signature = 0x00FFFF,
            .textures = { "ring_blue.tga", "sample_stone.bmp" },
            .clips = { "StoneCurse.str" },
            .waves = { "effect\\EF_BeginSpell.wav", "_stonecurse.wav" } },
        // Placed on a cell: the ground notice's wave, then the unit of kind 133 whose clip
        // effect (one of three clips, chosen at random) lasts as long as the unit stays.
        { .id = 362,
            .aim = A::Ground,
            .slot = 2,
            .unitId = 50001,
            .unitKind = 133,
            .unitMs = 3000,
            .iconName = "sample_sanctum",
            .signature = 0xFFFF00,
            .textures = { "sample_sanctum.bmp" },
            .clips = { "Pneuma1.str", "Pneuma2.str", "Pneuma3.str" },
            .waves = { "effect\\바실리카.wav" } },
        // On the caster: the heal effect of the first skill (its textures and colour), and a
        // status whose icon the status column shows until the server ends it.
        { .id = 748,
            .aim = A::Self,
            .slot = 3,
            .status = 102,
            .statusMs = 3000,
            .statusIcon = "글로리아.tga",
            .statusColour = 0xFF6000,
            .iconName = "sample_glory",
            .signature = kMendColour,
            .textures = {},
            .clips = {},
            .waves = {} },
    };
}

std::string SampleSkillMonstersJson(const SSampleManifest& manifest)
{
    using M = SSampleMonster;
    return "{\"actor_id\": " + std::to_string(M::kActorId) + ", \"job\": " + std::to_string(M::kJob)
        + ", \"x\": " + std::to_string(manifest.startX + M::kDx) + ", \"y\": " + std::to_string(manifest.startY + M::kDy)
        + ", \"object_type\": 5}";
}

std::string SampleSkillsScenarioJson()
{
    static constexpr const char* kKinds[] = { "self", "enemy", "ground" };
    std::string list;
    for (const SSampleSkill& skill : SampleSkills()) {
        list += std::string(list.empty() ? "" : ", ") + "{\"id\": " + std::to_string(skill.id) + ", \"kind\": \""
            + kKinds[static_cast<int>(skill.aim)] + "\", \"slot\": " + std::to_string(skill.slot)
            + ", \"level\": " + std::to_string(skill.level) + ", \"cast_ms\": " + std::to_string(skill.castMs)
            + ", \"unit_id\": " + std::to_string(skill.unitId) + ", \"unit_kind\": " + std::to_string(skill.unitKind)
            + ", \"unit_ms\": " + std::to_string(skill.unitMs)
            + ", \"status\": " + std::to_string(skill.status) + ", \"status_ms\": " + std::to_string(skill.statusMs)
            + ", \"element\": " + std::to_string(skill.element)
            + "}";
    }
    return "\"skills\": [" + list + "]";
}

void AddSampleSkills(CSampleFiles& files)
{
    files.AddArchiveText("data\\LuaFiles514\\Lua Files\\SkillInfoz\\SkillInfo_F.lua", kSkillInfo);
    files.AddArchiveText("data\\LuaFiles514\\Lua Files\\StateIcon\\StateIconImgInfo.lua", StatusIconScript());
    files.AddArchive(std::string(kEffectTextures) + kStatusIconBack, WriteBmp24(32, 32, Flat(32, 32, 0xFFFFFF)));
    // The aiming mark under the pointer while a skill waits for its target.
    files.AddArchive(std::string(kEffectTextures) + "lockon128.tga", WriteTga(32, 32, 32, Flat(32, 32, kAimMark)));
    // The guild skills' icons, named as the skill names above give them, in the guild colours.
    for (const char* guildSkill : { "gd_sample_banner", "gd_sample_rally", "gd_sample_store", "gd_sample_march",
             "gd_sample_watch", "gd_sample_mending", "gd_sample_bulwark", "gd_sample_beacon", "gd_sample_supply" }) {
        files.AddArchive(std::string(kSkillIcons) + guildSkill + ".bmp", WriteBmp24(24, 24, Flat(24, 24, 0x3C5C9C)));
    }
    for (const SSampleSkill& skill : SampleSkills()) {
        files.AddArchive(kSkillIcons + skill.iconName + ".bmp", WriteBmp24(24, 24, Flat(24, 24, skill.signature)));
        for (const std::string& texture : skill.textures) {
            const std::vector<std::uint32_t> pixels = Flat(32, 32, 0xFF000000 | skill.signature);
            files.AddArchive(kEffectTextures + texture,
                texture.ends_with(".bmp") ? WriteBmp24(32, 32, pixels) : WriteTga(32, 32, 32, pixels));
        }
        for (const std::string& clip : skill.clips) {
            files.AddArchive(kEffectTextures + clip, SampleClipOf(skill.textures.back()));
        }
        for (const std::string& wave : skill.waves) {
            files.AddArchive("data\\wav\\" + wave, PcmWaveFile(kWaveMs));
        }
        if (!skill.statusIcon.empty()) {
            files.AddArchive(kEffectTextures + skill.statusIcon,
                WriteTga(32, 32, 32, Flat(32, 32, 0xFF000000 | skill.statusColour)));
        }
    }
}
