#pragma once

#include "nlib/hookmembers.h"
#include "platform/device3d.h"
#include "state/actorview.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the client state needs of the managers and windows that sit above it or are built
// around it: the managers its construction creates and its destruction removes, the sound
// manager, the skin and window managers, the main window, the map-information manager, the
// game mode and the start-up configuration. The program's top registers them at start-up;
// an unset hook means that subsystem does not exist yet, and the comment beside each says
// what the client state does then. Main thread only.

class CLuaBridge;
class CSchedule;
class IEntryQueueLink;
class IPartyBookingListWindow;
class ISkillFxLink;
struct SItemInfo;

// A manager that the client state's construction creates: CreateInstance answers false when
// it exists already, DestroyInstance removes it when present.
struct SClientStateManager {
    bool (*create)() = nullptr;
    void (*destroy)() = nullptr;
};
// A manager row is set when it can both make and remove its manager.
inline bool HookIsSet(const SClientStateManager& manager)
{
    return manager.create && manager.destroy;
}

// The windows the client state tells about changes, whose ids belong to the window manager.
enum class EStateWindow {
    BasicInfo,
    Equipment,
    ItemChange,
    SkillList,
    MessengerGroup,
    VendingGoods,
    HomunInfo,
    MercInfo,
    HomunSkillList,
    MercSkillList,
    // The skill window that the own, homunculus and mercenary lists share.
    SharedSkillList,
    MailCompose,
    // The equipment window's item panel.
    EquipItemPanel,
};

// What notifyWindow asks besides a window message: invalidate the window with its children,
// or lay the basic-information window out again at its height.
inline constexpr int kStateWindowInvalidate = -1;
inline constexpr int kStateWindowRelayout = -2;

// A member of the own guild, as the guild look-ups compare it.
struct SGuildMember {
    std::string name;
    int aid = 0;
    int charId = 0;
};

namespace plat {
class FontRaster;
}

struct SClientStateHooks {
    // Created by CClientState::Construct in this order; unset: that manager is not made.
    SClientStateManager userHotkeyMgr;
    SClientStateManager barterMarketItemMgr;
    SClientStateManager petEvolutionMgr; // its create also loads its file
    SClientStateManager achievementMgr; // likewise
    SClientStateManager privateAirplaneMgr;
    SClientStateManager checkAttendanceMgr;
    SClientStateManager mapInfoMgr;
    // The own shop's web-service backup, made after the others.
    SClientStateManager storeInfoBackup;
    // Destroyed by CClientState::Destroy only (they are created elsewhere); unset: skipped.
    void (*destroyItemInfoMgr)() = nullptr;
    void (*destroyTipBoxMgr)() = nullptr;
    void (*destroyInstantVar)() = nullptr;
    void (*clearInstantVar)() = nullptr;
    // Closes the Lua state shared by the game data tables (the Korean service only).
    void (*closeSharedLuaState)() = nullptr;

    // The display modes of the display devices; unset: plat::ListDisplayModes.
    std::vector<plat::DisplayMode> (*listDisplayModes)() = nullptr;

    // The start-up configuration's server kind (0 primary, 1 test, 2 local, 5 pk). Unset: 0.
    int (*serverType)() = nullptr;

    // The sound manager's volumes (0 to 127). Unset: the client state holds the values the
    // options file gave, so they are written back unchanged. (The music and sound switches,
    // commands 7 and 11, reach the sound manager through the command switch table.)
    int (*effectVolume)() = nullptr;
    void (*setEffectVolume)(int volume) = nullptr;
    void (*setEffect3dVolume)(int volume) = nullptr;
    int (*bgmVolume)() = nullptr;
    void (*setBgmVolume)(int volume) = nullptr;
    int (*bgmTargetVolume)() = nullptr;
    void (*setBgmTargetVolume)(int volume) = nullptr;

    // The skin manager's current skin name and the window manager's chat-mode switch.
    // Unset: held by the client state as above.
    std::string (*skinName)() = nullptr;
    void (*setSkinName)(std::string_view name) = nullptr;
    bool (*canSetChatMode)() = nullptr;
    void (*setCanSetChatMode)(bool on) = nullptr;

    // The main window's top-left corner on the screen; false (and the option is written as 0)
    // when there is no main window.
    bool (*windowPosition)(int& x, int& y) = nullptr;

    // The map-information manager's display name of a world file. Unset: the names are read
    // and dropped.
    void (*setMapName)(const char* worldName, const char* displayName) = nullptr;

    // The game mode's message entry with two values (30 raises a status value, 311 announces
    // a changed shortcut entry) and the window manager's chat input text. Unset: there is no
    // game mode or window manager, and nothing happens.
    void (*sendGameModeMsg)(int message, int value1, int value2) = nullptr;
    void (*setChatText)(std::string_view text) = nullptr;

