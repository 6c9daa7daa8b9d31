/*
 * Shows a party member in a small window that can be dragged between the slots of a grid. The
 * outer window owns the member record and the slot number; its child holds no copy and reads the
 * record through the owner whenever it draws, measures text or runs an action. A new record
 * therefore has to be stored in the outer window before the child is told to refresh. Drags start
 * and end in the outer window, with the child passing its mouse events up in the owner's
 * coordinates. Menu choices go the other way, from the outer window down to the child, which maps
 * the chosen row to a command.
 */
#include "windows/social/uiminipartywnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uipcgage.h"
#include "ui/manager/menuwindow.h"
#include "ui/manager/snapmgr.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/social/partymemberactions.h"
#include "windows/windowsupport.h"

#include <cstdio>

namespace {

constexpr int kHpButton = 34;
constexpr int kMemberRecordMsg = 23;
constexpr int kMenuChoiceMsg = 48;
constexpr int kMenuMsg = 49;
constexpr int kPartySettingsWnd = 53;
constexpr int kFriendOptionWnd = 68;
constexpr int kPartyInviteWnd = 208;
// Slots are numbered down a column first, then on to the next column; a pitch is a cell plus a gap
// of 3 pixels.
constexpr int kSlotPitch = UIWindowMgr::kMiniPartyCellHeight + 3;
constexpr int kColumnPitch = UIWindowMgr::kMiniPartyCellWidth + 3;
// A drop at or left of this screen x counts as the first column, whatever the column pitch would
// give.
constexpr int kSecondColumnX = 171;
constexpr int kGaugeX = 35;
constexpr int kGaugeY = 23;
constexpr int kGone = -1000;
constexpr int kLastSlotTakenMsg = 3145;
constexpr int kNoMenuMsg = 3236;
constexpr std::uint32_t kInfoTransparent = 0xFFFF00FF;
constexpr std::uint32_t kBackgroundColor = 0xFFFFFFFF;
constexpr std::uint32_t kOnlineTextColor = 0xFFFFFF;
constexpr std::uint32_t kOfflineInfoColor = 0xAAAAAA;

bool IsLocked()
{
    return g_clientState.m_bLockMouse != 0;
}

} // namespace

// Create comes before the member message because SendMsg hands everything to the frame base until
// the child exists, and the record would not be stored. The record travels as a pointer but is
// copied during the call, so `member` need not outlive it. A record with m_valid 0 is ignored,
// which leaves the window with its blank one.
UIMiniPartyWnd* CreateMiniPartyWnd(int slot, const SMemberInfo& member)
{
    if (!g_WindowMgr) {
        return nullptr;
    }
    auto* window = new UIMiniPartyWnd;
    window->Create(UIMiniPartyWnd::kWidth, UIMiniPartyWnd::kHeight);
    window->SetSlotIndex(slot);
    g_WindowMgr->AddMiniPartyWnd(window);
    window->SendMsg(nullptr, kMemberRecordMsg, reinterpret_cast<std::intptr_t>(&member), 0, 0, 0);
    g_clientState.AddWindowPos(member.m_aid, slot);
    return window;
}

UIMiniPartyWnd::UIMiniPartyWnd() : UIFrameWnd(true)
{
    // The blank starting record counts as valid, so the child's checks for m_valid 0 do not stop
    // it before a real record comes.
    m_member.m_valid = 1;
}

void UIMiniPartyWnd::OnCreate(int width, int height)
{
    m_infoWnd = new UIMiniPartyInfoWnd(*this);
    m_infoWnd->Create(width, height);
    m_infoWnd->Move(0, 0);
    AddChild(m_infoWnd);
}

void UIMiniPartyWnd::OnDraw()
{
    ClearQuads();
    // The same picture is laid one or three times on one spot; where it is translucent, the
    // stacked layers make an online member's background denser than an offline one's.
    const int layers = m_member.m_isOffline != 0 ? 1 : 3;
    for (int layer = 0; layer < layers; ++layer) {
        AddTexture(0, 0, kBackground, kBackgroundColor, 0, 0);
    }
}

