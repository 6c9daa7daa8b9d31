#pragma once

#include "platform/device3d.h"

#include <string>
#include <string_view>
#include <vector>

// What the client state needs of the managers and windows that sit above it or are built
// around it: the managers its construction creates and its destruction removes, the sound
// manager, the skin and window managers, the main window, the map-information manager, the
// game mode and the start-up configuration. The program's top registers them at start-up;
// an unset hook means that subsystem does not exist yet, and the comment beside each says
// what the client state does then. Main thread only.

// A manager that the client state's construction creates: CreateInstance answers false when
// it exists already, DestroyInstance removes it when present.
struct SClientStateManager {
    bool (*create)() = nullptr;
    void (*destroy)() = nullptr;
};

struct SClientStateHooks {
    // Created by CClientState::Construct in this order; unset: that manager is not made.
    SClientStateManager userHotkeyMgr;
    SClientStateManager barterMarketItemMgr;
    SClientStateManager petEvolutionMgr; // its create also loads its file
    SClientStateManager achievementMgr; // likewise
    SClientStateManager privateAirplaneMgr;
    SClientStateManager checkAttendanceMgr;
    SClientStateManager mapInfoMgr;
    // Destroyed by CClientState::Destroy only (they are created elsewhere); unset: skipped.
    void (*destroyItemInfoMgr)() = nullptr;
    void (*destroyTipBoxMgr)() = nullptr;
    void (*destroyStoreInfoBackup)() = nullptr;
    void (*destroyInstantVar)() = nullptr;
    void (*clearInstantVar)() = nullptr;
    // Closes the Lua state shared by the game data tables (the Korean service only).
    void (*closeSharedLuaState)() = nullptr;

    // The display modes of the display devices; unset: plat::ListDisplayModes.
    std::vector<plat::DisplayMode> (*listDisplayModes)() = nullptr;

    // The start-up configuration's server kind (0 primary, 1 test, 2 local, 5 pk). Unset: 0.
    int (*serverType)() = nullptr;

    // The sound manager's volumes (0 to 127) and its two command switches (7 music on,
    // 11 sound on). Unset: the client state holds the values the options file gave, so they
    // are written back unchanged.
    int (*effectVolume)() = nullptr;
    void (*setEffectVolume)(int volume) = nullptr;
    void (*setEffect3dVolume)(int volume) = nullptr;
    int (*bgmVolume)() = nullptr;
    void (*setBgmVolume)(int volume) = nullptr;
    int (*bgmTargetVolume)() = nullptr;
    void (*setBgmTargetVolume)(int volume) = nullptr;
    int* (*soundSwitch)(int command) = nullptr;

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

    // The game mode's message 30 (raise a status value) and the window manager's chat input
    // text. Unset: there is no game mode or window manager, and nothing happens.
    void (*sendGameModeMsg)(int message, int value1, int value2) = nullptr;
    void (*setChatText)(std::string_view text) = nullptr;
};

// Replaces every hook at once; an empty record removes them.
void SetClientStateHooks(const SClientStateHooks& hooks);
const SClientStateHooks& ClientStateHooks();
