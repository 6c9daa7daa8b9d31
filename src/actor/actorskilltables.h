#pragma once

#include "nlib/hookmembers.h"

#include <cstdint>
#include <functional>
#include <vector>

// What the skill presentation of the actors reads beyond the client state's skill effect
// tables: the game data's list of skills whose caster effect is not shown, and the per-actor
// value list the packet handlers keep. Set once at start-up by the code that owns them
// (SetActorSkillTables). An unset member answers as an empty list does: every caster effect
// shows, and no actor has a value (-1).
struct SActorSkillTables {
    // False for the skills whose caster effect is not shown.
    std::function<bool(int skillId)> showsCasterEffect;
    // The value kept for an actor id (a sequence length in ms); -1 when none is kept.
    std::function<int(std::int32_t actorId)> actorValue;
};

void SetActorSkillTables(SActorSkillTables tables);
const SActorSkillTables& ActorSkillTables();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListActorSkillTables(const SActorSkillTables& hooks);
