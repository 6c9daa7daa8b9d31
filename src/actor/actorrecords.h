#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

// The records that actor messages carry by pointer in their first value. The packet handlers
// fill them field by field from the packet and pass the address for the length of the call;
// the receiver reads them during the call only (the entry records' job is written back).

// AMSG_MOVE: a walk from a cell and sub-cell (sixteenths, 8 the centre) to a cell.
struct SActorMoveRecord {
    std::int32_t serverTime = 0;
    std::int32_t fromX = 0;
    std::int32_t fromY = 0;
    std::int32_t fromSubX = 0;
    std::int32_t fromSubY = 0;
    std::int32_t toX = 0;
    std::int32_t toY = 0;
};

// The look values that player characters read from an entry record; other actors ignore them.
// The hair style is the record's own `appearValue`.
struct SActorEntryLook {
    std::int32_t weapon = 0;
    std::int32_t leftHand = 0;
    std::int32_t bottom = 0;
    std::int32_t top = 0;
    std::int32_t middle = 0;
    std::int32_t headPalette = 0;
    std::int32_t bodyPalette = 0;
    std::int32_t robe = 0;
    std::int32_t level = 0;
    std::int32_t shield = 0; // the older look messages' own shield field
    std::int32_t headTurn = 0; // standing forms: 0 straight, 1 and 2 turned
    // The body style: the extra look value of the last packet eras and the shop actors' last
    // word; only the player-character messages read it.
    std::int32_t costume = 0;
};

// AMSG_PLACE, AMSG_APPEAR (and the player forms): an actor standing at a cell. `job` is
// replaced by the riding job during the call. The appearance kind (plain, faded in, with the
// appearing effect) travels in the message's second value, never in the record.
struct SActorEntryRecord {
    std::int32_t gid = 0;
    std::int32_t job = 0;
    std::int32_t sex = 0;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::int32_t dir = 0; // eighths of a turn, 0..7
    std::int32_t moveSpeed = 0; // ms per cell
    std::int32_t areaSizeX = 0;
    std::int32_t areaSizeY = 0;
    std::int32_t appearValue = 0; // the head (hair style) id; the actor keeps it
    // The stance: 0 standing, 1 lying dead, 2 sitting. A player character always takes it,
    // other actors only while a replay plays.
    std::int32_t replayStandState = 0;
    std::int32_t bodyState = 0;
    std::int32_t healthState = 0;
    std::int32_t option = 0;
    std::int32_t entryState = 0;
    std::int32_t guildId = 0;
    std::int32_t emblemVersion = 0;
    std::int32_t standingValue = 0;
    std::int32_t standingExtra = 0;
    // The character id of the later packet eras (0 in the older ones): a player character keeps
    // it as its own, object types 8, 9 and 10 as their owner's.
    std::int32_t ownerGid = 0;
    SActorEntryLook look;
};

// AMSG_PLACE_MOVING, AMSG_APPEAR_MOVING and their twins: an actor that walks.
struct SActorMovingEntryRecord {
    std::int32_t gid = 0;
    std::int32_t job = 0;
    std::int32_t sex = 0;
    std::int32_t serverTime = 0;
    std::int32_t fromX = 0;
    std::int32_t fromY = 0;
    std::int32_t fromSubX = 0;
    std::int32_t fromSubY = 0;
    std::int32_t toX = 0;
    std::int32_t toY = 0;
    std::int32_t moveSpeed = 0;
    std::int32_t appearValue = 0; // as in SActorEntryRecord
    std::int32_t bodyState = 0;
    std::int32_t healthState = 0;
    std::int32_t option = 0;
    std::int32_t entryState = 0;
    std::int32_t guildId = 0;
    std::int32_t emblemVersion = 0;
    std::int32_t standingValue = 0;
    std::int32_t standingExtra = 0;
    std::int32_t ownerGid = 0; // as in SActorEntryRecord
    SActorEntryLook look;
};

