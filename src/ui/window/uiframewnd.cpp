/*
 * Lets a frame window be dragged, alone or with the windows docked to it, and handles its button
 * messages and replay records. A press takes the mouse capture and stores the pointer and window
 * positions; a mouse move works out the new position from these two, not from the previous move,
 * and the release gives the capture back. Move and release events do nothing without the capture.
 * Snapping comes from optional hooks and from the shared g_snapMgr.
 */
#include "ui/window/uiframewnd.h"

#include "state/displaysettings.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/manager/snapmgr.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/uisupport.h"
#include "ui/window/windowreplayrecord.h"

#include <array>
#include <cstdlib>

namespace {

constexpr int kConfirmMsg = 0;
constexpr int kCancelMsg = 1;
constexpr int kFrameShowItemMsg = 98;
constexpr std::uint32_t kHeldAlpha = 128;
constexpr std::uint32_t kReleasedAlpha = 255;

} // namespace

UIFrameWnd::UIFrameWnd(bool renderPrimitive)
    : UIWindow(renderPrimitive)
{
}

UIFrameWnd::~UIFrameWnd()
{
    g_snapMgr.Unregister(this);
}

void UIFrameWnd::Move(int x, int y)
{
    UIWindow::Move(x, y);
    ClampPosition();
}

void UIFrameWnd::SaveDragOrigin()
{
    m_startX = m_x;
    m_startY = m_y;
}

void UIFrameWnd::DragMove(int dx, int dy)
{
    UIWindow::Move(m_startX + dx, m_startY + dy);
}

void UIFrameWnd::ClampPosition()
{
    const SWindowMgrHooks* hooks = CurrentWindowMgrHooks();
    if (!hooks) {
        return;
    }
    if (hooks->calcSnapOffset) {
        int dx = 0;
        int dy = 0;
        hooks->calcSnapOffset(this, 0, dx, dy);
        // Calls the base class's Move, because this class's own would enter ClampPosition again
        // without end.
        UIWindow::Move(m_x + dx, m_y + dy);
    }
    // Comes after the shift, so that the snapped position is the one recorded.
    if (hooks->updateSnapRect) {
        hooks->updateSnapRect(this);
    }
}

void UIFrameWnd::OnLBtnDown(int x, int y)
{
    BeginDrag(x, y);
    StartFade(kHeldAlpha);
}

void UIFrameWnd::BeginDrag(int x, int y)
{
    // A window that is still the last activated one is not entered in the history again; OnLBtnUp
    // resets that id to -1 when a drag ends.
    if (g_WindowMgr && m_id != g_WindowMgr->GetLastActivatedId()) {
        g_WindowMgr->PushFocusHistory(m_id);
        g_WindowMgr->SetLastActivatedId(m_id);
    }
    GetUIHost().SetCapture(this);
    m_dragOriginX = x;
    m_dragOriginY = y;
    // Turned into screen coordinates because the window, and with it the local ones, shifts during
    // the drag.
    GetGlobalCoor(m_dragOriginX, m_dragOriginY);
    SaveDragOrigin();
    g_snapMgr.OnDragStart(this);
}

void UIFrameWnd::OnMouseMove(int x, int y)
{
    if (GetUIHost().GetCapture() != this) {
        return;
    }
    // Coordinates far off the screen come from a pointer that left the window system.
    if (x <= -g_screenWidth || y <= -g_screenHeight) {
        return;
    }
    int gx = x;
    int gy = y;
    GetGlobalCoor(gx, gy);
    const int dx = gx - m_dragOriginX;
    const int dy = gy - m_dragOriginY;

    if (!g_snapMgr.IsRegistered(this)) {
        Move(m_startX + dx, m_startY + dy);
        return;
    }
    const SWindowMgrHooks* hooks = CurrentWindowMgrHooks();
    // A trial position without any snap, from which the window's own snap offset is measured. Move
    // would already snap here and leave the docked group out.
    DragMove(dx, dy);
    int ownX = 0;
    int ownY = 0;
    if (hooks && hooks->calcSnapOffset) {
        hooks->calcSnapOffset(this, 0, ownX, ownY);
    }
    int groupX = dx;
    int groupY = dy;
    g_snapMgr.DragAttached(this, groupX, groupY);
    // Per axis the larger snap wins; a tie keeps the group's.
    if (std::abs(groupX) < std::abs(ownX)) {
        groupX = ownX;
    }
    if (std::abs(groupY) < std::abs(ownY)) {
        groupY = ownY;
    }
    // Counted from the drag start again, so the trial move does not add up. With dx 20, own snap 3
    // and group snap -5 the group's wins and the window stands at its start x + 15; MoveAttached
    // gets the same sum for the docked windows.
    DragMove(dx + groupX, dy + groupY);
    if (hooks && hooks->updateSnapRect) {
        hooks->updateSnapRect(this);
    }
    g_snapMgr.MoveAttached(this, dx + groupX, dy + groupY);
}

void UIFrameWnd::OnLBtnUp(int, int)
{
    if (GetUIHost().GetCapture() != this) {
        return;
    }
    if (g_WindowMgr) {
        g_WindowMgr->SetLastActivatedId(-1);
    }
    StartFade(kReleasedAlpha);
    GetUIHost().ReleaseCapture();
    g_snapMgr.OnDragEnd(this);
}

std::intptr_t UIFrameWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kConfirmMsg:
    case kCancelMsg: {
        const int button = message == kConfirmMsg ? m_defaultButtonId : m_cancelButtonId;
        if (button != 0) {
            // Goes through the virtual SendMsg, so a derived window's override sees the button
            // message first.
            SendMsg(this, kButtonMsg, button, 0, 0, 0);
        }
        return 0;
    }
    case kFrameShowItemMsg:
        if (value3 != 0) {
            ShowLinkedItem(value3, value4 != 0);
        }
        return 0;
    default:
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIFrameWnd::RecordWindowEvent(std::int32_t value1, std::int32_t value2, std::int32_t value3, std::int32_t value4)
{
    const std::array<std::int32_t, 4> values { value1, value2, value3, value4 };
    windowreplay::Write(windowreplay::MakeWindowEvent(m_id, values), windowreplay::kStamped);
}

int UIFrameWnd::RecordPacketBlock(std::uint16_t subKind, std::span<const std::uint8_t> bytes)
{
    // An empty block returns before Write, so no record without bytes is made.
    if (bytes.empty()) {
        return 0;
    }
    return int(windowreplay::Write(windowreplay::MakeRecord(subKind, bytes), windowreplay::kUnstamped));
}
