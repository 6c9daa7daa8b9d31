/*
 * Shows the friend list and the party list in one window with two tabs, and turns clicks on its
 * rows, buttons and pop-up menu into actions on a member. Refresh copies the valid entries of the
 * current tab from the client state into m_memberList; the title, scroll bar, gauges, hit test and
 * menu then work from that copy. m_tab and m_viewMode decide the row height, from which Resize14
 * works out how many rows fit. The hit test leaves the pointed row in m_hoverRow, and the later
 * button or menu handling takes its member from there. While the LockMouse option is set, member
 * actions are refused but closing, resizing and switching tabs still work.
 */
#include "windows/social/uimessengergroupwnd.h"

#include "appbase/clientinfo.h"
#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uipcgage.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/controls/uiresizer.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/social/partymemberactions.h"
#include "windows/social/uijobiconbutton.h"
#include "windows/social/uiminipartywnd.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kResizeMsg = 14;
constexpr int kRefreshMsg = 23;
constexpr int kPageUpMsg = 9;
constexpr int kPageDownMsg = 10;
constexpr int kRadioSelectMsg = 13;
constexpr int kWorldMapRefreshMsg = 60;
constexpr int kResizeKind = 7;

constexpr int kMessengerId = 69;
constexpr int kWorldMapWnd = 140;
constexpr int kPartyCreateWnd = 207;

// The part of the window height not used by rows: a window 358 high has 300 pixels of list.
constexpr int kListMargin = 58;
constexpr int kMaxListRows = 12;
constexpr int kGaugeWidth = 60;
constexpr int kGaugeHeight = 5;
constexpr int kJobIconSize = 50;
constexpr int kBottomButtonStep = 26;
// The place of bottom button 5, 5 + 26 * 5 = 135, which the two lock faces share.
constexpr int kLockToggleX = 135;

// Bottom button indexes.
constexpr int kLockOffFace = 5; // shown while LockMouse is set; pressing it clears the option
constexpr int kLockOnFace = 6;

// Message texts.
constexpr int kFriendTabMsg = 102;
constexpr int kPartyTabMsg = 103;
constexpr int kNotLeaderMsg = 2070;
constexpr int kNamelessRefusedMsg = 3041;
constexpr int kFriendOptionTipMsg = 355;
constexpr int kDeleteFriendTipMsg = 351;
constexpr int kPartySettingsTipMsg = 101;
constexpr int kExpelTipMsg = 97;
// By bottom button index. Entries 3 and 4 hold the party texts; SelectTab replaces them when the
// tab changes.
constexpr std::array<int, 10> kBottomTips { 98, 99, 100, 101, 97, 1626, 1627, 2054, 2055, 2056 };


// Service types whose friend tab counts its rows as the party tab does.
bool UsesPartyRowFormula()
{
    const int service = GetServiceType();
    return service == 10 || service == 12 || service == 15 || service == 18;
}

std::string BottomButtonStem(int index)
{
    // File numbers start at 1 and the zero is fixed, so index 0 gives mesbtn_01 and index 9 gives
    // mesbtn_010.
    return "유저인터페이스\\basic_interface\\mesbtn_0" + std::to_string(index + 1);
}

bool HasPartyMembers()
{
    return g_clientState.GetPartyMemberCount() > 0;
}

} // namespace

