/*
 * Draws a dragged party member as a small row and turns the release of the mouse into a mini party
 * window. The member copied at construction feeds both the drawing and the drop. OnLBtnUp first
 * asks the manager to remove this window, then checks that the drop is still wanted, and only then
 * creates the new window.
 */
#include "windows/social/uidragminipartywnd.h"

#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uipcgage.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "windows/social/partymemberactions.h"
#include "windows/social/uiminipartywnd.h"

#include <cstdio>

namespace {

constexpr int kListWindowId = 34;
// Vertical distance between two grid slots: the cell height plus a gap of 3.
constexpr int kDropSlotPitch = UIWindowMgr::kMiniPartyCellHeight + 3;
constexpr int kFirstColumnRight = 174;
constexpr std::uint32_t kBackground = 0xFFFFFFFF;
constexpr std::uint32_t kTextColor = 0xB07F72;

} // namespace

void UIDragMiniPartyWnd::OnCreate(int, int)
{
    if (!m_gauge) {
        m_gauge = new UIPcGage;
        m_gauge->Create(60, 5);
        m_gauge->Move(54, 25);
        AddChild(m_gauge);
    }
}

void UIDragMiniPartyWnd::SetViewMode(std::intptr_t viewMode)
{
    // The checked value is used as an array index in OnDraw, so the mode should be set only
    // through here.
    m_viewMode = CheckedViewMode(viewMode);
}

void UIDragMiniPartyWnd::DropGauge()
{
    if (m_gauge) {
        RemoveChild(m_gauge, true);
        // OnDraw takes a null gauge to mean that there are no hit points or state icon to show.
        m_gauge = nullptr;
    }
}

void UIDragMiniPartyWnd::OnDraw()
{
    ClearDC(kBackground);
    if (m_member.m_valid == 0) {
        return;
    }
    const SMessengerViewMode& mode = kMessengerViewModes[std::size_t(m_viewMode)];
    const bool leader = m_member.m_role == 0;
    CBitmapRes* icon = GetUIBitmap(JobIconName(m_member));
    // The leader's icon sits 2 lower, with the crown drawn over it from y 0.
    const int iconY = leader ? mode.iconY + 2 : mode.iconY;
    if (m_member.m_isOffline != 0) {
        DrawTintedBitmap(0, mode.iconX, iconY, icon, true, false);
    } else {
        DrawBitmap(mode.iconX, iconY, icon, true);
    }
    if (leader) {
        DrawBitmap(mode.iconX + 2, 0, GetUIBitmap(PartyPicturePath("ico_partyCrown.bmp")), true);
    }
    char text[256];
    std::snprintf(text, sizeof(text), "%d %s(%s)", m_member.m_level, m_member.m_name.c_str(),
        CClientState::GetMapDisplayName(m_member.m_mapName).c_str());
    TextOut(mode.iconX + 28, mode.iconY + 3, GetShortenedText(m_width - 67, text, 0, 12, false), 0, 0, 12, kTextColor);
    if (m_gauge) {
        char values[32];
        std::snprintf(values, sizeof(values), "%d/%d", m_gauge->GetHpGageValue(), m_gauge->GetHpGageMax());
        TextOut(m_gauge->GetX() + 66, m_gauge->GetY() - 4, values, 0, 0, 10, 0);
        // Placed at 80 percent of the width: a window 200 wide gets the icon at x 160.
        DrawBitmap(int(0.8f * float(m_width)), m_gauge->GetY() - 5, GetUIBitmap(StateIconName(m_member)), true);
    }
}

void UIDragMiniPartyWnd::OnLBtnUp(int x, int y)
{
    const UIWindow* list = GetUIHost().GetWindow(kListWindowId);
    if (!list || !g_WindowMgr) {
        return;
    }
    const SMemberInfo member = m_member;
    // The mouse point is relative to this window, while the list's rectangle and the grid are
    // compared in the coordinates of m_x and m_y.
    const int dropX = m_x + x;
    const int dropY = m_y + y;
    // Queued, not freed: this window lives until the manager's next flush.
    g_WindowMgr->DeleteDraggedMiniPartyWnd();
    const bool inList = dropX >= list->GetX() && dropX < list->GetX() + list->GetWidth() && dropY >= list->GetY()
        && dropY < list->GetY() + list->GetHeight();
    // Nothing is created when the row is dropped back on the list, when the member has left the
    // party during the drag, or when the member already has a stored window position.
    if (inList || g_clientState.GetPartyMemberByAid(member.m_aid).m_valid == 0
        || g_clientState.FindWindowPos(member.m_aid).m_valid != 0) {
        return;
    }
    const int top = g_WindowMgr->MiniPartyTop();
    // Whole pitches below the grid's top give the slot: a drop two pitches and 1 pixel below it
    // gives slot 2. A drop exactly at the top, above it, or from x 174 on takes the first free
    // slot.
    const int slot = dropX < kFirstColumnRight && dropY > top ? (dropY - top) / kDropSlotPitch
                                                              : g_WindowMgr->FindFreeMiniPartySlot();
    CreateMiniPartyWnd(slot, member);
}
