/*
 * Decides which window gets the mouse, the text focus and a dropped item. RouteToCapture gives the
 * input to the capturing window wherever the pointer is, while RouteToWindowUnder asks
 * WindowFromPoint for a target and keeps it inside the modal window's tree. Mouse and drop
 * handlers receive points in their own window's coordinates. For the left button, state 1 leads to
 * the press handler, 3 to the release and 4 to the double click. The window under the pointer is
 * remembered by serial, so it may be destroyed between two calls.
 */
#include "ui/controls/itemdragrecord.h"
#include "ui/manager/chatwindow.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

namespace {

constexpr int kChatWindowSlot = 1;
constexpr int kComboDropDownId = 26;
constexpr int kComboIdDropDownId = 260;

// The mouse position in the window's own coordinates.
void LocalPoint(const UIWindow& window, int x, int y, int& localX, int& localY)
{
    int originX = 0, originY = 0;
    window.GetGlobalCoor(originX, originY);
    localX = x - originX;
    localY = y - originY;
}

} // namespace

// The old window is told while m_focus still points to it, the new one after m_focus has changed.
// Null just clears the focus, and passing the focused window again sends it both calls.
void UIWindowMgr::SetFocusEdit(UIWindow* window)
{
    if (m_focus) {
        m_focus->OnKillFocus();
    }
    m_focus = window;
    if (m_focus) {
        m_focus->OnSetFocus();
    }
}

// Picks the first editable direct child of a shown window, in list order. A child with an x or y
// of 0 or less is passed over, and without a match the focus stays where it was.
void UIWindowMgr::RestoreFocus()
{
    for (UIWindow* window : m_windows) {
        if (!window->IsShown()) {
            continue;
        }
        for (UIWindow* child : window->Children()) {
            if (child->IsEditable() && child->GetX() > 0 && child->GetY() > 0) {
                SetFocusEdit(child);
                return;
            }
        }
    }
}

void UIWindowMgr::FocusChatInput()
{
    if (UIWindow* chat = m_slots[kChatWindowSlot]) {
        const auto* lines = dynamic_cast<const IChatWindow*>(chat);
        // A window in the slot that is no IChatWindow clears the focus, whereas an empty slot
        // leaves it alone.
        SetFocusEdit(lines ? lines->GetInputLine() : nullptr);
    }
}

void UIWindowMgr::ResetChatInput()
{
    auto* lines = dynamic_cast<IChatWindow*>(m_slots[kChatWindowSlot]);
    if (!lines || !m_focus) {
        return;
    }
    // The first input line is cleared and the second one committed. With the focus elsewhere
    // nothing changes.
    if (m_focus == lines->GetInputLine()) {
        lines->ClearInputLine();
    } else if (m_focus == lines->GetSecondInputLine()) {
        lines->CommitSecondInputLine();
    }
}

UIWindow* UIWindowMgr::WindowFromPoint(int x, int y)
{
    UIWindow* found = nullptr;
    // Walks the list from its end, against the order of drawing, so the window on top is asked
    // first.
    for (auto window = m_windows.rbegin(); window != m_windows.rend() && !found; ++window) {
        found = (*window)->HitTest(x, y);
    }
    // Both serials are updated before the handlers run, so these already see the new state. The
    // entered window is told before the left one.
    const std::uint32_t previous = m_hoverSerial;
    m_prevHoverSerial = previous;
    m_hoverSerial = found ? found->GetSerial() : 0;
    if (m_hoverSerial != previous) {
        if (found) {
            found->OnMouseIn();
        }
        if (previous != 0) {
            // Looked up by serial, since the window may have been deleted after the pointer was
            // last over it.
            if (UIWindow* left = FindWindowBySerial(previous)) {
                left->OnMouseOut();
            }
        }
    }
    return found;
}

// Finding the target goes through WindowFromPoint, so a drop also updates the hover state and may
// send enter and leave calls.
bool UIWindowMgr::DropOnWindow(int x, int y, SItemDragRecord* item)
{
    UIWindow* target = WindowFromPoint(x, y);
    if (!target) {
        return false;
    }
    int localX = 0, localY = 0;
    LocalPoint(*target, x, y, localX, localY);
    RecordItemDrop(target->GetId(), x, y, item);
    // Set after the recording, so the recorded item still holds its earlier drop target.
    if (item) {
        item->m_dropTarget = static_cast<int>(target->GetSerial());
    }
    const UIDispatchScope dispatch;
    target->OnBeginDrag(localX, localY, item);
    return true;
}

// Goes by id without a hit test, so the point may lie outside the window and its local coordinates
// may be negative.
bool UIWindowMgr::DropOnWindowById(int windowId, int x, int y, SItemDragRecord* item)
{
    UIWindow* target = GetWindow(windowId);
    if (!target) {
        return false;
    }
    // The window reads the point in its own coordinates, as for a drop on it.
    int localX = 0, localY = 0;
    LocalPoint(*target, x, y, localX, localY);
    RecordItemDrop(windowId, x, y, item);
    const UIDispatchScope dispatch;
    target->OnDropItem(localX, localY, item);
    return true;
}