void UIMessengerGroupWnd::OnCreate(int width, int height)
{
    m_miniButton = MakeMiniButton("", width);
    m_maxButton = AddStateButton<UIBitmapButton>(*this, kMaximizeButton, width - 28, 3,
        OutOverPressNames("유저인터페이스\\renewalparty\\btn_titlebar_maximum"));
    // The gauges and icons are a fixed pool, made once and reused. Slot n belongs to member n of
    // m_memberList, not to the nth visible row, so scrolling moves gauges without exchanging their
    // values.
    for (int row = 0; row < kMaxIconRows; ++row) {
        auto* gauge = new UIPcGage;
        gauge->Create(kGaugeWidth, kGaugeHeight);
        Park(gauge);
        AddChild(gauge);
        m_gauges[std::size_t(row)] = gauge;
        auto* icon = new UIJobIconButton;
        icon->Create(kJobIconSize, kJobIconSize);
        icon->SetPicture(PartyPicturePath("icon_jobs_4046.bmp"));
        Park(icon);
        AddChild(icon);
        m_jobIcons[std::size_t(row)] = icon;
    }
    m_scrollBar = new UIScrollBar;
    m_scrollBar->Setup(width - 15, kListTop, UIScrollBar::kVertical, height - kListMargin);
    AddChild(m_scrollBar);
    for (int tab = 0; tab < 2; ++tab) {
        auto* radio = new UIRadioBtn;
        const char* caption = GetMsgString(tab == kFriendTab ? kFriendTabMsg : kPartyTabMsg);
        // The party caption's width is measured, since its text comes from the message table; the
        // friend tab has a fixed width.
        const int radioWidth = tab == kFriendTab ? 48 : GetStringWidth(caption, 0) + 13;
        radio->Create(radioWidth, 12);
        radio->Move(tab == kFriendTab ? 4 : 64, height - 16);
        radio->SetText(caption);
        // The values 1 and 2 let OnButton tell the tabs apart even when the sender is neither
        // radio button.
        radio->SetValue(tab + 1);
        AddChild(radio);
        radio->SendMsg(this, kRadioSelectMsg, tab == kPartyTab ? 1 : 0, 0, 0, 0);
        m_tabs[std::size_t(tab)] = radio;
    }
    m_title = new UIStaticText;
    m_title->Create(width - 57, 15);
    m_title->Move(16, 2);
    AddChild(m_title);
    UpdateTitle();
    m_closeButton = MakeCloseButton("Alt+Z", width);
    for (int index = 0; index < int(m_bottomButtons.size()); ++index) {
        const std::string stem = BottomButtonStem(index);
        // Buttons 0 and 2 can't be pressed, so all three of their states use the same disabled
        // picture.
        const bool disabled = index == 0 || index == 2;
        const std::array<std::string, 3> names = disabled
            ? std::array<std::string, 3> { stem + "_disable.bmp", stem + "_disable.bmp", stem + "_disable.bmp" }
            : PlainABNames(stem);
        UIBitmapButton* button = AddStateButton<UIBitmapButton>(
            *this, kBottomButtonIds[std::size_t(index)], 5 + kBottomButtonStep * index, height - 40, names);
        button->SetToolTip(GetMsgString(kBottomTips[std::size_t(index)]));
        if (disabled) {
            button->SetEnable(false);
        }
        m_bottomButtons[std::size_t(index)] = button;
    }
    m_resizer = new UIResizer;
    m_resizer->Create(16, 16);
    m_resizer->SetType(kResizeKind);
    m_resizer->SetBitmap("유저인터페이스\\btn_resize.bmp");
    m_resizer->SetColor(0xFFFF00FF, 0xFFFF00FF);
    m_resizer->Move(width - 15, height - 15);
    AddChild(m_resizer);
    // Comes last because Refresh uses the gauges, icons, scroll bar and title without checking
    // most of them for null.
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
}

void UIMessengerGroupWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_wndInfo);
    if (m_wndInfo) {
        // The base record has no field for these two. The view mode is read back from more[2] when
        // the layout message arrives.
        m_wndInfo->more[1] = m_tab;
        m_wndInfo->more[2] = m_viewMode;
    }
}

void UIMessengerGroupWnd::Park(UIWindow* child)
{
    child->Move(kParked, kParked);
    // A parked child is both moved off the window and hidden; Place undoes both.
    child->SetShow(0);
}

void UIMessengerGroupWnd::Place(UIWindow* child, int x, int y)
{
    child->Move(x, y);
    child->SetShow(1);
}

bool UIMessengerGroupWnd::IsLocked() const
{
    return g_clientState.m_bLockMouse != 0;
}

