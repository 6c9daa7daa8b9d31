#pragma once

#include "nlib/hookmembers.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

class C3dAttr;
class C3dGround;

// The game mode's world as the route guide sees it: its ground and attribute map (not owned).
struct SNaviWorldView {
    C3dGround* ground = nullptr;
    const C3dAttr* attr = nullptr;
};

// What the route guide needs of the subsystems above it: the game mode (its world and the
// player's cell), the navigation window (id 203) and the world map window, chat lines and
// message boxes, the replay recorder and the connection. Set at start-up by their owners
// (SetNavigationHooks). An unset member means that part does not exist yet: no game mode, no
// window, nothing shown, nothing recorded or sent; results are still computed and returned.
struct SNavigationHooks {
    // Whether a game mode exists, and its world's ground and attribute map (taken from its
    // CWorld). Unset: no game mode.
    std::function<bool()> hasGameMode;
    std::function<SNaviWorldView()> gameWorld;
    // The player's cell; false without a player.
    std::function<bool(std::int32_t& x, std::int32_t& y)> playerCell;

    // The navigation window: whether it is open, make, delete, bring to the front; redraw
    // (its operation 35); lay out again; show again after a map was set (alpha 255, fade
    // from now, layout, children, redraw); refill its result list; tell it a search ran
    // (message 6 with 183).
    std::function<bool()> isNaviWindowOpen;
    std::function<void()> makeNaviWindow;
    std::function<void()> deleteNaviWindow;
    std::function<void()> bringNaviWindowToFront;
    std::function<void()> redrawNaviWindow;
    std::function<void()> layoutNaviWindow;
    std::function<void()> showNaviWindowAgain;
    std::function<void()> refillNaviResultList;
    std::function<void()> notifyNaviSearch;
    // The world map window marks the destination, the route maps and the route links; or
    // only the route maps.
    std::function<void()> markWorldMapDestination;
    std::function<void()> markWorldMapRouteMaps;

    // A chat line of message type 1 in the colour (0x00BBGGRR).
    std::function<void(std::string_view text, std::uint32_t color)> chatLine;
    // A modal box with an OK button, captioned "메시지", 280 x 120.
    std::function<void(std::string_view text)> messageBox;

    // Whether the replay recorder records (its mode 2), and recording one client event.
    std::function<bool()> isRecording;
    std::function<void(std::span<const std::uint8_t> event)> recordEvent;
    // Sending a packet, and the packet length table's length of an id (-1 unknown).
    std::function<void(std::span<const std::uint8_t> packet)> sendPacket;
    std::function<int(int packetId)> packetLength;
};

void SetNavigationHooks(SNavigationHooks hooks);
const SNavigationHooks& NavigationHooks();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListNavigationHooks(const SNavigationHooks& hooks);