// A hit on an actor, queued until the attacker's hit frame shows and then delivered as its
// hit message. Laid out as the actor's queue record (SActorQueueRecord), which carries it
// whole: the target, the hit message, the damage, the due time and the attacker come first.
struct SDamageRecord {
    std::int32_t targetGid = 0;
    std::int32_t msgId = 0;
    std::int32_t damage = 0; // negative (but not -29999): a healing hit
    std::uint32_t dueTime = 0;
    std::int32_t attackerGid = 0;
    std::int32_t cellX = -1; // the cell the target is pushed to; -1 in either stays
    std::int32_t cellY = -1;
    std::int32_t hitEffectId = -1; // -1 none; 1567 a scattered spark
    std::int32_t hitEffect2 = -1; // -2 no flash and no sound; 122 turns the target instead
    std::int32_t totalDamage = 0; // running total of a multi-hit attack
    float motionFactor = 0; // above 1: passes of the hurt motion; else a frame-delay factor
    std::uint8_t blueNumber = 0;
    std::array<std::uint8_t, 3> padding {};
};
static_assert(sizeof(SDamageRecord) == 48);

// AMSG_SET_STATES: an actor's new body condition, option, ailment flags and extra flag, four
// words in this order.
struct SActorStateInfo {
    std::int32_t bodyState = 0;
    std::int32_t option = 0;
    std::int32_t healthState = 0;
    std::int32_t extra = 0;
};
static_assert(sizeof(SActorStateInfo) == 16);

// AMSG_ACTION: an attack the server reports, sent to the attacker. The motion times are never 0:
// the packet handlers put the default in place of a 0 from the server.
struct SAttackRecord {
    std::int32_t damage = 0; // total of the right-hand hits
    std::int32_t damage2 = 0; // the left-hand hit; 0 when none
    std::int32_t actionType = 0; // 0..14
    std::int32_t targetGid = 0;
    std::uint32_t startTick = 0; // the server tick the action starts at
    std::int32_t hitCount = 1; // 1..36, other values count as 1
    std::int32_t cellX = -1; // the cell the target is pushed to
    std::int32_t cellY = -1;
    std::int32_t attackSpeed = 0;
    std::int32_t targetMotion = 0; // the target's hurt motion time; / 288 is the records' factor
    std::uint8_t blueNumber = 0;
};

// AMSG_SKILL_ON_ACTOR: a skill that hit an actor (or a skill object), sent to the caster.
struct SSkillHitRecord {
    std::int32_t skillId = 0;
    std::int32_t damage = 0; // total
    std::int32_t actionType = 0;
    std::int32_t targetGid = 0;
    std::int32_t serverTime = 0; // not read by the actors
    std::int32_t level = 0;
    std::int32_t hitCount = 1;
    std::int32_t cellX = -1;
    std::int32_t cellY = -1;
    std::int32_t attackSpeed = 0;
    std::int32_t targetMotion = 0;
};

// AMSG_SKILL_ON_CELL: a skill placed on a ground cell, sent to the caster.
struct SSkillCellRecord {
    std::int32_t skillId = 0;
    std::int32_t unused = 0;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::int32_t level = 0;
};

// AMSG_EFFECT_START to a scripted effect, the only record it takes: up to three points, values
// or actor ids carried as floats (as the effect reads them), each with the exact actor id it
// stands for (0 for none), since a float holds ids exactly only up to 2^24. A point aimed at
// travels in v; an aim at an actor puts its id in y; a link between two actors puts the source
// in x and the target in y.
struct SEffectTargetRecord {
    std::array<float, 3> v {};
    std::array<std::uint32_t, 3> aid {};
};

// AMSG_EFFECT_START to a message effect: the sprite and action files it loads (value 2).
struct SSpriteFilePair {
    std::string sprite;
    std::string action;
};

static_assert(sizeof(std::intptr_t) == 8, "message values carry pointers");

// A record's address as a message value, and back. FromArg of 0 is null.
template <class T> std::intptr_t ToArg(T* record)
{
    return reinterpret_cast<std::intptr_t>(record);
}

template <class T> T* FromArg(std::intptr_t value)
{
    static_assert(std::is_class_v<T> || std::is_arithmetic_v<T>);
    return reinterpret_cast<T*>(value);
}