SMemberInfo UIMessengerGroupWnd::GetMemberAt(int n) const
{
    // An index outside the list gives a default member, so callers test m_valid instead of the
    // index.
    return n >= 0 && n < int(m_memberList.size()) ? m_memberList[std::size_t(n)] : SMemberInfo {};
}

const SMemberInfo* UIMessengerGroupWnd::HoveredMember() const
{
    // The list may have become shorter since the last hit test, so the stored row is checked
    // again. The result points into m_memberList and must not be used after a Refresh, which
    // clears that list.
    if (m_hoverRow < 0 || m_hoverRow >= int(m_memberList.size())) {
        return nullptr;
    }
    const SMemberInfo& member = m_memberList[std::size_t(m_hoverRow)];
    return member.m_valid != 0 ? &member : nullptr;
}

SMemberInfo UIMessengerGroupWnd::HitTestRow(int x, int y)
{
    // Cleared first, so a point outside the rows leaves no member hovered.
    m_hoverRow = -1;
    // Worked out in 64 bits so that the product of rows and height cannot overflow an int.
    const std::int64_t bottom = std::int64_t(m_visibleRows) * m_rowHeight + kListTop;
    if (x < 2 || x > m_width - 2 || y <= 16 || y >= bottom) {
        return {};
    }
    // Visible row plus scroll offset: with rows 32 high and m_firstRow 3, a point 70 pixels below
    // kListTop gives 2 + 3 = row 5.
    const std::int64_t row = (y - kListTop) / m_rowHeight + std::int64_t(m_firstRow);
    if (row < 0 || row >= std::int64_t(m_memberList.size())) {
        return {};
    }
    m_hoverRow = int(row);
    return m_memberList[std::size_t(row)];
}

void UIMessengerGroupWnd::Refresh()
{
    m_memberList.clear();
    // Parks the whole pool, since UpdateGauges handles only the slots of present members and does
    // nothing on the friend tab. Without this, gauges of departed members or of the other tab
    // would stay visible.
    for (UIPcGage* gauge : m_gauges) {
        Park(gauge);
    }
    const bool party = m_tab == kPartyTab;
    const int count = party ? g_clientState.GetPartyMemberCount() : g_clientState.GetFriendCount();
    for (int i = 0; i < count; ++i) {
        SMemberInfo member = party ? g_clientState.GetPartyMemberAt(i) : g_clientState.GetFriendAt(i);
        // Invalid entries are left out, so list indexes can differ from those of the client state:
        // when the second of three is invalid, the third becomes index 1.
        if (member.m_valid != 0) {
            m_memberList.push_back(std::move(member));
        }
    }
    // Set before UpdateScrollBar is called below, which places the gauges by this height.
    m_rowHeight = party ? kMessengerViewModes[std::size_t(m_viewMode)].partyRowHeight : kFriendRowHeight;
    if (party && GetGameModeView()) {
        const int rows = std::min<int>(int(m_memberList.size()), kMaxIconRows);
        for (int i = 0; i < rows; ++i) {
            const SMemberInfo& member = m_memberList[std::size_t(i)];
            const bool online = member.m_isOffline == 0;
            if (online) {
                // Without known hit points the gauge keeps its old value.
                if (const std::optional<SActorHitPoints> hitPoints = MemberHitPoints(member)) {
                    m_gauges[std::size_t(i)]->SetValue(hitPoints->hp, hitPoints->maxHp);
                }
            }
            UIJobIconButton* icon = m_jobIcons[std::size_t(i)];
            icon->SetGrey(!online);
            icon->SetPicture(JobIconName(member));
        }
    }
    UpdateScrollBar();
    Invalidate();
    // The friend title shows the number of listed members, so it is written after the list is
    // filled.
    UpdateTitle();
    if (UIWindow* worldMap = GetUIHost().GetWindow(kWorldMapWnd)) {
        worldMap->SendMsg(this, kWorldMapRefreshMsg, 0, 0, 0, 0);
    }
}

