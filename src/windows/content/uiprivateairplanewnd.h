#pragma once

#include "ui/window/uiframewnd.h"

#include <string>
#include <string_view>
#include <vector>

class CPrivateAirplaneMgr;
class UIBasicButton;
class UIWindowMgr;

// The private airplane: one button per item that pays for a flight straight to the navigation
// window's destination map, and a notice of why it cannot start or of the server's refusal.
// It has no window id: the window manager holds it in a member slot while it runs modally, so
// the server's reply finds it. Owned by the window manager; main thread only.
class UIPrivateAirplaneWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 208;
    static constexpr int kHeight = 110;
    static constexpr int kItemButtonId = 483;
    static constexpr int kDisableMsg = 35;
    static constexpr int kNoticeMsg = 154;
    // The map field of the request is 16 bytes with its terminator.
    static constexpr std::size_t kMapFieldBytes = 16;

    // What the opening checks read, gathered by Open.
    struct SOpening {
        std::string worldName; // the game mode's world file name ("" without a game mode)
        std::string destinationMap; // the navigation destination's map name, without ".gat"
        int destinationKind = -1;
        int actionState = -1; // the own player's action kind, -1 without one
    };
    // The notice the opening shows (0 for none) and whether the item buttons are disabled.
    struct SOpeningNotice {
        int message = 0;
        bool disable = false;
        bool operator==(const SOpeningNotice&) const = default;
    };
    // The checks in order; every failing one replaces the notice, so the last one shows.
    // Without the airplane manager no map is startable or endable.
    static SOpeningNotice CheckOpening(const SOpening& opening, const CPrivateAirplaneMgr* airplane);
    // The world name up to its first ".rsw" (whole without one) with ".gat".
    static std::string StartMapName(std::string_view worldName);

    // Makes the window in the middle of the screen, runs the opening checks, puts it in the
    // manager's slot and runs it modally; the run's result.
    static int Open(UIWindowMgr& windows);

    void OnCreate(int width, int height) override;
    void OnProcess() override { }
    void OnDraw() override;
    // 6 with 184 ends its own modal run (171); 6 with 483 asks for the flight with the item of
    // the second value; 35 disables the item buttons; 154 takes the text of the first value as
    // the notice. Every message then goes on to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const std::string& GetNotice() const { return m_notice; }
    const std::vector<UIBasicButton*>& GetItemButtons() const { return m_itemButtons; }

private:
    void RequestFlight(int itemId);

    std::string m_notice;
    std::vector<UIBasicButton*> m_itemButtons; // children of the window
};