    // The window manager's notices. sendWindowMsg sends an open window of that id the message
    // with the first value given and the others 0, and does nothing while it is closed.
    // Unset: there are no windows to tell.
    void (*sendWindowMsg)(int windowId, int message, int value1) = nullptr;
    void (*refreshShortcutWnds)() = nullptr;
    void (*redrawAll)() = nullptr;

    // True while a replay is shown whose storage is hidden; storage additions are then
    // ignored. Unset: no replay.
    bool (*replayHidesStorage)() = nullptr;

    // The colour of an item name by its enchant cards, 0 when it has none. Unset: 0.
    std::uint32_t (*enchantColor)(const SItemInfo& item) = nullptr;

    // The item table's view class of an item id (its weapon type for weapons). Unset: 0.
    int (*itemViewClass)(int itemId) = nullptr;
    // Whether the actors' special server mode is on (its value set and its kind 2). Unset: no.
    bool (*specialServerMode)() = nullptr;
    // The item table's resource name of an item (by its item-id text), identified or not;
    // empty when the item or the name is unknown. Unset: empty.
    std::string (*itemResourceName)(std::string_view itemIdText, bool identified) = nullptr;
    // The map-information manager's display name of a map. Unset: empty.
    std::string (*mapDisplayName)(std::string_view mapName) = nullptr;

    // Start-up steps of the subsystems around the client state, run by Init, InitAfterAudio
    // and LoadTables at their places. Unset: the program has no such subsystem and the step
    // is skipped. The two loads answer false when their file failed (a box follows).
    void (*clearGameModeList)() = nullptr;
    bool (*loadItemInfo)() = nullptr;
    bool (*loadTipBox)() = nullptr;
    void (*loadMapInfo)() = nullptr;
    void (*loadMannerWords)(const char* fileName) = nullptr;
    void (*loadItemTables)() = nullptr; // and frees the text buffers they kept
    // Subsystems that read their tables from the main Lua state.
    void (*loadWorldViewData)(CLuaBridge& lua) = nullptr;
    void (*setNavigationBridge)(CLuaBridge& lua) = nullptr;
    // A top-level window of another program by its title (the setup program). Unset: none.
    bool (*findTopLevelWindow)(std::string_view title) = nullptr;
    void (*closeTopLevelWindow)(std::string_view title) = nullptr;
    // The basic-information window and the game mode's gauges. Unset: no such window.
    bool (*basicInfoWndOpen)() = nullptr;
    void (*invalidateBasicInfoWnd)() = nullptr;
    void (*refreshGauges)() = nullptr;

    // The accessors' neighbours. notifyWindow sends an open window message 23 or 60, or (-1)
    // invalidates it with its children, or (-2) lays the basic-information window out again.
    // Unset: no such window, nothing to tell.
    void (*notifyWindow)(EStateWindow window, int message, int value) = nullptr;
    void (*invalidateWindow)(int windowId) = nullptr;
    void (*rebuildMemberWindows)() = nullptr;
    // A chat line through the window manager (kind 1 for notices), colour 0x00BBGGRR.
    void (*addChatLine)(std::string_view text, int kind, std::uint32_t color) = nullptr;
    // The party booking list window (169) while it is open. Unset: it never is.
    IPartyBookingListWindow* (*partyBookingListWindow)() = nullptr;
    // The item's full shown name. Unset: its item-id text.
    std::string (*itemFullName)(const SItemInfo& item) = nullptr;
    // The game mode's state icons and status panel (only while it exists).
    void (*setStateIcon)(int iconId, bool shown) = nullptr;
    void (*refreshStatusPanel)() = nullptr;
    void (*sendCurrentModeMsg)(int message, int value1, int value2) = nullptr;
    std::string (*playerNameByCharId)(int charId) = nullptr;
    // The game mode's conversion of a map name into the world-file name that the map tables
    // list. Unset: the name as it is.
    std::string (*convertMapName)(std::string_view mapName) = nullptr;
    // The own guild: its members, the further name its record keeps and its id. Unset: no
    // guild.
    std::vector<SGuildMember> (*guildMembers)() = nullptr;
    std::string (*guildExtraName)() = nullptr;
    int (*ownGuildId)() = nullptr;