void UIMessengerGroupWnd::UpdateTitle()
{
    // The tab or party name may be longer than the buffer: snprintf cuts the text at 255 bytes and
    // still ends it with a null.
    if (!m_title) {
        return;
    }
    char title[256];
    if (m_tab == kFriendTab) {
        std::snprintf(title, sizeof(title), "%s(%d/%d)", GetMsgString(kFriendTabMsg), int(m_memberList.size()),
            kFriendLimit);
    } else if (!g_clientState.m_partyName.empty()) {
        std::snprintf(title, sizeof(title), "%s(%s)", GetMsgString(kPartyTabMsg), g_clientState.m_partyName.c_str());
    } else {
        std::snprintf(title, sizeof(title), "%s", GetMsgString(kPartyTabMsg));
    }
    m_title->SetTextEllipsis(title);
}

void UIMessengerGroupWnd::UpdateScrollBar()
{
    const int rows = int(m_memberList.size());
    // The number of rows that don't fit, which is also the highest possible first row. With 20
    // members and 8 visible rows it is 12, and a first row of 15 is pulled back to 12.
    const int extra = std::max(0, rows - m_visibleRows);
    m_needScroll = extra > 0;
    if (m_needScroll) {
        m_scrollBar->SetRange(extra, m_visibleRows, rows);
        m_firstRow = std::clamp(m_firstRow, 0, extra);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        m_firstRow = 0;
        m_scrollBar->SetRange(0, m_visibleRows, rows);
    }
    // Each change of the first row or the visible rows passes through here, so the gauges follow
    // their rows.
    UpdateGauges();
}

void UIMessengerGroupWnd::UpdateGauges()
{
    const IGameModeView* view = GetGameModeView();
    if (!view || m_tab != kPartyTab) {
        return;
    }
    const int rows = std::min<int>(int(m_memberList.size()), kMaxIconRows);
    for (int i = 0; i < rows; ++i) {
        UIPcGage* gauge = m_gauges[std::size_t(i)];
        const SMemberInfo& member = m_memberList[std::size_t(i)];
        // The member's place among the visible rows: member 5 with m_firstRow 3 is shown in row 2.
        // A negative result lies above the visible part.
        const int shown = i - m_firstRow;
        if (shown < 0 || shown >= m_visibleRows || member.m_valid == 0) {
            Park(gauge);
            continue;
        }
        // A gauge is shown only for an online member whose hit points the game mode knows.
        if (member.m_isOffline != 0 || !view->GetActorHitPoints(member.m_aid)) {
            Park(gauge);
            continue;
        }
        // The gauge sits about three quarters down its row: for a height of 32, 0.76 * 32 = 24.32
        // is cut to 24 pixels.
        Place(gauge, kGaugeX, shown * m_rowHeight + kListTop + int(0.76f * float(m_rowHeight)));
    }
}

std::intptr_t UIMessengerGroupWnd::Scroll(int firstRow)
{
    const int before = m_firstRow;
    m_firstRow = firstRow;
    UpdateScrollBar();
    Invalidate();
    // Answers how far the list really moved. With a limit of 12, going from row 10 to a requested
    // 15 stops at 12 and answers 2.
    return m_firstRow - before;
}

