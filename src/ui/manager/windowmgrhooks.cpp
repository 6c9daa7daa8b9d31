/*
 * Describes the hook record to code that wants to know which hooks are set. A constant table pairs
 * the name of each SWindowMgrHooks member with a pointer to it, and the one function here runs a
 * given record through that table. The table holds no hook state itself, so the answer depends
 * only on the record passed in.
 */
#include "ui/manager/windowmgrhooks.h"

#include "nlib/hookmembers.h"

namespace {

// Rows stand in the order of the record's declaration, which the header promises to callers of the
// list. A new hook needs its row at the matching place, with the string spelled like the member.
constexpr NHookMemberList kWindowMgrHookMembers {
    HookMember("setCursorAction", &SWindowMgrHooks::setCursorAction),
    HookMember("cursorAction", &SWindowMgrHooks::cursorAction),
    HookMember("showBalloonText", &SWindowMgrHooks::showBalloonText),
    HookMember("sendModeMsg", &SWindowMgrHooks::sendModeMsg),
    HookMember("isGameMode", &SWindowMgrHooks::isGameMode),
    HookMember("runModeFrame", &SWindowMgrHooks::runModeFrame),
    HookMember("isKeyHeld", &SWindowMgrHooks::isKeyHeld),
    HookMember("runHotkeyBehavior", &SWindowMgrHooks::runHotkeyBehavior),
    HookMember("isModeRunning", &SWindowMgrHooks::isModeRunning),
    HookMember("recordEditTexts", &SWindowMgrHooks::recordEditTexts),
    HookMember("disconnect", &SWindowMgrHooks::disconnect),
    HookMember("makeEmailAddressWnd", &SWindowMgrHooks::makeEmailAddressWnd),
    HookMember("drawLoginPicture", &SWindowMgrHooks::drawLoginPicture),
    HookMember("loginPictureSize", &SWindowMgrHooks::loginPictureSize),
    HookMember("hasCurrentMode", &SWindowMgrHooks::hasCurrentMode),
    HookMember("isOutdoorMap", &SWindowMgrHooks::isOutdoorMap),
    HookMember("isModeBalloonWindow", &SWindowMgrHooks::isModeBalloonWindow),
    HookMember("playerEffect", &SWindowMgrHooks::playerEffect),
    HookMember("commandCompanion", &SWindowMgrHooks::commandCompanion),
    HookMember("clearWorldRecordList", &SWindowMgrHooks::clearWorldRecordList),
    HookMember("isInClan", &SWindowMgrHooks::isInClan),
    HookMember("hasSocialNetwork", &SWindowMgrHooks::hasSocialNetwork),
    HookMember("isReplayPlaying", &SWindowMgrHooks::isReplayPlaying),
    HookMember("replayMode", &SWindowMgrHooks::replayMode),
    HookMember("isReplayRecording", &SWindowMgrHooks::isReplayRecording),
    HookMember("replayOptionByte", &SWindowMgrHooks::replayOptionByte),
    HookMember("recordReplayEvent", &SWindowMgrHooks::recordReplayEvent),
    HookMember("recordItemDrop", &SWindowMgrHooks::recordItemDrop),
    HookMember("makeBrowser", &SWindowMgrHooks::makeBrowser),
    HookMember("makeMiniPartyWnd", &SWindowMgrHooks::makeMiniPartyWnd),
    HookMember("refreshPartyWindow", &SWindowMgrHooks::refreshPartyWindow),
    HookMember("flushCooltimeGauges", &SWindowMgrHooks::flushCooltimeGauges),
    HookMember("calcSnapOffset", &SWindowMgrHooks::calcSnapOffset),
    HookMember("updateSnapRect", &SWindowMgrHooks::updateSnapRect),
};
// Stops the build when a hook is added to the record without a row here, or the reverse. Only the
// counts are compared, so a swapped order or a misspelled name still compiles and has to be
// checked by eye.
static_assert(kWindowMgrHookMembers.Count() == AggregateMemberCount<SWindowMgrHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListWindowMgrHooks(const SWindowMgrHooks& hooks)
{
    // The states are taken at the time of the call; a hook set afterwards shows up only in a new
    // list.
    return kWindowMgrHookMembers.States(hooks);
}
