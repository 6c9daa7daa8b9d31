/*
 * Holds the one record of function pointers and links through which the client state reaches the
 * managers, windows and game mode around it. SetClientStateHooks writes that record,
 * ClientStateHooks hands it out for reading, and code that uses a hook tests it for null before
 * calling through it. Beside the record stands a compile-time table that pairs each member with a
 * printable name, from which ListClientStateHooks reports what is set. The accessors take no lock,
 * so registering and reading belong on the main thread.
 */
#include "state/clientstatehooks.h"

#include "nlib/hookmembers.h"

namespace {

// Every member of the record defaults to null, so until the first SetClientStateHooks call each
// hook reads as unset and callers take their unset branch. The defaults are constants, so the
// record is ready before any dynamic initialiser runs, and code that registers or reads hooks that
// early finds it in a valid state.
SClientStateHooks s_hooks;

} // namespace

// There is no merging with what was registered before: a member left null in the new record
// becomes unset even if it was set earlier. To change a single hook, copy the record that
// ClientStateHooks returns, alter that member and pass the copy back.
void SetClientStateHooks(const SClientStateHooks& hooks)
{
    // This is a plain member-wise copy, so the caller's record may be a temporary. For skillFx and
    // entryQueue only the pointer is copied: the objects stay owned by whoever registered them and
    // must live until another record takes their place.
    s_hooks = hooks;
}

// The reference names the same object for the whole run, so a caller that keeps it sees later
// registrations too. For the same reason a null test holds only until the next SetClientStateHooks
// call; test the hook again after anything that may register a new record.
const SClientStateHooks& ClientStateHooks()
{
    return s_hooks;
}