void UIMessengerGroupWnd::Resize14(int width, int height)
{
    const SMessengerViewMode& mode = kMessengerViewModes[std::size_t(m_viewMode)];
    // The width always comes from the view mode, so dragging the resizer changes only the height.
    width = mode.width;
    height = std::max(height, mode.minHeight);
    const bool party = m_tab == kPartyTab;
    m_rowHeight = party ? mode.partyRowHeight : kFriendRowHeight;
    // More than twelve rows are cut to twelve whole rows.
    height = std::min(height - kListMargin, kMaxListRows * m_rowHeight) + kListMargin;
    if (width != m_width || height != m_height) {
        // A new size starts the list at its top again.
        m_firstRow = 0;
        Resize(width, height);
    }
    const int listLength = m_height - kListMargin;
    // The friend tab otherwise counts from a base of five rows at a height of 180, adding one for
    // each further kFriendRowHeight. The result feeds the hit test, scrolling and gauges.
    m_visibleRows = party || UsesPartyRowFormula() ? listLength / m_rowHeight
                                                   : (m_height - 180) / kFriendRowHeight + 5;
    m_closeButton->Move(m_width - 14, 3);
    m_scrollBar->Setup(m_width - 15, kListTop, UIScrollBar::kVertical, listLength);
    m_resizer->Move(m_width - 15, m_height - 15);
    m_miniButton->Move(m_width - 28, 3);
    m_maxButton->Move(m_width - 28, 3);
    // The two buttons share one place, so just the one that leads to the other mode is shown and
    // enabled.
    m_miniButton->SetEnable(m_viewMode == 0);
    m_maxButton->SetEnable(m_viewMode != 0);
    m_miniButton->SetShow(m_viewMode == 0);
    m_maxButton->SetShow(m_viewMode != 0);
    m_tabs[kFriendTab]->Move(4, m_height - 16);
    m_tabs[kPartyTab]->Move(64, m_height - 16);
    for (int index = 0; index < int(m_bottomButtons.size()); ++index) {
        // Both lock faces take one place, so the buttons from kCreatePartyIndex on move one step
        // left to close the gap. A shifted index 8 lands at 5 + 208 - 26 = 187.
        const int x = 5 + kBottomButtonStep * index - (index >= kCreatePartyIndex ? kBottomButtonStep : 0);
        Place(m_bottomButtons[std::size_t(index)], x, m_height - 40);
    }
    // The loop above has shown both faces, so this must follow it: one face goes to the shared
    // place and the other is parked.
    const int shownFace = IsLocked() ? kLockOffFace : kLockOnFace;
    const int parkedFace = IsLocked() ? kLockOnFace : kLockOffFace;
    Place(m_bottomButtons[std::size_t(shownFace)], kLockToggleX, m_height - 40);
    Park(m_bottomButtons[std::size_t(parkedFace)]);
    m_title->Resize(m_width - 57, 12);
    m_title->Move(16, 3);
    UpdateTitle();
    // Needs the new m_rowHeight and m_visibleRows, since it limits the first row and places the
    // gauges.
    UpdateScrollBar();
    // The attached window stands at the right edge, so it is moved after the width is final.
    PlaceBeside(AttachedOptionWindow());
    if (g_WindowMgr) {
        g_WindowMgr->UpdateSnapRect(this);
    }
}

UIWindow* UIMessengerGroupWnd::AttachedOptionWindow()
{
    UIHost& host = GetUIHost();
    if (m_tab != kPartyTab) {
        return host.GetWindow(kFriendOptionWnd);
    }
    UIWindow* settings = host.GetWindow(kPartySettingsWnd);
    // The settings window comes before the invitation window when both are open; null when neither
    // is.
    return settings ? settings : host.GetWindow(kPartyInviteWnd);
}

void UIMessengerGroupWnd::PlaceBeside(UIWindow* window)
{
    if (!window) {
        return;
    }
    int x = 0;
    int y = 0;
    GetGlobalCoor(x, y);
    // Uses screen coordinates, leaving a gap of two pixels to the right of this window.
    window->Move(x + m_width + 2, y);
}

void UIMessengerGroupWnd::SelectTab(int tab)
{
    const bool changed = tab != m_tab;
    // Set before the calls below, since Refresh and Resize14 both read the current tab from m_tab.
    m_tab = tab;
    for (int index = 0; index < 2; ++index) {
        m_tabs[std::size_t(index)]->SendMsg(this, kRadioSelectMsg, index == m_tab ? 1 : 0, 0, 0, 0);
    }
    const bool party = m_tab == kPartyTab;
    m_bottomButtons[3]->SetToolTip(GetMsgString(party ? kPartySettingsTipMsg : kFriendOptionTipMsg));
    m_bottomButtons[4]->SetToolTip(GetMsgString(party ? kExpelTipMsg : kDeleteFriendTipMsg));
    if (changed) {
        Refresh();
    }
    // Runs even when the tab is the same. After a change, the row height and the number of visible
    // rows differ at the same window height.
    Resize14(m_width, m_height);
}

