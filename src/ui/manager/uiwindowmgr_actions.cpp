/*
 * Carries out manager-wide window actions: raising a comparison window, cancelling, broadcasting,
 * remembering rectangles and closing by id. Broadcasts walk a Snapshot and act on its top-level
 * windows, while the closing calls look a window up by id and choose from the id tables how it
 * goes. A button message leaves the closing to the window's own handler, whereas PostDelete queues
 * the deletion directly.
 */
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowids.h"
#include "ui/uisupport.h"
#include "ui/window/uiwindow.h"

#include <algorithm>

namespace {

// Messages of a frame window's buttons: message 6 carries the pressed button's id.
constexpr int kMsgCancel = 1;
constexpr int kMsgButtonPressed = 6;
constexpr int kCancelButton = 168;
constexpr int kStoreSearchId = 181;

// Shop, sell, purchase and merchant windows: closed with their cancel button, never during a
// replay's playback (the replay closes them itself).
constexpr int kTradeIds[] = { 22, 23, 24, 25, 41, 44, 161, 174, 178 };
// Windows closed with their close button.
constexpr int kCloseButtonIds[] = { 132, 181, 184, 203, 281 };
// Windows that are simply queued for deletion.
constexpr int kQueuedIds[] = { 157, 158, 159, 165, 166, 167, 171, 182, 183, 191 };

} // namespace

// Id 12 pairs with 234 and id 82 with 250; a null window or another id changes nothing. The
// partner moves to the back of m_windows, behind which no other window is listed.
void UIWindowMgr::RaiseComparisonWnd(UIWindow* window)
{
    if (!window) {
        return;
    }
    const int comparisonId = window->GetId() == 12 ? 234 : window->GetId() == 82 ? 250 : -1;
    if (comparisonId < 0) {
        return;
    }
    const auto comparison = std::find_if(m_windows.begin(), m_windows.end(),
        [comparisonId](const UIWindow* listed) { return listed->GetId() == comparisonId; });
    if (comparison != m_windows.end()) {
        // The pointer is copied out first because erase invalidates the iterator.
        UIWindow* moved = *comparison;
        m_windows.erase(comparison);
        m_windows.push_back(moved);
    }
}

void UIWindowMgr::SumParentOffsets(const UIWindow* window, int& x, int& y)
{
    // Zeroed up front so that a null window yields 0, 0 instead of the caller's old values.
    x = 0;
    y = 0;
    if (window) {
        window->GetGlobalCoor(x, y);
    }
}

int UIWindowMgr::GetNewestHistoryId() const
{
    return m_history.empty() ? -1 : m_history.front();
}

void UIWindowMgr::BroadcastToFrameWnds(int message, std::intptr_t value)
{
    const Snapshot pass(*this);
    // A handler may open or close windows while it runs, hence the snapshot instead of m_windows.
    for (UIWindow* window : pass.Windows()) {
        if (IsTopLevel(window) && window->IsFrameWnd()) {
            window->SendMsg(nullptr, message, value, 0, 0, 0);
        }
    }
}

void UIWindowMgr::CancelTopWnd()
{
    // Focus wins over the modal window; the cancel goes to the frame windows only when neither is
    // set.
    if (UIWindow* target = m_focus ? m_focus : m_modal) {
        target->SendMsg(nullptr, kMsgCancel, 0, 0, 0, 0);
        return;
    }
    BroadcastToFrameWnds(kMsgCancel, 0);
}

void UIWindowMgr::RememberWindowRect(int windowId)
{
    // With no such window open, a rectangle remembered earlier stays as it was.
    if (const UIWindow* window = GetWindow(windowId)) {
        m_rememberedRects[windowId] = { window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight() };
    }
}

void UIWindowMgr::ClearRememberedRects()
{
    m_rememberedRects.clear();
}

bool UIWindowMgr::CloseTradeWndById(int windowId)
{
    UIWindow* window = GetWindow(windowId);
    if (!window) {
        return false;
    }
    // True means that the id belongs here and its window exists, not that it closed: during
    // playback nothing is sent, yet the result is still true.
    if (IsIn(kTradeIds, windowId)) {
        if (!IsReplayPlaying()) {
            window->SendMsg(nullptr, kMsgButtonPressed, kCancelButton, 0, 0, 0);
        }
        return true;
    }
    if (IsIn(kCloseButtonIds, windowId)) {
        window->SendMsg(nullptr, kMsgButtonPressed, kCloseButton, 0, 0, 0);
        return true;
    }
    return false;
}

void UIWindowMgr::CloseWindowsById(int windowId)
{
    UIWindow* window = GetWindow(windowId);
    if (!window) {
        return;
    }
    if (IsIn(kQueuedIds, windowId)) {
        PostDelete(window);
    } else if (windowId == kHotkeyWindowId) {
        // The hotkey window is held by its id alone; it goes with its entry.
        m_idMap.erase(windowId);
        PostDelete(window);
    } else if (windowId == kStoreSearchId) {
        PostDelete(window);
        g_clientState.ResetBuyingStoreList();
    }
}

void UIWindowMgr::ResetAndInvalidateAll()
{
    const Snapshot pass(*this);
    for (UIWindow* window : pass.Windows()) {
        if (IsTopLevel(window)) {
            window->ResetState();
        }
    }
}

void UIWindowMgr::BroadcastMousePos(int x, int y)
{
    const Snapshot pass(*this);
    for (auto window = pass.Windows().rbegin(); window != pass.Windows().rend(); ++window) {
        if (IsTopLevel(*window)) {
            (*window)->OnMouseLeave(x, y);
        }
    }
}
