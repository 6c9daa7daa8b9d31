/*
 * Paints the friend and party rows and turns mouse input on them into hovering, dragging,
 * scrolling and menu messages. Each draw walks the records from m_firstRow and hands them to the
 * row painter of the current tab; on the party tab that painter also positions the job icons and
 * bottom buttons, so their layout follows from the last draw. The mouse handlers find their row
 * through HitTestRow, which leaves it in m_hoverRow as an index into the whole list, not the
 * visible part. A drag begun on a press ends when the release is forwarded to the dragged window.
 */
#include "windows/social/uimessengergroupwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uipcgage.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/social/partymemberactions.h"
#include "windows/social/uidragminipartywnd.h"
#include "windows/social/uijobiconbutton.h"

#include <cstdio>
#include <utility>

namespace {

constexpr int kDragParked = -1000;
constexpr std::uint32_t kOptionFadeAlpha = 128;
constexpr std::uint32_t kOpaqueAlpha = 255;
constexpr int kDragSourceKind = 29;
constexpr int kNamelessNameMsg = 581;
constexpr int kMembersLabelMsg = 3231;
constexpr std::uint32_t kMiniPartyRowColor = 0xFFE8DD;
constexpr std::uint32_t kOnlineLevelColor = 0x493A37;
constexpr std::uint32_t kBodyLineColor = 0xC0C0C0;

std::string LevelText(const SMemberInfo& member)
{
    char text[32];
    std::snprintf(text, sizeof(text), "Lv.%d", member.m_level);
    return text;
}

} // namespace

void UIMessengerGroupWnd::DrawPicture(int x, int y, const std::string& name)
{
    DrawBitmap(x, y, GetUIBitmap(name), true);
}

// An online member's map follows the name in parentheses, and the whole is cut to the room before
// the state picture: a width of 300 leaves int(0.8 * 300) - 80 = 160 pixels. The flag tells
// OnMouseHover whether a balloon with the full text is needed.
std::string UIMessengerGroupWnd::PartyRowText(const SMemberInfo& member, bool& shortened)
{
    std::string whole = member.m_name;
    if (!member.m_mapName.empty() && member.m_isOffline == 0) {
        whole += "(" + CClientState::GetMapDisplayName(member.m_mapName) + ")";
    }
    const std::string shown = GetShortenedText(int(0.8f * float(m_width)) - 80, whole, 0, 12, false);
    shortened = shown != whole;
    return shortened ? shown : whole;
}

// Create and invite share the slot at x 161, while leave stands 26 further right at 187. Callers
// therefore have to park one of the first two when they show the other.
void UIMessengerGroupWnd::PlaceBottomButton(int index, bool shown)
{
    UIBitmapButton* button = m_bottomButtons[std::size_t(index)];
    if (shown) {
        Place(button, 161 + 26 * (index == kLeavePartyIndex ? 1 : 0), m_height - 40);
    } else {
        Park(button);
    }
}

void UIMessengerGroupWnd::DrawBottomStrip()
{
    const int top = m_height - 40;
    DrawPicture(0, top, "유저인터페이스\\basic_interface\\mesbtn_left.bmp");
    CBitmapRes* right = GetUIBitmap("유저인터페이스\\basic_interface\\mesbtn_right.bmp");
    DrawBitmap(m_width - (right ? int(right->Width()) : 0), top, right, true);
    // Adding 6 makes the division round up, so a remainder of less than 7 pixels still gets a
    // tile: a width of 300 gives (300 - 14 + 6) / 7 = 41 tiles, the last at x 287.
    const int tiles = (m_width - 14 + 6) / 7;
    for (int i = 1; i <= tiles; ++i) {
        DrawPicture(7 * i, top, "유저인터페이스\\basic_interface\\mesbtn_mid.bmp");
    }
}

