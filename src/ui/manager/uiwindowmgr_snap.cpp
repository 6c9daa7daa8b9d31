/*
 * Works out how far a moving window should jump to line up with the screen or another window, and
 * keeps the rectangles this needs. m_snapRects holds copies, so UpdateSnapRect has to run after a
 * window moves or changes size, and its entry has to go when the window does. CalcSnapOffset reads
 * that list and asks g_snapMgr which windows move together.
 */
#include "state/clientstate.h"
#include "ui/manager/snapmgr.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include <algorithm>

namespace {

SnapRect RectOf(const UIWindow& window)
{
    SnapRect rect;
    rect.Set(window.GetX(), window.GetY(), window.GetWidth(), window.GetHeight());
    return rect;
}

} // namespace

// Gives one offset per axis, 0 where nothing is near. The screen is tried first, then the windows
// in list order.
void UIWindowMgr::CalcSnapOffset(UIWindow* window, int& dx, int& dy, int groupMode)
{
    dx = 0;
    dy = 0;
    if (!window) {
        return;
    }
    const SnapRect moving = RectOf(*window);
    SnapRect screen;
    screen.Set(0, 0, m_screenWidth, m_screenHeight);
    screen.Mirror();
    bool xOpen = true;
    bool yOpen = true;
    // The first non-zero offset settles its axis, so x and y may come from different targets. True
    // means both are settled and the search can stop.
    const auto take = [&](const SnapRect& target) {
        int ox = 0;
        int oy = 0;
        target.GetSnapOffset(moving, ox, oy);
        if (ox != 0 && xOpen) {
            dx = ox;
            xOpen = false;
        }
        if (oy != 0 && yOpen) {
            dy = oy;
            yOpen = false;
        }
        return !xOpen && !yOpen;
    };
    if (take(screen)) {
        return;
    }
    const bool dragged = g_snapMgr.IsDragged(window);
    for (const auto& [other, rect] : m_snapRects) {
        if (other == window) {
            continue;
        }
        // Windows that travel with this one must not attract it. Mode 1 leaves them out in any
        // case, mode 0 only while this window is itself dragged.
        if (groupMode == 1
            && (g_snapMgr.IsDragged(other) || g_snapMgr.IsConnected(other, window)
                || g_snapMgr.IsConnectedToDragged(other))) {
            continue;
        }
        if (groupMode == 0 && dragged
            && (g_snapMgr.IsConnectedToDragged(other) || g_snapMgr.IsConnected(other, window))) {
            continue;
        }
        if (take(rect)) {
            return;
        }
    }
}

void UIWindowMgr::UpdateSnapRect(UIWindow* window)
{
    // Mini party windows keep to their grid and never snap.
    if (!window || g_clientState.m_cmdWindow == 0 || std::find(m_miniParty.begin(), m_miniParty.end(), window) != m_miniParty.end()) {
        return;
    }
    const SnapRect rect = RectOf(*window);
    const auto entry = std::find_if(
        m_snapRects.begin(), m_snapRects.end(), [window](const auto& item) { return item.first == window; });
    if (entry != m_snapRects.end()) {
        entry->second = rect;
    } else {
        m_snapRects.emplace_back(window, rect);
    }
}

void UIWindowMgr::RemoveSnapRect(UIWindow* window)
{
    if (g_clientState.m_cmdWindow != 0) {
        ForgetSnapRect(window);
    }
}

// Works whatever m_cmdWindow says, unlike RemoveSnapRect.
void UIWindowMgr::ForgetSnapRect(const UIWindow* window)
{
    std::erase_if(m_snapRects, [window](const auto& item) { return item.first == window; });
}

// The pointer leads into the list and holds only until the list next changes.
const SnapRect* UIWindowMgr::FindSnapRect(const UIWindow* window) const
{
    const auto entry = std::find_if(
        m_snapRects.begin(), m_snapRects.end(), [window](const auto& item) { return item.first == window; });
    return entry != m_snapRects.end() ? &entry->second : nullptr;
}
