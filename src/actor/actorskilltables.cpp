/*
 * Holds one shared set of skill hooks, replaced whole by the setter and read by reference, and
 * reports through a member table which hooks are set.
 */
#include "actor/actorskilltables.h"

#include "nlib/hookmembers.h"

#include <utility>

namespace {

SActorSkillTables s_tables;

} // namespace

void SetActorSkillTables(SActorSkillTables tables)
{
    s_tables = std::move(tables);
}

const SActorSkillTables& ActorSkillTables()
{
    return s_tables;
}

namespace {

constexpr NHookMemberList kActorSkillTableMembers {
    HookMember("showsCasterEffect", &SActorSkillTables::showsCasterEffect),
    HookMember("actorValue", &SActorSkillTables::actorValue),
};
// Stops the build when the struct gains a member without a row above.
static_assert(kActorSkillTableMembers.Count() == AggregateMemberCount<SActorSkillTables>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListActorSkillTables(const SActorSkillTables& hooks)
{
    return kActorSkillTableMembers.States(hooks);
}
