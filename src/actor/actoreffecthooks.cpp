/*
 * Keeps the one record of effect functions through which actor code reaches the effect code above
 * it. The setter moves a complete record in, the getter hands out a reference to it, and a table
 * of named members reports which are set. Calling an empty std::function throws, so a caller has
 * to test a member before using it.
 */
#include "actor/actoreffecthooks.h"

#include "actor/qeneffectbase.h"
#include "nlib/hookmembers.h"

#include <utility>

namespace {

SActorEffectHooks s_hooks;

} // namespace

void SetActorEffectHooks(SActorEffectHooks hooks)
{
    // Replaces every member at once: one left empty in the new record is empty afterwards, even if
    // it was set before.
    s_hooks = std::move(hooks);
}

const SActorEffectHooks& ActorEffectHooks()
{
    // The reference names the static record itself, so a holder sees what a later
    // SetActorEffectHooks puts there.
    return s_hooks;
}

namespace {

constexpr NHookMemberList kActorEffectHookMembers {
    HookMember("createScripted", &SActorEffectHooks::createScripted),
    HookMember("scriptedDuration", &SActorEffectHooks::scriptedDuration),
    HookMember("isRegisteredEffect", &SActorEffectHooks::isRegisteredEffect),
    HookMember("createEffect", &SActorEffectHooks::createEffect),
    HookMember("removeEffectById", &SActorEffectHooks::removeEffectById),
    HookMember("hasEffect", &SActorEffectHooks::hasEffect),
    HookMember("removeEffect", &SActorEffectHooks::removeEffect),
    HookMember("checkAlive", &SActorEffectHooks::checkAlive),
    HookMember("setCount", &SActorEffectHooks::setCount),
    HookMember("setPosition", &SActorEffectHooks::setPosition),
    HookMember("setRotation", &SActorEffectHooks::setRotation),
    HookMember("setStartPosition", &SActorEffectHooks::setStartPosition),
    HookMember("createLevel99Aura", &SActorEffectHooks::createLevel99Aura),
    HookMember("findEffect", &SActorEffectHooks::findEffect),
    HookMember("findTetraBall", &SActorEffectHooks::findTetraBall),
    HookMember("tetraBallCount", &SActorEffectHooks::tetraBallCount),
    HookMember("addTetraBall", &SActorEffectHooks::addTetraBall),
    HookMember("removeTetraBall", &SActorEffectHooks::removeTetraBall),
    HookMember("moveTetraBallToSlot", &SActorEffectHooks::moveTetraBallToSlot),
    HookMember("createEffectWithParam", &SActorEffectHooks::createEffectWithParam),
    HookMember("effectDuration", &SActorEffectHooks::effectDuration),
    HookMember("setEffectDuration", &SActorEffectHooks::setEffectDuration),
    HookMember("setEffectColor", &SActorEffectHooks::setEffectColor),
};
// Compares counts only, so keeping the rows in the struct's order is left to whoever edits the
// table.
static_assert(kActorEffectHookMembers.Count() == AggregateMemberCount<SActorEffectHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListActorEffectHooks(const SActorEffectHooks& hooks)
{
    return kActorEffectHookMembers.States(hooks);
}