namespace {

// Each row ties a name to a pointer to member, so the table belongs to the type and can be applied
// to any record, not just the registered one. A new member of SClientStateHooks needs a row here
// at the same position as in the struct, because the header promises the listing in the record's
// order. Renaming a member means changing both its pointer and its text, as the compiler checks
// only the pointer.
constexpr NHookMemberList kClientStateHookMembers {
    HookMember("userHotkeyMgr", &SClientStateHooks::userHotkeyMgr),
    HookMember("barterMarketItemMgr", &SClientStateHooks::barterMarketItemMgr),
    HookMember("petEvolutionMgr", &SClientStateHooks::petEvolutionMgr),
    HookMember("achievementMgr", &SClientStateHooks::achievementMgr),
    HookMember("privateAirplaneMgr", &SClientStateHooks::privateAirplaneMgr),
    HookMember("checkAttendanceMgr", &SClientStateHooks::checkAttendanceMgr),
    HookMember("mapInfoMgr", &SClientStateHooks::mapInfoMgr),
    HookMember("storeInfoBackup", &SClientStateHooks::storeInfoBackup),
    HookMember("destroyItemInfoMgr", &SClientStateHooks::destroyItemInfoMgr),
    HookMember("destroyTipBoxMgr", &SClientStateHooks::destroyTipBoxMgr),
    HookMember("destroyInstantVar", &SClientStateHooks::destroyInstantVar),
    HookMember("clearInstantVar", &SClientStateHooks::clearInstantVar),
    HookMember("closeSharedLuaState", &SClientStateHooks::closeSharedLuaState),
    HookMember("listDisplayModes", &SClientStateHooks::listDisplayModes),
    HookMember("serverType", &SClientStateHooks::serverType),
    HookMember("effectVolume", &SClientStateHooks::effectVolume),
    HookMember("setEffectVolume", &SClientStateHooks::setEffectVolume),
    HookMember("setEffect3dVolume", &SClientStateHooks::setEffect3dVolume),
    HookMember("bgmVolume", &SClientStateHooks::bgmVolume),
    HookMember("setBgmVolume", &SClientStateHooks::setBgmVolume),
    HookMember("bgmTargetVolume", &SClientStateHooks::bgmTargetVolume),
    HookMember("setBgmTargetVolume", &SClientStateHooks::setBgmTargetVolume),
    HookMember("skinName", &SClientStateHooks::skinName),
    HookMember("setSkinName", &SClientStateHooks::setSkinName),
    HookMember("canSetChatMode", &SClientStateHooks::canSetChatMode),
    HookMember("setCanSetChatMode", &SClientStateHooks::setCanSetChatMode),
    HookMember("windowPosition", &SClientStateHooks::windowPosition),
    HookMember("setMapName", &SClientStateHooks::setMapName),
    HookMember("sendGameModeMsg", &SClientStateHooks::sendGameModeMsg),
    HookMember("setChatText", &SClientStateHooks::setChatText),
    HookMember("sendWindowMsg", &SClientStateHooks::sendWindowMsg),
    HookMember("refreshShortcutWnds", &SClientStateHooks::refreshShortcutWnds),
    HookMember("redrawAll", &SClientStateHooks::redrawAll),
    HookMember("replayHidesStorage", &SClientStateHooks::replayHidesStorage),
    HookMember("enchantColor", &SClientStateHooks::enchantColor),
    HookMember("itemViewClass", &SClientStateHooks::itemViewClass),
    HookMember("specialServerMode", &SClientStateHooks::specialServerMode),
    HookMember("itemResourceName", &SClientStateHooks::itemResourceName),
    HookMember("mapDisplayName", &SClientStateHooks::mapDisplayName),
    HookMember("clearGameModeList", &SClientStateHooks::clearGameModeList),
    HookMember("loadItemInfo", &SClientStateHooks::loadItemInfo),
    HookMember("loadTipBox", &SClientStateHooks::loadTipBox),
    HookMember("loadMapInfo", &SClientStateHooks::loadMapInfo),
    HookMember("loadMannerWords", &SClientStateHooks::loadMannerWords),
    HookMember("loadItemTables", &SClientStateHooks::loadItemTables),
    HookMember("loadWorldViewData", &SClientStateHooks::loadWorldViewData),
    HookMember("setNavigationBridge", &SClientStateHooks::setNavigationBridge),
    HookMember("findTopLevelWindow", &SClientStateHooks::findTopLevelWindow),
    HookMember("closeTopLevelWindow", &SClientStateHooks::closeTopLevelWindow),
    HookMember("basicInfoWndOpen", &SClientStateHooks::basicInfoWndOpen),
    HookMember("invalidateBasicInfoWnd", &SClientStateHooks::invalidateBasicInfoWnd),
    HookMember("refreshGauges", &SClientStateHooks::refreshGauges),
    HookMember("notifyWindow", &SClientStateHooks::notifyWindow),
    HookMember("invalidateWindow", &SClientStateHooks::invalidateWindow),
    HookMember("rebuildMemberWindows", &SClientStateHooks::rebuildMemberWindows),
    HookMember("addChatLine", &SClientStateHooks::addChatLine),
    HookMember("partyBookingListWindow", &SClientStateHooks::partyBookingListWindow),
    HookMember("itemFullName", &SClientStateHooks::itemFullName),
    HookMember("setStateIcon", &SClientStateHooks::setStateIcon),
    HookMember("refreshStatusPanel", &SClientStateHooks::refreshStatusPanel),
    HookMember("sendCurrentModeMsg", &SClientStateHooks::sendCurrentModeMsg),
    HookMember("playerNameByCharId", &SClientStateHooks::playerNameByCharId),
    HookMember("convertMapName", &SClientStateHooks::convertMapName),
    HookMember("guildMembers", &SClientStateHooks::guildMembers),
    HookMember("guildExtraName", &SClientStateHooks::guildExtraName),
    HookMember("ownGuildId", &SClientStateHooks::ownGuildId),
    HookMember("accessoryPath", &SClientStateHooks::accessoryPath),
    HookMember("bodyPath", &SClientStateHooks::bodyPath),
    HookMember("bodyPathScaled", &SClientStateHooks::bodyPathScaled),
    HookMember("bodyPalettePath", &SClientStateHooks::bodyPalettePath),
    HookMember("headPath", &SClientStateHooks::headPath),
    HookMember("headPalettePath", &SClientStateHooks::headPalettePath),
    HookMember("imfName", &SClientStateHooks::imfName),
    HookMember("shieldPath", &SClientStateHooks::shieldPath),
    HookMember("robePath", &SClientStateHooks::robePath),
    HookMember("glowLayerPath", &SClientStateHooks::glowLayerPath),
    HookMember("plainLayerPath", &SClientStateHooks::plainLayerPath),
    HookMember("findActor", &SClientStateHooks::findActor),
    HookMember("ownPlayerGuildId", &SClientStateHooks::ownPlayerGuildId),
    HookMember("worldFlag", &SClientStateHooks::worldFlag),
    HookMember("actorName", &SClientStateHooks::actorName),
    HookMember("showMsgBox", &SClientStateHooks::showMsgBox),
    HookMember("hasGameMode", &SClientStateHooks::hasGameMode),
    HookMember("worldHasActors", &SClientStateHooks::worldHasActors),
    HookMember("anyActorHasEffect", &SClientStateHooks::anyActorHasEffect),
    HookMember("gameActorEffect", &SClientStateHooks::gameActorEffect),
    HookMember("sendActorMsg", &SClientStateHooks::sendActorMsg),
    HookMember("launchActorEffect", &SClientStateHooks::launchActorEffect),
    HookMember("sendModeTextMsg", &SClientStateHooks::sendModeTextMsg),
    HookMember("fontRaster", &SClientStateHooks::fontRaster),
    HookMember("skillFx", &SClientStateHooks::skillFx),
    HookMember("sendPacket", &SClientStateHooks::sendPacket),
    HookMember("packetLength", &SClientStateHooks::packetLength),
    HookMember("deleteWindow", &SClientStateHooks::deleteWindow),
    HookMember("makeWindow", &SClientStateHooks::makeWindow),
    HookMember("entryQueue", &SClientStateHooks::entryQueue),
    HookMember("hasChatWnd", &SClientStateHooks::hasChatWnd),
    HookMember("sendChatWndTextMsg", &SClientStateHooks::sendChatWndTextMsg),
    HookMember("sendWindowMgrTextMsg", &SClientStateHooks::sendWindowMgrTextMsg),
    HookMember("makeRankingSchedule", &SClientStateHooks::makeRankingSchedule),
};
// Stops the build when a member is added to the struct or removed from it without the same change
// in the table. Only the two totals are compared: with 3 members and 3 rows it passes whatever the
// rows name, so their order, their texts and the absence of a doubled row are for the editor to
// keep.
static_assert(kClientStateHookMembers.Count() == AggregateMemberCount<SClientStateHooks>(), "a member without its row");

} // namespace

// Reads the record it is given and not the registered one, so a record can be examined before it
// is installed; pass ClientStateHooks() to list what is in force.
std::vector<SHookMemberState> ListClientStateHooks(const SClientStateHooks& hooks)
{
    return kClientStateHookMembers.States(hooks);
}
