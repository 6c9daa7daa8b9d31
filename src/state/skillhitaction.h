#pragma once

#include <cstdint>
#include <span>

// One step of a skill's built-in hit presentation. A row of the hit table is a short list of
// these, carried out in order by CClientState::PlaySkillHitEffect. The table is data: rows
// are built with the constexpr helpers below, as "T(26), Count()" reads "scripted effect 26
// on the target, then the hit count to it".
enum class EHitOp : std::uint8_t {
    Scripted, // scripted effect `id` on `actor`, kept in handle slot `slot`
    Position, // message 14 to slot `slot`: `actor`'s position, or (0, target id, 0) for None
    Count, // message 44 to slot `slot`: the fixed number `id`, or the hit count when it is 0
    Registry, // registry effect `id` owned by `actor` (None: owner 0); see the fields below
    ActorPair, // effect `id` from the source to the target
    Dummy, // dummy effect `id` at `actor`'s position for `value` frames
    Arrows, // an arrow to the target and one to each of its eight neighbour cells
    Wave, // the sample `wave` at the origin, or (actor Target) at the target's offset from the source
    Shake, // the screen shakes
    SkipIfOwns, // the next `value` steps are skipped while the source owns registry effect `id`
    SkipIfShows, // the next `value` steps are skipped while `actor` shows scripted effect `id`
    SkipIfNull, // the next `value` steps are skipped when slot 0's scripted effect was not made
};

enum class EHitActor : std::uint8_t { None, Source, Target, Player };

// How a registry or scripted effect id is chosen: fixed, by the facing sector (eight
// choices), the facing quadrant (four) or the hit count (three: 1, 2, 3 or more).
enum class EHitPick : std::uint8_t { Fixed, Sector, Quadrant, HitCount };

// The start delay that the source's motion delay factor gives (factor x 100 + 100 ms).
inline constexpr int kHitMotionDelay = -1;

struct SHitAction {
    EHitOp op = EHitOp::Scripted;
    EHitActor actor = EHitActor::None;
    int id = 0;
    int minimalId = 0; // the id while the minimal-effect option is on; 0 keeps `id`
    EHitPick pick = EHitPick::Fixed;
    const int* choices = nullptr;
    const int* minimalChoices = nullptr;
    EHitActor at = EHitActor::None; // a registry effect's position (None: the origin)
    bool toTarget = false; // a registry effect's target is the target actor
    bool countParameter = false; // a registry effect's parameter is the hit count
    int delayMs = 0; // a registry effect's start delay (0 none), or kHitMotionDelay
    int slot = 0;
    int value = 0; // frames of a dummy effect, steps of a skip
    const char* wave = nullptr;

    constexpr SHitAction Min(int id) const
    {
        SHitAction copy = *this;
        copy.minimalId = id;
        return copy;
    }
    constexpr SHitAction At(EHitActor where) const
    {
        SHitAction copy = *this;
        copy.at = where;
        return copy;
    }
    constexpr SHitAction ToTarget() const
    {
        SHitAction copy = *this;
        copy.toTarget = true;
        return copy;
    }
    constexpr SHitAction CountParameter() const
    {
        SHitAction copy = *this;
        copy.countParameter = true;
        return copy;
    }
    constexpr SHitAction Delay(int ms) const
    {
        SHitAction copy = *this;
        copy.delayMs = ms;
        return copy;
    }
    constexpr SHitAction Slot(int n) const
    {
        SHitAction copy = *this;
        copy.slot = n;
        return copy;
    }
};

// The built-in row of a skill; empty for a skill without one (or a key whose row the table
// leaves empty).
std::span<const SHitAction> FindSkillHitRow(int skillId);
// The number of skill ids the table has a row for.
int SkillHitRowCount();