void UIMessengerGroupWnd::SetViewMode(int viewMode)
{
    m_viewMode = viewMode;
    const SMessengerViewMode& mode = kMessengerViewModes[std::size_t(viewMode)];
    Resize14(mode.width, mode.minHeight);
}

void UIMessengerGroupWnd::ToggleLock(UIWindow* sender)
{
    const auto* off = m_bottomButtons[std::size_t(kLockOffFace)];
    const auto* on = m_bottomButtons[std::size_t(kLockOnFace)];
    if (sender != off && sender != on) {
        return;
    }
    // The pressed face decides the new state, not the old value: face 6 sets the option and face 5
    // clears it.
    g_clientState.m_bLockMouse = sender == on ? 1 : 0;
    UIBitmapButton* pressed = m_bottomButtons[std::size_t(sender == on ? kLockOnFace : kLockOffFace)];
    UIBitmapButton* other = m_bottomButtons[std::size_t(sender == on ? kLockOffFace : kLockOnFace)];
    // The other face takes over the pressed one's position, so it has to be placed before the
    // pressed one is parked and its position lost.
    Place(other, pressed->GetX(), pressed->GetY());
    Park(pressed);
}

void UIMessengerGroupWnd::ToggleOptionWindow()
{
    UIHost& host = GetUIHost();
    host.DeleteWindow(kPartyInviteWnd);
    const bool party = m_tab == kPartyTab;
    if (party) {
        // A false result from DeleteWindow is taken to mean that the window was not open, which
        // makes the button a toggle. The settings are made only for a party that has members.
        if (!host.DeleteWindow(kPartySettingsWnd) && HasPartyMembers()) {
            host.MakeWindow(kPartySettingsWnd);
        }
        host.DeleteWindow(kFriendOptionWnd);
    } else {
        if (!host.DeleteWindow(kFriendOptionWnd)) {
            host.MakeWindow(kFriendOptionWnd);
        }
        host.DeleteWindow(kPartySettingsWnd);
    }
    PlaceBeside(AttachedOptionWindow());
}

void UIMessengerGroupWnd::OpenPartySettings()
{
    UIHost& host = GetUIHost();
    host.DeleteWindow(kFriendOptionWnd);
    if (!host.DeleteWindow(kPartySettingsWnd) && !HasPartyMembers() && m_tab == kPartyTab) {
        host.MakeWindow(kPartyCreateWnd);
    }
    if (m_tab == kPartyTab) {
        PlaceBeside(host.GetWindow(kPartySettingsWnd));
    }
}

void UIMessengerGroupWnd::OpenInvitation()
{
    UIHost& host = GetUIHost();
    host.DeleteWindow(kFriendOptionWnd);
    host.DeleteWindow(kPartySettingsWnd);
    // Acts as a toggle as well: an open invitation window is just closed. Otherwise the leader
    // gets the window and other players a notice.
    if (!host.DeleteWindow(kPartyInviteWnd)) {
        if (g_clientState.m_isPartyLeader != 0) {
            host.MakeWindow(kPartyInviteWnd);
        } else {
            AskPlayer(GetMsgString(kNotLeaderMsg), 4, false);
        }
    }
    if (m_tab == kPartyTab) {
        PlaceBeside(host.GetWindow(kPartyInviteWnd));
    }
}

bool UIMessengerGroupWnd::SetMemberHitPoints(int aid, int hp, int maxHp)
{
    const IGameModeView* view = GetGameModeView();
    if (!view || m_tab != kPartyTab) {
        return false;
    }
    const int rows = std::min<int>(int(m_memberList.size()), kMaxIconRows);
    for (int i = 0; i < rows; ++i) {
        const SMemberInfo& member = m_memberList[std::size_t(i)];
        if (member.m_valid == 0 || member.m_isOffline != 0 || member.m_aid != aid) {
            continue;
        }
        if (view->GetActorHitPoints(aid)) {
            // For the player's own row the client state's values replace those in the message.
            if (IsOwnAccount(member)) {
                hp = g_clientState.m_own.m_hp;
                maxHp = g_clientState.m_own.m_maxHp;
            }
            m_gauges[std::size_t(i)]->SetValue(hp, maxHp);
        }
        // Only the first online member with this account id is updated.
        break;
    }
    // Hit points may have become known just now, so a parked gauge may have to appear. The answer
    // is true even when no listed member matched.
    UpdateGauges();
    Invalidate();
    return true;
}

