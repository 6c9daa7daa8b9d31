/*
 * Keeps the single process-wide record of effect hooks, which the setter replaces as a whole and
 * the world reads by reference, and reports its members through a table of names.
 */
#include "world/worldeffecthooks.h"

#include "nlib/hookmembers.h"

#include <utility>

namespace {

SWorldEffectHooks s_effectHooks;

} // namespace

void SetWorldEffectHooks(SWorldEffectHooks hooks)
{
    s_effectHooks = std::move(hooks);
}

const SWorldEffectHooks& WorldEffectHooks()
{
    return s_effectHooks;
}

namespace {

// Rows follow the record's order by hand: the assertion below compares the counts, not the order.
constexpr NHookMemberList kWorldEffectHookMembers {
    HookMember("isRegisteredEffect", &SWorldEffectHooks::isRegisteredEffect),
    HookMember("createEffect", &SWorldEffectHooks::createEffect),
    HookMember("loadEffectTool", &SWorldEffectHooks::loadEffectTool),
    HookMember("removeAllEffects", &SWorldEffectHooks::removeAllEffects),
    HookMember("renderEffects", &SWorldEffectHooks::renderEffects),
};
static_assert(kWorldEffectHookMembers.Count() == AggregateMemberCount<SWorldEffectHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListWorldEffectHooks(const SWorldEffectHooks& hooks)
{
    return kWorldEffectHookMembers.States(hooks);
}
