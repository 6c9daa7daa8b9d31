#pragma once

#include "state/memberinfo.h"
#include "ui/window/uiframewnd.h"
#include "windows/social/menuitem.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIJobIconButton;
class UIPcGage;
class UIRadioBtn;
class UIResizer;
class UIScrollBar;
class UIStaticText;
struct SPlacementRecord;

// The friend and party list window (34): the friend list and the party list on two tabs, with
// the party members' job icons, levels, names, maps, states and hit-point gauges, a pop-up menu
// of actions per member, and party rows that can be dragged out into mini party windows. It
// shows its own copy of the list, rebuilt by message 23; actions that ask first look the member
// up again afterwards.
//
// Made and owned by the window manager; main thread only.
class UIMessengerGroupWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 34;
    // Rows of the party tab that have a gauge and a job icon; later members get neither.
    static constexpr int kMaxIconRows = 40;
    static constexpr int kFriendRowHeight = 23;
    static constexpr int kFriendLimit = 40;
    static constexpr int kPartyLimit = 12;
    static constexpr int kFriendTab = 0;
    static constexpr int kPartyTab = 1;
    // Buttons.
    static constexpr int kHpButton = 34;
    static constexpr int kMaximizeButton = 506;
    static constexpr int kTabButton = 198;
    static constexpr int kLockToggleButton = 360;
    static constexpr std::array<int, 10> kBottomButtonIds { 214, 215, 216, 217, 218, 360, 360, 428, 429, 430 };

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    // 6 buttons and hit points, 7/9/10 scrolling (the rows moved), 14 resize (kind 7), 23
    // refresh, 34 placement record, 48 menu choice, 49 open the menu. Others go to
    // UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The row under the point (window coordinates) becomes the hovered row; a copy of its
    // record, m_valid 0 for none.
    SMemberInfo HitTestRow(int x, int y);
    // A copy of the n-th shown record; m_valid 0 outside the list.
    SMemberInfo GetMemberAt(int n) const;
    void UpdateScrollBar();
    void UpdateGauges();

    int GetTab() const { return m_tab; }
    int GetViewMode() const { return m_viewMode; }
    int GetFirstRow() const { return m_firstRow; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetRowHeight() const { return m_rowHeight; }
    int GetHoverRow() const { return m_hoverRow; }
    bool NeedsScroll() const { return m_needScroll; }
    const std::vector<SMemberInfo>& GetMembers() const { return m_memberList; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    UIPcGage* Gauge(int row) const { return m_gauges[std::size_t(row)]; }
    UIJobIconButton* JobIcon(int row) const { return m_jobIcons[std::size_t(row)]; }
    UIStaticText* Title() const { return m_title; }
    UIBitmapButton* BottomButton(int index) const { return m_bottomButtons[std::size_t(index)]; }

protected:
    // One picture of a row, drawn at (x, y) with its colour key.
    virtual void DrawPicture(int x, int y, const std::string& name);

private:
    void Refresh();
    void Resize14(int width, int height);
    std::intptr_t Scroll(int firstRow);
    std::intptr_t OnButton(UIWindow* sender, int button, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3);
    bool SetMemberHitPoints(int aid, int hp, int maxHp);
    void SelectTab(int tab);
    void SetViewMode(int viewMode);
    void ToggleLock(UIWindow* sender);
    void ToggleOptionWindow();
    void OpenPartySettings();
    void OpenInvitation();
    void OpenMenu();
    void RunMenuEntry(std::intptr_t row);
    void StartRowDrag(int row, int x, int y);
    // The option window that stands beside this one: party settings (53) on the party tab, or
    // the party invitation (208) while the settings are closed; the friend options (68) on the
    // friend tab.
    UIWindow* AttachedOptionWindow();
    void PlaceBeside(UIWindow* window);
    void UpdateTitle();
    void DrawPartyRow(const SMemberInfo& member, int row, int shown);
    void DrawFriendRow(const SMemberInfo& member, int row, int shown);
    void DrawBottomStrip();
    void PlaceBottomButton(int index, bool shown);
    std::string PartyRowText(const SMemberInfo& member, bool& shortened);
    const SMemberInfo* HoveredMember() const;
    // Parked children are hidden as well, so that the many unused gauges and icons cost no
    // drawing.
    static void Park(UIWindow* child);
    static void Place(UIWindow* child, int x, int y);
    bool IsLocked() const;

    // Shared by the two source files of the class.
    static constexpr int kListTop = 17;
    static constexpr int kMenuChoiceMsg = 48;
    static constexpr int kMenuMsg = 49;
    static constexpr int kParked = -100;
    static constexpr int kGaugeX = 47;
    static constexpr int kPartySettingsWnd = 53;
    static constexpr int kFriendOptionWnd = 68;
    static constexpr int kPartyInviteWnd = 208;
    static constexpr int kCreatePartyIndex = 7;
    static constexpr int kLeavePartyIndex = 8;
    static constexpr int kInviteIndex = 9;
    static constexpr const char* kNamelessTag = "<NAMELESS>";

    SPlacementRecord* m_wndInfo = nullptr; // the window manager's
    UIScrollBar* m_scrollBar = nullptr; // children from here on
    std::array<UIRadioBtn*, 2> m_tabs {};
    UIBitmapButton* m_closeButton = nullptr;
    UIBitmapButton* m_miniButton = nullptr;
    UIBitmapButton* m_maxButton = nullptr;
    std::array<UIBitmapButton*, 10> m_bottomButtons {};
    UIResizer* m_resizer = nullptr;
    UIStaticText* m_title = nullptr;
    std::array<UIPcGage*, kMaxIconRows> m_gauges {};
    std::array<UIJobIconButton*, kMaxIconRows> m_jobIcons {};
    std::vector<SMemberInfo> m_memberList;
    std::vector<SMenuItem> m_menuItems;
    bool m_needScroll = false;
    int m_firstRow = 0;
    int m_visibleRows = 5;
    int m_hoverRow = -1;
    int m_rowHeight = kFriendRowHeight;
    int m_viewMode = 0;
    int m_tab = kPartyTab;
};
