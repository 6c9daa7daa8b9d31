#pragma once

#include "state/memberinfo.h"
#include "ui/manager/minipartywindow.h"
#include "ui/window/uiframewnd.h"
#include "windows/social/menuitem.h"

#include <cstdint>
#include <string>
#include <vector>

class UIMiniPartyInfoWnd;
class UIPcGage;

// A party member kept on screen in a small window of his own, in a slot of the window
// manager's mini party grid: its one child (UIMiniPartyInfoWnd) draws the member and offers the
// member's actions; the window itself draws the background quads and is dragged to another
// slot. The window manager keeps the list and lays the windows out.
//
// Owned by the window manager; main thread only.
class UIMiniPartyWnd : public UIFrameWnd, public IMiniPartyWindow {
public:
    static constexpr int kWidth = 174;
    static constexpr int kHeight = 52;
    static constexpr const char* kBackground = "유저인터페이스\\renewalparty\\img_partymini_bg.tga";

    UIMiniPartyWnd();

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // The press starts the frame window's drag but keeps the window opaque; the release drops
    // the window on a slot.
    void OnLBtnDown(int x, int y) override { BeginDrag(x, y); }
    void OnLBtnUp(int x, int y) override;
    // 6 (34, account, hit points, maximum) for this member while online goes to the child; 23
    // with a member record takes it; 48 and 49 go to the child. Others go to
    // UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetSlotIndex() const override { return m_slot; }
    void SetSlotIndex(int slot) override { m_slot = slot; }
    const SMemberInfo& GetMember() const override { return m_member; }
    void ClearMember() override { m_member = SMemberInfo {}; }
    UIMiniPartyInfoWnd* Info() const { return m_infoWnd; }

private:
    // Moves the window to the grid slot under the screen point, unless that is its own slot,
    // off the grid, or the taken last slot (refused with a box).
    void DropAtSlot(int dropX, int dropY);
    // Releases the capture and ends the snapped drag, when the window holds them.
    void EndDrag();

    SMemberInfo m_member;
    int m_slot = -1;
    UIMiniPartyInfoWnd* m_infoWnd = nullptr; // child
};

// The child of a mini party window that draws its member (job icon, crown, level, name, map and
// hit points) and opens the member's menu. Owned by its UIMiniPartyWnd.
class UIMiniPartyInfoWnd : public UIFrameWnd {
public:
    explicit UIMiniPartyInfoWnd(UIMiniPartyWnd& owner) : m_owner(owner) { }

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIPcGage* Gauge() const { return m_gauge; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    // "Lv.<level> <name>(<map>)" cut with "..." to 0.6 of the width; `shortened` says whether
    // it was cut.
    std::string MemberText(bool& shortened);

private:
    void RefreshGauge();
    void OpenMenu();
    void RunMenuEntry(std::intptr_t row);
    std::intptr_t OnButton(int button, std::intptr_t aid, std::intptr_t hp, std::intptr_t maxHp);

    UIMiniPartyWnd& m_owner;
    UIPcGage* m_gauge = nullptr; // child
    std::vector<SMenuItem> m_menuItems;
};

// Makes the mini party window of the member at the slot, lists it with the window manager and
// keeps the slot in the client state. Null without a window manager.
UIMiniPartyWnd* CreateMiniPartyWnd(int slot, const SMemberInfo& member);
