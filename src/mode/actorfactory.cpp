/*
 * Keeps the two factory records, empty until their setters run; a setter replaces its whole
 * record, and references handed out earlier then see the new members.
 */
#include "mode/actorfactory.h"

#include "actor/gameactor.h"

#include <utility>

namespace {

SActorFactory s_factory;
SSkillUnitFactory s_skillUnitFactory;

} // namespace

void SetActorFactory(SActorFactory factory)
{
    s_factory = std::move(factory);
}

const SActorFactory& ActorFactory()
{
    return s_factory;
}

void SetSkillUnitFactory(SSkillUnitFactory factory)
{
    s_skillUnitFactory = std::move(factory);
}

const SSkillUnitFactory& SkillUnitFactory()
{
    return s_skillUnitFactory;
}
