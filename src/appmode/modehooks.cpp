/*
 * Holds the single record of hooks through which the mode code reaches other subsystems, and lists
 * which of them are set.
 */
#include "appmode/modehooks.h"

#include "nlib/hookmembers.h"

namespace {
SModeHooks s_hooks;
} // namespace

void SetModeHooks(const SModeHooks& hooks)
{
    s_hooks = hooks;
}

const SModeHooks& ModeHooks()
{
    // The reference stays valid across SetModeHooks, which overwrites this record in place.
    return s_hooks;
}

namespace {

constexpr NHookMemberList kModeHookMembers {
    HookMember("windows", &SModeHooks::windows),
    HookMember("fadeInMusic", &SModeHooks::fadeInMusic),
    HookMember("fadeOutMusic", &SModeHooks::fadeOutMusic),
    HookMember("cursorSprite", &SModeHooks::cursorSprite),
    HookMember("underscoreToBlank", &SModeHooks::underscoreToBlank),
    HookMember("screenShotOwner", &SModeHooks::screenShotOwner),
    HookMember("textOutScreen", &SModeHooks::textOutScreen),
    HookMember("screenShotLogo", &SModeHooks::screenShotLogo),
};
// A member added to SModeHooks without a row above stops the build, so the list cannot miss one.
static_assert(kModeHookMembers.Count() == AggregateMemberCount<SModeHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListModeHooks(const SModeHooks& hooks)
{
    return kModeHookMembers.States(hooks);
}
