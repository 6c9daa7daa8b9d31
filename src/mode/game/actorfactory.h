#pragma once

#include "nlib/hookmembers.h"

#include <functional>
#include <memory>
#include <vector>

class CGameActor;
class CSkill;

// How the appearance packets make the actors whose classes live with the actor code: a player
// character, or the actor for a non-player job (which picks its own class by the job). Set once
// at start-up by the actor code (SetActorFactory). An unset member makes nothing, and the
// packet then adds no actor. Main thread only.
struct SActorFactory {
    std::function<std::unique_ptr<CGameActor>()> createPc;
    std::function<std::unique_ptr<CGameActor>(int job)> createNpc;
};

void SetActorFactory(SActorFactory factory);
const SActorFactory& ActorFactory();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListActorFactory(const SActorFactory& hooks);

// How the ground skill announcements make their objects: a unit, or a graffiti text. Set and
// unset like SActorFactory; an unset member makes nothing, and the announcement then adds no
// object.
struct SSkillUnitFactory {
    std::function<std::unique_ptr<CSkill>()> createSkill;
    std::function<std::unique_ptr<CSkill>()> createGraffiti;
};

void SetSkillUnitFactory(SSkillUnitFactory factory);
const SSkillUnitFactory& SkillUnitFactory();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListSkillUnitFactory(const SSkillUnitFactory& hooks);
