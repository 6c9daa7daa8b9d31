/*
 * Keeps the two factory records and reports which of their members are set. Each record has a
 * compile-time table of names and member pointers, and a static assertion compares its row count
 * with the struct's member count, so a member added without a row stops the build.
 */
#include "mode/game/actorfactory.h"

#include "actor/gameactor.h"
#include "nlib/hookmembers.h"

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

namespace {

constexpr NHookMemberList kActorFactoryMembers {
    HookMember("createPc", &SActorFactory::createPc),
    HookMember("createNpc", &SActorFactory::createNpc),
};
// The assertion compares counts only; the rows must be kept in the struct's order by hand, since
// the listing follows the table.
static_assert(kActorFactoryMembers.Count() == AggregateMemberCount<SActorFactory>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListActorFactory(const SActorFactory& hooks)
{
    return kActorFactoryMembers.States(hooks);
}

namespace {

constexpr NHookMemberList kSkillUnitFactoryMembers {
    HookMember("createSkill", &SSkillUnitFactory::createSkill),
    HookMember("createGraffiti", &SSkillUnitFactory::createGraffiti),
};
static_assert(
    kSkillUnitFactoryMembers.Count() == AggregateMemberCount<SSkillUnitFactory>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListSkillUnitFactory(const SSkillUnitFactory& hooks)
{
    return kSkillUnitFactoryMembers.States(hooks);
}