void UIWindowMgr::RecordItemDrop(int windowId, int x, int y, const SItemDragRecord* drag)
{
    // A drop is recorded only for a window whose option in group 5 is on, and only while a replay
    // is being recorded.
    if (drag && IsReplayRecording() && m_hooks.recordItemDrop && m_options.Get(5, windowId) != 0) {
        m_hooks.recordItemDrop(windowId, x, y, *drag);
    }
}

// Windows virtual-key codes: Tab, Enter, Shift, Ctrl, Alt, Caps Lock, Insert, and F1 to F12 as 112
// to 123.
bool UIWindowMgr::IsNonTextKey(int virtualKey)
{
    switch (virtualKey) {
    case 9:
    case 13:
    case 16:
    case 17:
    case 18:
    case 20:
    case 45:
        return true;
    default:
        return virtualKey >= 112 && virtualKey <= 123;
    }
}

int UIWindowMgr::RouteToCapture(const SMouseFrame& mouse, bool moved)
{
    // Held in a local, because a handler may release the capture halfway while the remaining calls
    // still need the window.
    UIWindow* capture = m_capture;
    int localX = 0, localY = 0;
    LocalPoint(*capture, mouse.x, mouse.y, localX, localY);
    if (mouse.left == 1) {
        UIWindow* root = capture->GetRootWindow();
        if (root->IsFrameWnd()) {
            BringToFront(root);
        }
        capture->OnLBtnDown(localX, localY);
    }
    if (mouse.left == 4 && !(IsReplayPlaying() && IsGameMode())) {
        // The capturing window gets a press before the double click, so quick clicking counts as
        // repeated presses. RouteToWindowUnder sends the double click alone.
        capture->OnLBtnDown(localX, localY);
        capture->OnLBtnDblClk(localX, localY);
    }
    capture->OnMouseUpOutside(localX, localY);
    if (moved) {
        capture->OnMouseMove(localX, localY);
    } else {
        capture->OnMouseHover(localX, localY);
    }
    if (mouse.wheel != 0) {
        capture->OnWheel(mouse.wheel);
    }
    // The release comes last, so the window has already had the move to the point where the button
    // went up.
    if (mouse.left == 3) {
        capture->OnLBtnUp(localX, localY);
    }
    return 1;
}

int UIWindowMgr::RouteToWindowUnder(const SMouseFrame& mouse, bool moved)
{
    UIWindow* target = WindowFromPoint(mouse.x, mouse.y);
    // A window outside the modal one's tree is treated as no window at all. The result is then 0,
    // which OnProcess raises to 1.
    if (m_modal && target && target != m_modal && !target->HasAncestor(m_modal)) {
        target = nullptr;
    }
    if (mouse.left == 1) {
        // A press beside the windows passes null here.
        SetActiveWindow(target);
    }
    int result = 0;
    if (target) {
        result = target->WantsActionCursor() ? 2 : 1;
        int localX = 0, localY = 0;
        LocalPoint(*target, mouse.x, mouse.y, localX, localY);
        const auto bringFrameToFront = [this, target] {
            UIWindow* root = target->GetRootWindow();
            if (root->IsFrameWnd()) {
                BringToFront(root);
            }
        };
        if (mouse.left == 4 && !(IsReplayPlaying() && IsGameMode())) {
            target->OnLBtnDblClk(localX, localY);
        }
        if (mouse.right == 4) {
            target->OnRBtnDblClk(localX, localY);
        }
        if (mouse.left == 1) {
            bringFrameToFront();
            target->OnLBtnDown(localX, localY);
        }
        if (mouse.right == 1) {
            bringFrameToFront();
            target->OnRBtnDown(localX, localY);
        }
        target->OnMouseUpOutside(localX, localY);
        if (moved) {
            target->OnMouseMove(localX, localY);
        } else {
            target->OnMouseHover(localX, localY);
        }
        if (mouse.wheel != 0) {
            target->OnWheel(mouse.wheel);
        }
        if (mouse.right == 3) {
            target->OnRBtnUp(localX, localY);
        }
        if (mouse.left == 3) {
            target->OnLBtnUp(localX, localY);
        }
    }
    if (mouse.left == 1) {
        CloseDropDownOutside(kComboDropDownId, target);
        CloseDropDownOutside(kComboIdDropDownId, target);
    }
    InvalidateAnimatedWindows();
    // The window last pointed at gets one more move, in its own coordinates, so it can notice that
    // the pointer has left. Over empty ground m_lastMouse is kept, and this call waits until
    // another window is reached.
    if (target && target != m_lastMouse) {
        if (UIWindow* previous = m_lastMouse) {
            int localX = 0, localY = 0;
            LocalPoint(*previous, mouse.x, mouse.y, localX, localY);
            previous->OnMouseMove(localX, localY);
            previous->OnMouseUpOutside(localX, localY);
        }
        m_lastMouse = target;
    }
    return result;
}

void UIWindowMgr::CloseDropDownOutside(int windowId, UIWindow* target)
{
    UIWindow* dropDown = m_slots[std::size_t(windowId)];
    // A press on the list itself or on one of its descendants keeps it open. A press on no window
    // counts as outside.
    if (dropDown && (!target || (target != dropDown && !target->HasAncestor(dropDown)))) {
        DeleteWindow(windowId);
    }
}