    // The UI resource manager's sprite path builders; kind 0 names the ".act", 1 the ".spr"
    // file. Unset: empty names.
    std::string (*accessoryPath)(int kind, int job, int sex, int extra, int viewId) = nullptr;
    std::string (*bodyPath)(int kind, int job, int sex, int costume, int extra) = nullptr;
    std::string (*bodyPathScaled)(int job, int sex, int costume, float* scale, int extra) = nullptr;
    std::string (*bodyPalettePath)(int job, int sex, int palette, int costume, int extra) = nullptr;
    std::string (*headPath)(int kind, int job, int sex, int* head) = nullptr;
    std::string (*headPalettePath)(int head, int job, int sex, int palette) = nullptr;
    std::string (*imfName)(int job, int sex, int head) = nullptr;
    std::string (*shieldPath)(int kind, int job, int sex, int shield) = nullptr;
    // The garment builder, and the weapon layer builders with and without the glow variants.
    std::string (*robePath)(int kind, int job, int sex, int robe, bool useRobeJob) = nullptr;
    std::string (*glowLayerPath)(int kind, int jobKey, int sex, int weaponClass, int weaponItem, int glow) = nullptr;
    std::string (*plainLayerPath)(int kind, int jobKey, int sex, int weaponClass, int weaponItem) = nullptr;

    // The world of the current game mode and its actors. Unset: there is no game mode, so
    // there is no actor, no own player and no name (the look-ups answer none, 0 or false).
    // findActor: the world's actor with that account id. ownPlayerGuildId: the guild id of
    // the own player's actor, none before it exists. worldFlag: the world's flag that map
    // property 9 or 19 sets. actorName: the game mode's name of an account id, empty when
    // unknown.
    std::optional<SActorView> (*findActor)(int aid) = nullptr;
    std::optional<int> (*ownPlayerGuildId)() = nullptr;
    bool (*worldFlag)(int property) = nullptr;
    std::string (*actorName)(int aid) = nullptr;

    // The window manager's modal message box (text, caption, width, height). Unset: no
    // window manager, nothing is shown.
    void (*showMsgBox)(std::string_view text, std::string_view caption, int width, int height) = nullptr;

    // The game mode and its world, for the party marker effect. Unset: there is no game mode.
    // anyActorHasEffect: whether the world's actor of that account id (the own player for the
    // own account id) carries the effect (false when there is none); sendActorMsg reaches the
    // same actor; gameActorEffect: -1 when no game actor other than the own player has that
    // account id, else whether it carries the effect (0 or 1).
    bool (*hasGameMode)() = nullptr;
    bool (*worldHasActors)() = nullptr;
    bool (*anyActorHasEffect)(int aid, int effectId) = nullptr;
    int (*gameActorEffect)(int aid, int effectId) = nullptr;
    void (*sendActorMsg)(int aid, int message, int value1, int value2, int value3) = nullptr;
    void (*launchActorEffect)(int aid, int effectId) = nullptr;

    // The current mode's message entry with a text as its first value (message 11 whispers
    // the outgoing chat text to that name). Unset: nothing is sent.
    void (*sendModeTextMsg)(int message, std::string_view text) = nullptr;

    // The text layer the service's embedded fonts are added to. Unset: the font files are
    // still checked for, but none is loaded.
    plat::FontRaster* (*fontRaster)() = nullptr;

    // The effects, the game mode's presentation and the sounds that show a skill. Unset: no
    // skill is shown.
    ISkillFxLink* skillFx = nullptr;

    // The connection: sends one packet, and the packet length table's length of an id (-1
    // for a variable length, 0 for an unknown id). Unset: there is no connection and
    // nothing is sent.
    void (*sendPacket)(std::span<const std::uint8_t> bytes) = nullptr;
    int (*packetLength)(int packetId) = nullptr;

    // The window manager's removal of a window by id (nothing when it is not open). Unset:
    // there are no windows.
    void (*deleteWindow)(int windowId) = nullptr;
    // The window manager's making of a window by id. Unset: there are no windows.
    void (*makeWindow)(int windowId) = nullptr;
    // The entry-queue manager and its windows, for the replay snapshot. Unset: there is no
    // entry queue; its section holds its begin and end blocks only and restores nothing.
    IEntryQueueLink* entryQueue = nullptr;

    // The chat window, and a text message to it and to the window manager. Unset: there is
    // no chat window.
    bool (*hasChatWnd)() = nullptr;
    void (*sendChatWndTextMsg)(int message, std::string_view text) = nullptr;
    void (*sendWindowMgrTextMsg)(int message, std::string_view text) = nullptr;

    // Makes the rank list display of an 88-byte ranking record, begun at nowSec, ready to be
    // added to the time scheduler. Unset: no rank list is shown.
    std::unique_ptr<CSchedule> (*makeRankingSchedule)(std::int64_t nowSec, std::span<const std::uint8_t, 88> record)
        = nullptr;
};

// Replaces every hook at once; an empty record removes them.
void SetClientStateHooks(const SClientStateHooks& hooks);
const SClientStateHooks& ClientStateHooks();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListClientStateHooks(const SClientStateHooks& hooks);