// Turns the drop point into a slot number: the row from y plus, right of the first column, the
// column times the rows per column. With 5 rows, a drop in row 2 of column 1 gives 2 + 1 * 5 = 7.
// A point above the grid counts as row 0. The window's own slot and numbers outside the grid
// change nothing.
void UIMiniPartyWnd::DropAtSlot(int dropX, int dropY)
{
    const int top = g_WindowMgr->MiniPartyTop();
    const int rows = g_WindowMgr->MiniPartyRows();
    // Only 90% of the screen width is given to columns, but a narrow screen still keeps one.
    const int columns = std::max(1, int(0.9f * float(g_screenWidth) / float(kColumnPitch)));
    std::int64_t slot = dropY > top ? (dropY - top) / kSlotPitch : 0;
    if (dropX > kSecondColumnX) {
        slot += std::int64_t(dropX / kColumnPitch) * rows;
    }
    // The products are made in 64 bits so that a large row or column count cannot overflow before
    // the range check.
    const std::int64_t slots = std::int64_t(rows) * columns;
    if (slot == m_slot || slot < 0 || slot >= slots) {
        return;
    }
    if (slot == slots - 1 && g_WindowMgr->FindMiniPartyWndBySlot(int(slot))) {
        // The box runs frames of its own: the drag ends first.
        EndDrag();
        ShowMemberNotice(kLastSlotTakenMsg);
        return;
    }
    // The slot is read back from `placed` after the shift, so the window and the client state keep
    // the same number.
    int placed = int(slot);
    g_WindowMgr->ShiftMiniPartySlots(m_member.m_aid, placed, int(slot));
    m_slot = placed;
    g_clientState.SetWindowPos(m_member.m_aid, placed);
}

// Does nothing unless this window holds the capture, so a second call in the same release, after a
// refused drop has already ended the drag, has no effect.
void UIMiniPartyWnd::EndDrag()
{
    UIHost& host = GetUIHost();
    if (host.GetCapture() == this) {
        host.ReleaseCapture();
        g_snapMgr.OnDragEnd(this);
    }
}

void UIMiniPartyWnd::OnLBtnUp(int x, int y)
{
    if (g_WindowMgr) {
        g_WindowMgr->SetLastActivatedId(-1);
        if (GetGameModeView()) {
            // The release point is relative to the window; adding the window's position gives the
            // screen point that DropAtSlot expects.
            DropAtSlot(m_x + x, m_y + y);
            // The layout runs even when the drop changed no slot, so that a window let go anywhere
            // is placed by its slot again.
            g_WindowMgr->LayoutMiniPartyWnds();
        }
    }
    EndDrag();
}

