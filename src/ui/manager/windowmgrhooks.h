#pragma once

#include "3dlib/surface.h"
#include "nlib/hookmembers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class IWebBrowser;
enum class EBrowserKind;
struct SItemDragRecord;
class UIWindow;

// What the window manager asks of the subsystems above it: the current mode, the replay
// recorder and player, the game mode's cool-time gauges and the snap map. Each owner
// sets its members at start-up; an unset member answers as its comment says. Main thread only.
struct SWindowMgrHooks {
    // The current mode. Unset: there is no mode (no cursor change, no balloon, answer 0).
    std::function<void(int action)> setCursorAction;
    // The current mode's cursor action. Unset: 0.
    std::function<int()> cursorAction;
    std::function<void(std::string_view text, int x, int y, std::uint32_t color, bool colorCodes)> showBalloonText;
    std::function<std::intptr_t(int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t)> sendModeMsg;
    // True while the current mode is the game mode. Unset: it is not.
    std::function<bool()> isGameMode;
    // Runs one whole frame of the current mode (messages, packets, the manager's frame,
    // drawing) for a modal loop; false when there is no current mode. Unset: there is none.
    std::function<bool()> runModeFrame;
    // Whether the key (a virtual-key code) is held at the key message being handled. Unset:
    // no key is held.
    std::function<bool(int virtualKey)> isKeyHeld;
    // The hotkey behaviour of the key combination just read (its result code); true when one
    // acted. Unset: no key is bound.
    std::function<bool(int combination)> runHotkeyBehavior;
    // The mode manager's running flag. Unset: the modes run.
    std::function<bool()> isModeRunning;
    // Records the edit texts of the window (and its controls) into the replay being recorded.
    // Unset: nothing is recorded.
    std::function<void(UIWindow* window)> recordEditTexts;
    // Closes the connection to the server. Unset: there is none.
    std::function<void()> disconnect;
    // Makes the e-mail address prompt (not yet created). Unset: there is no prompt.
    std::function<UIWindow*()> makeEmailAddressWnd;
    // A picture of the login background by file name, drawn over the rectangle through the
    // current mode. Unset: nothing is drawn.
    std::function<void(std::string_view name, const SRect& box)> drawLoginPicture;
    // The size of a picture when it can be had (false for a missing one). Unset: none can.
    std::function<bool(std::string_view name, int& width, int& height)> loginPictureSize;

    // Whether there is a current mode. Unset: there is none.
    std::function<bool()> hasCurrentMode;
    // The game mode, the world and the actors for the hotkey behaviours. Unset: the map is
    // not outdoors, there are no balloon windows, the player has no effect to end or launch,
    // no companion takes a command, there is no record list to empty, the player is in no
    // clan and there is no social-network manager.
    std::function<bool()> isOutdoorMap;
    // Whether the window is one of the game mode's three balloon-text windows.
    std::function<bool(const UIWindow* window)> isModeBalloonWindow;
    // Ends (launch false) or launches again the player's own effect of that id.
    std::function<void(int effectId, bool launch)> playerEffect;
    // The companion of a command slot (0 homunculus, 1 mercenary) takes a pending command of
    // that kind when it exists and its script is active.
    std::function<void(int slot, int kind)> commandCompanion;
    std::function<void()> clearWorldRecordList;
    std::function<bool()> isInClan;
    std::function<bool()> hasSocialNetwork;

    // The replay manager. Unset: no replay is played back or recorded.
    std::function<bool()> isReplayPlaying;
    // The mode of the replay being played (6: paused); 0 when unset.
    std::function<int()> replayMode;
    std::function<bool()> isReplayRecording;
    // Option byte `index` of the replay being recorded or played; 0 when unset.
    std::function<std::uint8_t(int index)> replayOptionByte;
    // Records a window event of the replay with the time stamp mode ('*' and the like).
    std::function<void(std::span<const std::uint8_t> event, char stampMode)> recordReplayEvent;
    // Records an item moved onto a window of that id at a screen point into the replay being
    // recorded (the item grids' item-move block). Unset: no move is recorded.
    std::function<void(int windowId, int x, int y, const SItemDragRecord& drag)> recordItemDrop;

    // A new embedded browser of the kind, the owner value and the size, not yet created.
    // Unset: there are no browsers.
    std::function<std::unique_ptr<IWebBrowser>(EBrowserKind kind, std::intptr_t owner, int width, int height)>
        makeBrowser;
    // A new mini party window (an IMiniPartyWindow, not yet created). Unset: the class does
    // not exist and no mini party window is made.
    std::function<UIWindow*()> makeMiniPartyWnd;
    // The client state's party refresh: the party window shows the party again. Unset: there
    // is no party window.
    std::function<void()> refreshPartyWindow;

    // The game mode's cool-time gauges drawn after each window. Unset: there are none.
    std::function<void()> flushCooltimeGauges;
    // The snap map of the frame windows (the docking groups are g_snapMgr's). Unset: nothing
    // snaps, and a frame window stays exactly where it is put.
    // The offset that keeps the window on the screen and snaps it to the screen edges and the
    // other frame windows (group flag 0: the window alone; 1: a member of a dragged group).
    std::function<void(UIWindow* window, int groupFlag, int& dx, int& dy)> calcSnapOffset;
    // The snap map takes the window's present rectangle.
    std::function<void(UIWindow* window)> updateSnapRect;
};

// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListWindowMgrHooks(const SWindowMgrHooks& hooks);