void UIMessengerGroupWnd::OnDraw()
{
    DrawTitleBar(true, "", 0);
    DrawBox(0, kListTop, m_width, m_height - 38, GetColorChipColor(2, 2));
    DrawBoxLine(0, kListTop, m_width, m_height - 38, kBodyLineColor);
    DrawButtonBar(2, 0, 1);
    DrawBottomStrip();
    const bool party = m_tab == kPartyTab;
    if (!party && m_viewMode == 0) {
        DrawPicture(147, 36, PartyPicturePath("img_friend1.bmp"));
        DrawPicture(99, 193, PartyPicturePath("img_friend2.bmp"));
    }
    // Every icon is parked first because the row painter places only those of the rows it draws;
    // without this, icons of rows scrolled out of view or of the other tab would stay on screen.
    for (UIJobIconButton* icon : m_jobIcons) {
        Park(icon);
    }
    // The walk goes over a copy: a friend's newly known name is written into the client
    // state while drawing, and its notices may rebuild the list.
    const std::vector<SMemberInfo> members = m_memberList;
    int shown = 0;
    for (int row = std::max(0, m_firstRow); row < int(members.size()) && shown < m_visibleRows; ++row, ++shown) {
        if (party) {
            DrawPartyRow(members[std::size_t(row)], row, shown);
        } else {
            DrawFriendRow(members[std::size_t(row)], row, shown);
        }
    }
    // With no members DrawPartyRow never runs, so the buttons it would have switched are set here.
    if (party && members.empty()) {
        PlaceBottomButton(kInviteIndex, false);
        PlaceBottomButton(kLeavePartyIndex, false);
        PlaceBottomButton(kCreatePartyIndex, true);
    }
    if (!party) {
        for (const int index : { kCreatePartyIndex, kLeavePartyIndex, kInviteIndex }) {
            PlaceBottomButton(index, false);
        }
    }
}

// The two indices differ once the list is scrolled: row counts in the whole list and selects the
// icon, the gauge and the hover state, while shown counts from the top of the visible part and
// gives the position. With a row height of 40, the third visible row starts at 2 * 40 + 17 = 97.
void UIMessengerGroupWnd::DrawPartyRow(const SMemberInfo& member, int row, int shown)
{
    const SMessengerViewMode& mode = kMessengerViewModes[std::size_t(m_viewMode)];
    const int x = mode.iconX;
    const int y = shown * m_rowHeight + kListTop;
    const bool offline = member.m_isOffline != 0;
    // Members that have a saved window position get a tinted row. The hover box covers the same
    // area and is drawn after it, so hovering wins.
    if (g_clientState.FindWindowPos(member.m_aid).m_valid != 0) {
        DrawBox(0, y + 2, m_width, m_rowHeight, kMiniPartyRowColor);
    }
    if (row == m_hoverRow) {
        DrawBox(0, y + 2, m_width, m_rowHeight, GetColorChipColor(6, 2));
    }
    if (row < kMaxIconRows) {
        UIJobIconButton* icon = m_jobIcons[std::size_t(row)];
        icon->SetToolTip(g_clientState.GetJobName(member.m_job, -1).c_str());
        Place(icon, x, mode.iconY + y);
    }
    if (member.m_role == 0) {
        DrawPicture(x + 2, mode.iconY + y - 8, PartyPicturePath("ico_partyCrown.bmp"));
    }
    const std::string level = LevelText(member);
    TextOut(x + 28, mode.iconY + y + 3, level, 0, 0, 12, offline ? kOfflineTextColor : kOnlineLevelColor);
    bool shortened = false;
    const std::string name = PartyRowText(member, shortened);
    TextOut(x + 33 + GetTextWidth(level, 0, 0, 12), mode.iconY + y + 3, name, 0, 0, 12,
        offline ? kOfflineTextColor : NameDrawColor(member));
    if (!offline && row < kMaxIconRows) {
        const UIPcGage* gauge = m_gauges[std::size_t(row)];
        // A parked gauge has a negative x; its numbers are left out with it.
        if (gauge->GetX() >= 0) {
            char values[32];
            std::snprintf(values, sizeof(values), "%d/%d", gauge->GetHpGageValue(), gauge->GetHpGageMax());
            TextOut(gauge->GetX() + 66, gauge->GetY() - 2, values, 0, 0, 10, 0);
        }
    }
    DrawPicture(int(0.8f * float(m_width)), y + int(0.65f * float(m_rowHeight)), StateIconName(member));
    // Nothing from here on except the count depends on the list, and nothing on the row, so each
    // drawn row repeats the same result. An empty party draws no row and so shows neither the
    // label nor the count.
    PlaceBottomButton(kInviteIndex, true);
    PlaceBottomButton(kLeavePartyIndex, true);
    PlaceBottomButton(kCreatePartyIndex, false);
    TextOut(m_width - 96, m_height - 16, GetMsgString(kMembersLabelMsg), 0, 0, 12, 0);
    DrawPicture(m_width - 58, m_height - 18, PartyPicturePath("bg_partymember.bmp"));
    char count[32];
    std::snprintf(count, sizeof(count), "%d/%d", int(m_memberList.size()), kPartyLimit);
    TextOut(m_width - 51, m_height - 16, count, 0, 0, 12, kWhite);
}

