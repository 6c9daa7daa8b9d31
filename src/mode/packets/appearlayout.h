#pragma once

#include <cstdint>

// Where one field of an appearance packet lies: offset and width in bytes (1 unsigned, 2 and
// 4 signed), width 0 when the packet has no such field.
struct SWireField {
    std::int16_t offset = 0;
    std::uint8_t width = 0;
};

// The three forms an actor can enter the view in, plus the older non-player form.
enum class EAppearKind : std::uint8_t { Standing, Spawned, Walking, NpcAppearing };

// How the actor class is chosen for an id not yet in view.
enum class EAppearClass : std::uint8_t {
    ByJob, // the non-player job test; a player character otherwise
    ByJobOrType9, // as ByJob, and object type 9 is non-player whatever the job
    ByType, // object type 0 is a player character, any other type non-player
    AlwaysNpc,
};

// One era of the appearance packets as data: its fields, the messages it sends and the rules
// that differ between eras. The packet's own length bounds every read; a name card is read
// only from a variable-length packet, from `nameFrom` to its end. In the ByType eras the font
// reaches object type 0 only, before the message; the other eras write it to an actor in view
// before the message and to a new one once it is set up.
struct SAppearLayout {
    std::uint16_t id = 0;
    EAppearKind kind = EAppearKind::Standing;
    EAppearClass actorClass = EAppearClass::ByJob;
    bool eraOne = false; // no shield word (the weapon's sign stands in), an old shield field
    bool copySex = false; // the sex byte as it stands, without the job override
    bool levelFirst = false; // the level is written before the message (to a new actor only when `levelFirstNew`)
    bool levelFirstNew = false;
    bool levelFirstTypeZero = false; // ByType: only object type 0 gets the level first
    std::int16_t nameFrom = -1;
    int updateMsg = 0; // to an actor in view (object type 0 for ByType)
    int appearMsg = 0; // to a new actor
    int appearValue = 0;
    int otherUpdateMsg = 0; // ByType, object types other than 0
    int otherAppearMsg = 0;
    int otherAppearValue = 0;
    SWireField type, gid, speed, bodyCondition, ailments, option, job, head, weapon, shield, accessory, oldShield,
        accessory2, accessory3, headPalette, bodyPalette, headDir, robe, guildId, emblemVersion, conduct, effectState,
        extraFlag, sex, areaWidth, areaHeight, stance, level, moveStartTime, font;
    std::int16_t position = 0; // 3 packed bytes (standing, spawned) or 6 bytes of move data (walking)
};

// The sex of an appearing actor: fixed for the jobs that have only one, else the packet's byte.
int GetSexForJob(std::int32_t job, int sexByte);