std::intptr_t UIMessengerGroupWnd::OnButton(
    UIWindow* sender, int button, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3)
{
    const bool locked = IsLocked();
    const SMemberInfo* member = HoveredMember();
    // The cases of this first switch work while the mouse is locked. The lock toggle has to be
    // among them, or the lock could not be released from here.
    switch (button) {
    case kHpButton:
        return SetMemberHitPoints(int(value1), int(value2), int(value3)) ? 1 : 0;
    case kCloseButtonId:
        GetUIHost().DeleteWindow(kMessengerId);
        return 0;
    case kMiniButtonId:
        SetViewMode(1);
        return 0;
    case kMaximizeButton:
        SetViewMode(0);
        return 0;
    case kTabButton:
        // The sender decides when it is one of the two radio buttons; value 1 or 2 counts only for
        // another sender.
        if (sender == m_tabs[kFriendTab] || (sender != m_tabs[kPartyTab] && value1 == 1)) {
            SelectTab(kFriendTab);
        } else if (sender == m_tabs[kPartyTab] || value1 == 2) {
            SelectTab(kPartyTab);
        }
        return 0;
    case kLockToggleButton:
        ToggleLock(sender);
        return 0;
    default:
        break;
    }
    if (locked) {
        return 0;
    }
    switch (button) {
    case 215:
        if (member) {
            WhisperToMember(*member);
        }
        break;
    case 216:
        if (member) {
            ShowMemberNotice(kRefusedActionMsg);
        }
        break;
    case 217:
        ToggleOptionWindow();
        break;
    case 218:
        // One button serves both tabs: it expels on the party tab and deletes a friend on the
        // other.
        if (member && m_tab == kPartyTab) {
            AskExpelMember(*member);
        } else if (member) {
            AskDeleteFriend(*member);
        }
        break;
    case 219:
        // Works only while the pointed row is the player's own; button 429 below needs no row.
        if (member && IsOwnAccount(*member)) {
            AskLeaveParty();
        }
        break;
    case 428:
        OpenPartySettings();
        break;
    case 429:
        if (AskLeaveParty()) {
            GetUIHost().DeleteWindow(kPartyInviteWnd);
        }
        break;
    case 430:
        OpenInvitation();
        break;
    default:
        break;
    }
    return 0;
}

void UIMessengerGroupWnd::OpenMenu()
{
    UIHost& host = GetUIHost();
    if (m_hoverRow == -1) {
        return;
    }
    if (host.GetWindow(kPopupMenuWindowId)) {
        host.DeleteWindow(kPopupMenuWindowId);
    }
    // The entries are built anew in display order, because the menu's answer is an index into this
    // vector.
    m_menuItems.clear();
    const SMemberInfo member = GetMemberAt(m_hoverRow);
    const auto add = [this](int textId, int entry) { m_menuItems.emplace_back(GetMsgString(textId), entry); };
    const bool leader = g_clientState.m_isPartyLeader != 0;
    const bool online = member.m_isOffline == 0;
    if (m_tab == kPartyTab) {
        // A member that is no longer valid gets no entries on the party tab.
        if (member.m_valid != 0) {
            add(2808, kMenuNameRequest);
            if (IsOwnAccount(member)) {
                add(96, kMenuLeave);
            } else {
                add(360, kMenuWhisper);
                // Only the leader is offered expulsion and handing over the leadership, and not on
                // their own row.
                if (leader) {
                    add(97, kMenuExpel);
                    add(1532, kMenuLeadership);
                }
            }
            if (online) {
                add(3101, kMenuOpenMiniParty);
                add(3102, kMenuCloseMiniParty);
            }
        }
    } else {
        add(360, kMenuWhisper);
        add(2808, kMenuNameRequest);
        add(351, kMenuDeleteFriend);
        // An invitation is offered only to an online friend, by the party leader, and when no
        // party member has that name.
        if (member.m_valid != 0 && online && leader && g_clientState.GetPartyMemberByName(member.m_name).m_valid == 0) {
            m_menuItems.emplace_back(FormatMsg(1330, member.m_name), kMenuInvite);
        }
    }
    OpenPopupMenu(m_menuItems, kWindowId, 0);
}