void UIMessengerGroupWnd::DrawFriendRow(const SMemberInfo& member, int row, int shown)
{
    const int x = kMessengerViewModes[std::size_t(m_viewMode)].iconX;
    const int y = shown * m_rowHeight + kListTop;
    std::string name = member.m_name;
    // Only a name the dictionary holds (an unknown id is asked for and keeps the friend list's
    // name meanwhile): the dictionary's "nameless" text would become the friend's name.
    if (GetGameModeView()) {
        if (std::string known = GetKnownPlayerNameByCharId(static_cast<std::uint32_t>(member.m_gid)); !known.empty()) {
            name = std::move(known);
        }
    }
    // A friend without a name gets a substitute text marked with the tag. That branch skips the
    // write to the client state, so the substitute is never stored as the friend's name.
    if (name.empty()) {
        name = std::string(GetMsgString(kNamelessNameMsg)) + kNamelessTag;
    } else if (!g_clientState.IsFriendName(name)) {
        g_clientState.RenameOrRemoveFriend(member.m_gid, name);
    }
    // The tag is cut off for display; when it is absent, find returns npos and substr keeps the
    // whole name.
    const std::string drawn = name.substr(0, name.find(kNamelessTag));
    if (row == m_hoverRow) {
        DrawBox(x + 17, y + 4, GetTextWidth(drawn, 0, 0, 12) + 3, 16, GetColorChipColor(6, 2));
    }
    TextOut(x + 19, y + 6, drawn, 0, 0, 12, NameDrawColor(member));
    if (member.m_isOffline == 0) {
        DrawPicture(x + 2, y + 4, "유저인터페이스\\basic_interface\\grp_online.bmp");
    }
}

// A press above the list belongs to the frame, and the attached option window turns half
// transparent until OnLBtnUp restores it. A press on a row selects it and, on an unlocked party
// tab, may start a drag.
void UIMessengerGroupWnd::OnLBtnDown(int x, int y)
{
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        if (UIWindow* option = AttachedOptionWindow()) {
            option->StartFade(kOptionFadeAlpha);
        }
        return;
    }
    const int before = m_hoverRow;
    const SMemberInfo member = HitTestRow(x, y);
    if (m_hoverRow != before) {
        Invalidate();
    }
    IGameModeView* view = GetGameModeView();
    if (!view || member.m_valid == 0) {
        return;
    }
    if (member.m_isOffline == 0) {
        view->RequestAttackFromWindow(static_cast<std::uint32_t>(member.m_aid));
    }
    // A member who already has a mini party window can't be dragged out a second time.
    if (m_tab != kPartyTab || IsLocked() || !g_WindowMgr || g_WindowMgr->HasMiniPartyWnd(member.m_aid)) {
        return;
    }
    view->SetDragKindAndIndex(kDragSourceKind, m_hoverRow);
    if (!g_WindowMgr->GetDragMiniPartyWnd()) {
        StartRowDrag(m_hoverRow, x, y);
    }
}

// Builds a window the size of one row, parked off screen, and hands it to the window manager,
// through which OnLBtnUp finds it again.
void UIMessengerGroupWnd::StartRowDrag(int row, int x, int y)
{
    const SMemberInfo member = GetMemberAt(row);
    auto* drag = new UIDragMiniPartyWnd(member);
    drag->Create(m_width, m_rowHeight);
    drag->Move(kDragParked, kDragParked);
    g_WindowMgr->SetDragMiniPartyWnd(drag);
    drag->SetViewMode(m_viewMode);
    // The grab point is relative to the row's own top. With first row 2 and a row height of 40,
    // row 4 starts at (4 - 2) * 40 + 17 = 97, so a press at y 110 grabs it at 13.
    const int rowTop = (row - m_firstRow) * m_rowHeight + kListTop;
    drag->SetGrabPoint(x, y - rowTop);
    UIPcGage* gauge = drag->Gauge();
    if (!gauge) {
        return;
    }
    gauge->Move(kGaugeX, int(0.76f * float(m_rowHeight)));
    const IGameModeView* view = GetGameModeView();
    // The values are copied from the row's gauge, which exists only for the first kMaxIconRows
    // rows; without one, or without known hit points, the dragged row loses its gauge.
    if (row < kMaxIconRows && view && view->GetActorHitPoints(member.m_aid)) {
        const UIPcGage* rowGauge = m_gauges[std::size_t(row)];
        gauge->SetValue(rowGauge->GetHpGageValue(), rowGauge->GetHpGageMax());
    } else {
        drag->DropGauge();
    }
}

