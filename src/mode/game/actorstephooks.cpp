/*
 * Keeps the one hook record and reports which of its members are set. The record starts empty and
 * is replaced as a whole, so a caller has to pass all the operations it offers in one record. The
 * listing reads a compile-time table of names and member pointers.
 */
#include "mode/game/actorstephooks.h"

#include "nlib/hookmembers.h"

#include <utility>

namespace {

SActorStepHooks s_actorStepHooks;

} // namespace

void SetActorStepHooks(SActorStepHooks hooks)
{
    s_actorStepHooks = std::move(hooks);
}

const SActorStepHooks& ActorStepHooks()
{
    return s_actorStepHooks;
}

namespace {

constexpr NHookMemberList kActorStepHookMembers {
    HookMember("launchEffect", &SActorStepHooks::launchEffect),
    HookMember("updateJobState", &SActorStepHooks::updateJobState),
    HookMember("isPcJob", &SActorStepHooks::isPcJob),
    HookMember("setAction", &SActorStepHooks::setAction),
    HookMember("playActIndex", &SActorStepHooks::playActIndex),
    HookMember("restartOwnStatusEffects", &SActorStepHooks::restartOwnStatusEffects),
    HookMember("setConduct", &SActorStepHooks::setConduct),
    HookMember("setJobAndSex", &SActorStepHooks::setJobAndSex),
    HookMember("setDelayEnd", &SActorStepHooks::setDelayEnd),
    HookMember("setMotionSpeed", &SActorStepHooks::setMotionSpeed),
};
// A new hook needs a row above, at its place in the struct; without one the counts differ and the
// build stops.
static_assert(kActorStepHookMembers.Count() == AggregateMemberCount<SActorStepHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListActorStepHooks(const SActorStepHooks& hooks)
{
    return kActorStepHookMembers.States(hooks);
}