void UIMessengerGroupWnd::RunMenuEntry(std::intptr_t row)
{
    // The row comes from the menu's answer and is checked against the entries made by OpenMenu
    // before it is used as an index.
    if (m_menuItems.empty() || row < 0 || row >= std::intptr_t(m_menuItems.size())) {
        return;
    }
    const SMemberInfo member = GetMemberAt(m_hoverRow);
    // A member whose name holds the tag is refused for every entry, the name request included.
    if (member.m_name.find(kNamelessTag) != std::string::npos) {
        ShowMemberNotice(kNamelessRefusedMsg);
        return;
    }
    if (member.m_valid == 0) {
        return;
    }
    switch (m_menuItems[std::size_t(row)].command) {
    case kMenuExpel:
    case kMenuDeleteFriend:
        // Goes through the button code, so that the menu and the bottom button ask the same
        // question. The tab decides there between expelling and deleting.
        OnButton(this, 218, 0, 0, 0);
        break;
    case kMenuWhisper:
        OnButton(this, 215, 0, 0, 0);
        break;
    case kMenuLeave:
        OnButton(this, 219, 0, 0, 0);
        break;
    case kMenuInvite:
        InviteMember(member);
        break;
    case kMenuLeadership:
        HandOverLeadership(member);
        break;
    case kMenuNameRequest:
        RequestMemberName(member);
        break;
    case kMenuOpenMiniParty:
        // Opens a window only when no position is recorded for this account, so a member does not
        // get a second one.
        if (g_WindowMgr && g_clientState.FindWindowPos(member.m_aid).m_valid == 0) {
            CreateMiniPartyWnd(g_WindowMgr->FindFreeMiniPartySlot(), member);
        }
        break;
    case kMenuCloseMiniParty:
        if (g_WindowMgr) {
            g_WindowMgr->RequestMiniPartyRemoval(member.m_aid);
        }
        break;
    default:
        break;
    }
}

std::intptr_t UIMessengerGroupWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        // The values move down by one: for kHpButton, value2 to value4 arrive as the account id,
        // hit points and maximum.
        return OnButton(sender, int(value1), value2, value3, value4);
    case kScrollMsg:
        // The sum is limited to the int range before the cast; Scroll then limits it to the rows
        // there are.
        return Scroll(int(std::clamp<std::intptr_t>(m_firstRow + value1, INT32_MIN, INT32_MAX)));
    case kPageUpMsg:
        // A page is one row less than the visible rows, so one row stays in sight: with 8 rows,
        // paging down from 0 leads to 7.
        return Scroll(m_firstRow - m_visibleRows + 1);
    case kPageDownMsg:
        return Scroll(m_firstRow + m_visibleRows - 1);
    case kResizeMsg:
        if (value1 == kResizeKind) {
            Resize14(int(value2), int(value3));
        }
        return 0;
    case kRefreshMsg:
        Refresh();
        return 0;
    case kLayoutMsg:
        m_wndInfo = TakeLayoutRecord(value1, kWindowId);
        if (m_wndInfo) {
            // The view mode is restored before Resize14, which takes the width, least height and
            // row height from it.
            m_viewMode = CheckedViewMode(m_wndInfo->more[2]);
            Resize14(m_wndInfo->w, m_wndInfo->h);
            Move(m_wndInfo->x, m_wndInfo->y);
        }
        return 0;
    case kMenuChoiceMsg:
        if (!IsLocked()) {
            RunMenuEntry(value1);
        }
        return 0;
    case kMenuMsg:
        if (!IsLocked()) {
            OpenMenu();
        }
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