// Sends the message of bottom button 215, so a double click and that button share one path.
void UIMessengerGroupWnd::OnLBtnDblClk(int, int)
{
    if (!IsLocked()) {
        SendMsg(this, kButtonMsg, 215, 0, 0, 0);
    }
}

void UIMessengerGroupWnd::OnMouseMove(int x, int y)
{
    UIFrameWnd::OnMouseMove(x, y);
    // Placed after the base class has handled the move, so that the option window follows this
    // window's latest position.
    PlaceBeside(AttachedOptionWindow());
}

// Shows the full name and map in a balloon, but only where PartyRowText had to cut them. The text
// built here must stay the same as the uncut text there.
void UIMessengerGroupWnd::OnMouseHover(int x, int y)
{
    if (m_tab != kPartyTab || !GetGameModeView()) {
        return;
    }
    const int before = m_hoverRow;
    const SMemberInfo member = HitTestRow(x, y);
    if (m_hoverRow != before) {
        Invalidate();
    }
    if (member.m_valid == 0) {
        return;
    }
    bool shortened = false;
    PartyRowText(member, shortened);
    if (!shortened) {
        return;
    }
    std::string whole = member.m_name;
    if (!member.m_mapName.empty() && member.m_isOffline == 0) {
        whole += "(" + CClientState::GetMapDisplayName(member.m_mapName) + ")";
    }
    // Same x as the name in DrawPartyRow, so the balloon starts where the cut text does.
    int screenX = GetTextWidth(LevelText(member), 0, 0, 12) + kMessengerViewModes[std::size_t(m_viewMode)].iconX + 33;
    int screenY = (m_hoverRow - m_firstRow) * m_rowHeight + 22;
    GetGlobalCoor(screenX, screenY);
    GetUIHost().ShowBalloonText(whole, screenX, screenY, 0xFFFFFFFF, false);
}

void UIMessengerGroupWnd::OnLBtnUp(int x, int y)
{
    UIFrameWnd::OnLBtnUp(x, y);
    if (UIWindow* option = AttachedOptionWindow()) {
        option->StartFade(kOpaqueAlpha);
    }
    UIWindow* drag = g_WindowMgr ? g_WindowMgr->GetDragMiniPartyWnd() : nullptr;
    if (!drag) {
        return;
    }
    // The release belongs to the dragged row: it drops where the pointer is.
    int pointX = x;
    int pointY = y;
    // The point goes to screen coordinates and then into those of the dragged window: screen point
    // (130, 110) with that window at (120, 100) arrives as (10, 10).
    GetGlobalCoor(pointX, pointY);
    drag->OnLBtnUp(pointX - drag->GetX(), pointY - drag->GetY());
}

void UIMessengerGroupWnd::OnRBtnUp(int x, int y)
{
    if (IsLocked()) {
        return;
    }
    const int before = m_hoverRow;
    HitTestRow(x, y);
    if (m_hoverRow != before) {
        Invalidate();
    }
    if (m_hoverRow != -1) {
        SendMsg(this, kMenuMsg, 0, 0, 0, 0);
    }
}

// A negative delta moves towards the end of the list, a positive one towards its start.
void UIMessengerGroupWnd::OnWheel(int delta)
{
    if (!m_needScroll) {
        return;
    }
    // At least one row stays in view across a step, for orientation: 3 visible rows move by 2, and
    // 4 or more move by 3.
    const int step = m_visibleRows < 4 ? m_visibleRows - 1 : 3;
    SendMsg(this, kScrollMsg, delta < 0 ? step : -step, 0, 0, 0);
}
