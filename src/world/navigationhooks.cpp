/*
 * Keeps one process-wide set of hooks and reports which of them are set. Setting replaces the
 * whole set, so a member left empty in the new one becomes unset. Readers get a reference to the
 * live set, not a copy.
 */
#include "world/navigationhooks.h"

#include "nlib/hookmembers.h"

namespace {

SNavigationHooks& Hooks()
{
    // Built on first use, so a caller that runs during another file's static initialisation still
    // finds a constructed object.
    static SNavigationHooks hooks;
    return hooks;
}

} // namespace

void SetNavigationHooks(SNavigationHooks hooks)
{
    Hooks() = std::move(hooks);
}

const SNavigationHooks& NavigationHooks()
{
    return Hooks();
}

namespace {

// The rows must follow the order of the struct's members, because the listing promises that order.
constexpr NHookMemberList kNavigationHookMembers {
    HookMember("hasGameMode", &SNavigationHooks::hasGameMode),
    HookMember("gameWorld", &SNavigationHooks::gameWorld),
    HookMember("playerCell", &SNavigationHooks::playerCell),
    HookMember("isNaviWindowOpen", &SNavigationHooks::isNaviWindowOpen),
    HookMember("makeNaviWindow", &SNavigationHooks::makeNaviWindow),
    HookMember("deleteNaviWindow", &SNavigationHooks::deleteNaviWindow),
    HookMember("bringNaviWindowToFront", &SNavigationHooks::bringNaviWindowToFront),
    HookMember("redrawNaviWindow", &SNavigationHooks::redrawNaviWindow),
    HookMember("layoutNaviWindow", &SNavigationHooks::layoutNaviWindow),
    HookMember("showNaviWindowAgain", &SNavigationHooks::showNaviWindowAgain),
    HookMember("refillNaviResultList", &SNavigationHooks::refillNaviResultList),
    HookMember("notifyNaviSearch", &SNavigationHooks::notifyNaviSearch),
    HookMember("markWorldMapDestination", &SNavigationHooks::markWorldMapDestination),
    HookMember("markWorldMapRouteMaps", &SNavigationHooks::markWorldMapRouteMaps),
    HookMember("chatLine", &SNavigationHooks::chatLine),
    HookMember("messageBox", &SNavigationHooks::messageBox),
    HookMember("isRecording", &SNavigationHooks::isRecording),
    HookMember("recordEvent", &SNavigationHooks::recordEvent),
    HookMember("sendPacket", &SNavigationHooks::sendPacket),
    HookMember("packetLength", &SNavigationHooks::packetLength),
};
// Compares counts only: adding a member without a row stops the build, but the order has to be
// kept by hand.
static_assert(kNavigationHookMembers.Count() == AggregateMemberCount<SNavigationHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListNavigationHooks(const SNavigationHooks& hooks)
{
    return kNavigationHookMembers.States(hooks);
}
