#include "actor/actorskilltables.h"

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
