/*
 * Holds one shared record of creator functions for actor classes, which the setter replaces whole
 * and readers get by const reference. A table pairs each member with its name, so any record
 * passed in can be listed as set or unset.
 */
#include "actor/actorclassfactory.h"

#include "actor/renderobject.h"
#include "nlib/hookmembers.h"

#include <utility>

namespace {

SActorClassFactory s_factory;

} // namespace

void SetActorClassFactory(SActorClassFactory factory)
{
    s_factory = std::move(factory);
}

const SActorClassFactory& ActorClassFactory()
{
    return s_factory;
}

namespace {

constexpr NHookMemberList kActorClassFactoryMembers {
    HookMember("newMsgEffect", &SActorClassFactory::newMsgEffect),
    HookMember("newArrowEffect", &SActorClassFactory::newArrowEffect),
    HookMember("newMandraAttackEffect", &SActorClassFactory::newMandraAttackEffect),
    HookMember("newCorpse", &SActorClassFactory::newCorpse),
    HookMember("newGrannyCorpse", &SActorClassFactory::newGrannyCorpse),
    HookMember("newGrannyActor", &SActorClassFactory::newGrannyActor),
};
// A member added to the struct without a row above stops the build here.
static_assert(
    kActorClassFactoryMembers.Count() == AggregateMemberCount<SActorClassFactory>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListActorClassFactory(const SActorClassFactory& hooks)
{
    return kActorClassFactoryMembers.States(hooks);
}