std::intptr_t UIMiniPartyWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (!m_infoWnd) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    switch (message) {
    case kButtonMsg:
        // Hit points are passed on only for this member's account and while he is online; other
        // button messages fall through to the frame window.
        if (value1 == kHpButton && value2 == m_member.m_aid && m_member.m_isOffline == 0) {
            // The gauge redraws itself; the rest of the picture is unchanged.
            m_infoWnd->SendMsg(this, message, value1, value2, value3, value4);
            return 0;
        }
        break;
    case kMemberRecordMsg:
        if (const auto* member = reinterpret_cast<const SMemberInfo*>(value1); member && member->m_valid != 0) {
            // The copy comes first: the child's refresh takes no record from the message and reads
            // this one.
            m_member = *member;
            m_infoWnd->SendMsg(this, kMemberRecordMsg, 0, 0, 0, 0);
            Invalidate();
        }
        return 0;
    case kMenuChoiceMsg:
    case kMenuMsg:
        return m_infoWnd->SendMsg(this, message, value1, value2, value3, value4);
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIMiniPartyInfoWnd::OnCreate(int width, int)
{
    if (!m_gauge) {
        m_gauge = new UIPcGage;
        // At the window's width of 174 the gauge is int(66.12) = 66 pixels wide.
        m_gauge->Create(int(0.38f * float(width)), 5);
        m_gauge->Move(kGaugeX, kGaugeY);
        AddChild(m_gauge);
    }
}

// The width limit at 174 pixels is int(104.4) = 104. Comparing the result with the whole text
// tells whether it was cut, which OnMouseHover relies on to decide if a balloon is needed.
std::string UIMiniPartyInfoWnd::MemberText(bool& shortened)
{
    const SMemberInfo& member = m_owner.GetMember();
    char text[256];
    std::snprintf(text, sizeof(text), "Lv.%d %s(%s)", member.m_level, member.m_name.c_str(),
        CClientState::GetMapDisplayName(member.m_mapName).c_str());
    const std::string whole = text;
    const std::string shown = GetShortenedText(int(0.6f * float(m_width)), whole, 0, 12, false);
    shortened = shown != whole;
    return shortened ? shown : whole;
}

void UIMiniPartyInfoWnd::OnDraw()
{
    ClearDC(kInfoTransparent);
    const SMemberInfo& member = m_owner.GetMember();
    if (member.m_valid == 0) {
        return;
    }
    const bool offline = member.m_isOffline != 0;
    const bool leader = member.m_role == 0;
    CBitmapRes* icon = GetUIBitmap(JobIconName(member));
    // The leader's job icon sits 2 pixels lower, as the crown is drawn above it.
    const int iconY = leader ? 8 : 6;
    if (offline) {
        DrawTintedBitmap(0, 7, iconY, icon, true, false);
    } else {
        DrawBitmap(7, iconY, icon, true);
    }
    if (leader) {
        CBitmapRes* crown = GetUIBitmap(PartyPicturePath("ico_partyCrown.bmp"));
        if (offline) {
            DrawTintedBitmap(0, 9, 0, crown, true, false);
        } else {
            DrawBitmap(9, 0, crown, true);
        }
    }
    if (m_gauge) {
        m_gauge->Move(kGaugeX, kGaugeY);
    }
    bool shortened = false;
    TextOut(35, 9, MemberText(shortened), 0, 0, 12, offline ? kOfflineInfoColor : kOnlineTextColor);
}

// Shows a balloon only when the window's own text was cut. The text is built again in full here
// because MemberText returns the cut one.
void UIMiniPartyInfoWnd::OnMouseHover(int, int)
{
    const SMemberInfo& member = m_owner.GetMember();
    if (!GetGameModeView() || member.m_valid == 0) {
        return;
    }
    bool shortened = false;
    MemberText(shortened);
    if (!shortened) {
        return;
    }
    char text[256];
    std::snprintf(text, sizeof(text), "Lv.%d %s(%s)", member.m_level, member.m_name.c_str(),
        CClientState::GetMapDisplayName(member.m_mapName).c_str());
    GetUIHost().ShowBalloonText(text, m_owner.GetX() + 15, m_owner.GetY() - 12, 0xFFFFFFFF, false);
}

void UIMiniPartyInfoWnd::OnLBtnDown(int x, int y)
{
    if (!IsLocked()) {
        m_owner.OnLBtnDown(x + m_x, y + m_y);
    }
    const SMemberInfo& member = m_owner.GetMember();
    // The request to the game mode needs a valid online member but does not depend on the mouse
    // lock, which holds back only the drag.
    if (IGameModeView* view = GetGameModeView(); view && member.m_valid != 0 && member.m_isOffline == 0) {
        view->RequestAttackFromWindow(static_cast<std::uint32_t>(member.m_aid));
    }
}

void UIMiniPartyInfoWnd::OnLBtnUp(int x, int y)
{
    // A release is passed up only while the owner holds the capture; otherwise a button let go
    // over the window without a drag would count as a drop.
    if (!IsLocked() && GetUIHost().GetCapture() == &m_owner) {
        m_owner.OnLBtnUp(x + m_x, y + m_y);
    }
}

void UIMiniPartyInfoWnd::OnRBtnUp(int, int)
{
    if (!IsLocked()) {
        SendMsg(this, kMenuMsg, 0, 0, 0, 0);
    }
}

// Looks the hit points up afresh from the stored record. They are sought only for a valid online
// member; without them the gauge is moved to (-1000, -1000).
void UIMiniPartyInfoWnd::RefreshGauge()
{
    const SMemberInfo& member = m_owner.GetMember();
    std::optional<SActorHitPoints> hitPoints;
    if (member.m_valid != 0 && member.m_isOffline == 0) {
        hitPoints = MemberHitPoints(member);
    }
    if (!m_gauge) {
        return;
    }
    if (hitPoints) {
        m_gauge->SetValue(hitPoints->hp, hitPoints->maxHp);
    } else {
        m_gauge->Move(kGone, kGone);
    }
}

// Builds the entries for the member as he is now. The menu answers with a row number, so
// m_menuItems must stay as it was shown until the choice arrives. The same row can mean different
// commands: for another member, row 2 is expel when the player leads the party and close when he
// does not.
void UIMiniPartyInfoWnd::OpenMenu()
{
    m_menuItems.clear();
    UIHost& host = GetUIHost();
    if (host.GetWindow(kPopupMenuWindowId)) {
        host.DeleteWindow(kPopupMenuWindowId);
    }
    const SMemberInfo& member = m_owner.GetMember();
    if (member.m_valid == 0) {
        return;
    }
    const auto add = [this](int textId, int entry) { m_menuItems.emplace_back(GetMsgString(textId), entry); };
    add(2808, kMenuNameRequest);
    if (!IsOwnAccount(member)) {
        add(360, kMenuWhisper);
        if (g_clientState.m_isPartyLeader != 0) {
            add(97, kMenuExpel);
            add(1532, kMenuLeadership);
        }
    } else {
        add(96, kMenuLeave);
    }
    add(3102, kMenuCloseMiniParty);
    OpenPopupMenu(m_menuItems, IMenuWindow::kMiniPartyOwner, m_owner.GetSlotIndex());
}

void UIMiniPartyInfoWnd::RunMenuEntry(std::intptr_t row)
{
    // A copy, so that the action keeps its data even if it changes or clears the owner's record.
    const SMemberInfo member = m_owner.GetMember();
    if (member.m_valid == 0) {
        return;
    }
    if (m_menuItems.empty()) {
        ShowMemberNotice(kNoMenuMsg);
        return;
    }
    if (row < 0 || row >= std::intptr_t(m_menuItems.size())) {
        return;
    }
    // Slot -1 means the window has no place in the grid; inviting and handing over the leadership
    // are then skipped.
    const bool placed = m_owner.GetSlotIndex() != -1;
    switch (m_menuItems[std::size_t(row)].command) {
    case kMenuExpel:
    case kMenuDeleteFriend:
        // Expel, whisper and leave go through OnButton and so do nothing while the mouse is
        // locked.
        OnButton(218, 0, 0, 0);
        break;
    case kMenuWhisper:
        OnButton(215, 0, 0, 0);
        break;
    case kMenuLeave:
        OnButton(219, 0, 0, 0);
        break;
    case kMenuInvite:
        if (placed) {
            InviteMember(member);
        }
        break;
    case kMenuLeadership:
        if (placed) {
            HandOverLeadership(member);
        }
        break;
    case kMenuNameRequest:
        RequestMemberName(member);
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

std::intptr_t UIMiniPartyInfoWnd::OnButton(int button, std::intptr_t aid, std::intptr_t hp, std::intptr_t maxHp)
{
    // Hit points are handled before the lock check, so the gauge keeps up while the mouse is
    // locked. The game mode is asked only whether it knows the actor's hit points; the values
    // shown are those of the message.
    if (button == kHpButton) {
        const IGameModeView* view = GetGameModeView();
        if (m_gauge && view && view->GetActorHitPoints(int(aid))) {
            m_gauge->SetValue(int(hp), int(maxHp));
        } else if (m_gauge) {
            m_gauge->Move(kGone, kGone);
        }
        return 0;
    }
    if (IsLocked()) {
        return 0;
    }
    const SMemberInfo member = m_owner.GetMember();
    UIHost& host = GetUIHost();
    switch (button) {
    case 215:
        WhisperToMember(member);
        break;
    case 216:
        if (member.m_valid != 0) {
            ShowMemberNotice(kRefusedActionMsg);
        }
        break;
    case 217: {
        host.DeleteWindow(kPartyInviteWnd);
        // Works as a switch: an open settings window is closed, and only when there was none to
        // close is one made, provided the party has members.
        if (!host.DeleteWindow(kPartySettingsWnd) && g_clientState.GetPartyMemberCount() > 0) {
            host.MakeWindow(kPartySettingsWnd);
        }
        host.DeleteWindow(kFriendOptionWnd);
        if (UIWindow* settings = host.GetWindow(kPartySettingsWnd)) {
            // Placed 2 pixels right of the mini window: with that window at x 10 and 174 wide, at
            // 186.
            settings->Move(m_owner.GetX() + m_owner.GetWidth() + 2, m_owner.GetY());
        }
        break;
    }
    case 218:
        AskExpelMember(member);
        break;
    case 219:
        // Checked again here because the button can be reached without the menu, which offers
        // leaving only for the player's own entry.
        if (member.m_valid != 0 && IsOwnAccount(member)) {
            AskLeaveParty();
        }
        break;
    default:
        break;
    }
    return 0;
}

std::intptr_t UIMiniPartyInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        return OnButton(int(value1), value2, value3, value4);
    case kMemberRecordMsg:
        RefreshGauge();
        return 0;
    case kMenuChoiceMsg:
        RunMenuEntry(value1);
        return 0;
    case kMenuMsg:
        OpenMenu();
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
