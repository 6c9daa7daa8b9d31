/*
 * Keeps a graph of the registered frame windows whose edges touch, so that windows attached to the
 * one master move with it. m_objects owns the nodes, while the side lists, m_master and m_dragged
 * only point into it. Registering a window, ending a drag and MoveSnapped rebuild the links from
 * the windows' positions. The connection searches and MoveChain share the m_visited marks, so
 * ClearMarks has to run before each new search or move.
 */
#include "ui/manager/snapmgr.h"

#include "state/displaysettings.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uisupport.h"
#include "ui/window/uiframewnd.h"

#include <algorithm>
#include <cstdlib>

CSnapMgr g_snapMgr;

namespace {

void RecordSnapRect(UIWindow* window)
{
    if (const SWindowMgrHooks* hooks = CurrentWindowMgrHooks(); hooks && hooks->updateSnapRect) {
        hooks->updateSnapRect(window);
    }
}

} // namespace

SnapObject* CSnapMgr::Find(const UIWindow* window) const
{
    for (const std::unique_ptr<SnapObject>& object : m_objects) {
        if (object->m_window == window) {
            return object.get();
        }
    }
    return nullptr;
}

// The first master stays until it is unregistered or everything is cleared, and a window that is
// already registered cannot become one. No links are made here: they come when a touching window
// registers or when a drag ends.
void CSnapMgr::RegisterMaster(UIFrameWnd* window)
{
    if (m_master || !window || Find(window)) {
        return;
    }
    m_objects.push_back(std::make_unique<SnapObject>(window));
    m_master = m_objects.back().get();
}

void CSnapMgr::Register(UIFrameWnd* window)
{
    if (!window || Find(window)) {
        return;
    }
    auto object = std::make_unique<SnapObject>(window);
    SnapObject* made = object.get();
    // Added before the links are built, because from then on other objects may point to it.
    m_objects.push_back(std::move(object));
    RebuildLinks(made);
}

void CSnapMgr::Unregister(const UIWindow* window)
{
    SnapObject* object = Find(window);
    if (!object) {
        return;
    }
    // All plain pointers to the object have to go before the erase at the end destroys it.
    if (object == m_master) {
        m_master = nullptr;
    }
    if (object == m_dragged) {
        m_dragged = nullptr;
    }
    for (const std::unique_ptr<SnapObject>& other : m_objects) {
        for (int side = 0; side < 4; ++side) {
            std::erase(other->m_sides[std::size_t(side)], object);
        }
    }
    std::erase_if(m_objects, [object](const std::unique_ptr<SnapObject>& held) { return held.get() == object; });
}

void CSnapMgr::Clear()
{
    m_objects.clear();
    m_master = nullptr;
    m_dragged = nullptr;
}

bool CSnapMgr::IsRegistered(const UIWindow* window) const
{
    return Find(window) != nullptr;
}

bool CSnapMgr::IsMaster(const UIWindow* window) const
{
    return m_master && m_master->m_window == window;
}

// False for the master itself. Not const, because the search needs the marks reset.
bool CSnapMgr::IsAttachedToMaster(const UIWindow* window)
{
    if (!m_master || IsMaster(window)) {
        return false;
    }
    SnapObject* object = Find(window);
    if (!object) {
        return false;
    }
    ClearMarks();
    return object->ReachesOther(m_master);
}

bool CSnapMgr::IsConnected(const UIWindow* a, const UIWindow* b)
{
    SnapObject* from = Find(a);
    SnapObject* to = Find(b);
    if (!from || !to || from == to) {
        // A window does not count as connected to itself, so IsConnectedToDragged is false for the
        // dragged window.
        return false;
    }
    ClearMarks();
    return from->ReachesOther(to);
}

bool CSnapMgr::IsDragged(const UIWindow* window) const
{
    return m_dragged && m_dragged->m_window == window;
}

bool CSnapMgr::IsConnectedToDragged(const UIWindow* window)
{
    return m_dragged && IsConnected(window, m_dragged->m_window);
}

void CSnapMgr::ClearMarks()
{
    for (const std::unique_ptr<SnapObject>& object : m_objects) {
        object->m_visited = 0;
    }
}

// Runs one search per object, each with fresh marks. The result is a snapshot of plain pointers,
// valid only as long as none of these windows is unregistered.
std::vector<SnapObject*> CSnapMgr::AttachedToMaster()
{
    std::vector<SnapObject*> attached;
    for (const std::unique_ptr<SnapObject>& object : m_objects) {
        if (IsAttachedToMaster(object->m_window)) {
            attached.push_back(object.get());
        }
    }
    return attached;
}

void CSnapMgr::OnDragStart(UIFrameWnd* window)
{
    if (!IsMaster(window)) {
        return;
    }
    m_dragged = m_master;
    for (SnapObject* object : AttachedToMaster()) {
        object->m_window->SaveDragOrigin();
    }
}

// dx and dy carry the drag distance in and the snap correction out. The correction is the largest
// one by magnitude on each axis, taken over all attached windows: (3, 0) and (-5, 2) give (-5, 2).
// It is zero when the window is not the master or the hook is not set.
void CSnapMgr::DragAttached(UIFrameWnd* window, int& dx, int& dy)
{
    const int moveX = dx;
    const int moveY = dy;
    dx = 0;
    dy = 0;
    if (!IsMaster(window) || m_objects.empty()) {
        return;
    }
    const SWindowMgrHooks* hooks = CurrentWindowMgrHooks();
    // The list is taken first: the window manager's snapping asks the connection questions,
    // which reset the search marks.
    for (SnapObject* object : AttachedToMaster()) {
        // Moved first, so that the snap offset is worked out for the new position.
        object->m_window->DragMove(moveX, moveY);
        int cx = 0;
        int cy = 0;
        if (hooks && hooks->calcSnapOffset) {
            hooks->calcSnapOffset(object->m_window, 1, cx, cy);
        }
        if (std::abs(cx) > std::abs(dx)) {
            dx = cx;
        }
        if (std::abs(cy) > std::abs(dy)) {
            dy = cy;
        }
    }
}

void CSnapMgr::MoveAttached(UIFrameWnd* window, int dx, int dy)
{
    if (!IsMaster(window)) {
        return;
    }
    for (SnapObject* object : AttachedToMaster()) {
        object->m_window->DragMove(dx, dy);
        RecordSnapRect(object->m_window);
    }
}

void CSnapMgr::OnDragEnd(UIFrameWnd* window)
{
    if (IsMaster(window)) {
        m_dragged = nullptr;
    }
    if (!Find(window)) {
        return;
    }
    // A drag of the master moves the attached windows too, so links between any two windows may
    // have changed, not just those of this one.
    for (const std::unique_ptr<SnapObject>& object : m_objects) {
        RebuildLinks(object.get());
    }
}

void CSnapMgr::RebuildLinks(SnapObject* object)
{
    for (const std::unique_ptr<SnapObject>& held : m_objects) {
        SnapObject* other = held.get();
        const int side = object->GetTouchSide(*other);
        // Old links are dropped in both directions first. Callers rebuild every object in turn and
        // so meet each pair twice, which would otherwise list it twice.
        for (int s = 0; s < 4; ++s) {
            object->Unlink(s, other);
            other->Unlink(s, object);
        }
        if (side != SnapObject::kNoSide) {
            object->m_sides[std::size_t(side)].push_back(other);
            other->m_sides[std::size_t(SnapObject::Opposite(side))].push_back(object);
        }
    }
}

// The height of the stack from this window towards one side, its own height included: a window of
// 100 with 40 and then 60 below it gives 200. Where several windows touch the same side, the most
// recently linked one with a height is followed.
int CSnapMgr::ChainHeight(const SnapObject* start, int side) const
{
    int height = start->m_window->GetHeight();
    const SnapObject* current = start;
    // Bounded by the number of objects: links of windows without height could form a loop.
    for (std::size_t steps = 0; steps < m_objects.size(); ++steps) {
        const std::vector<SnapObject*>& list = current->m_sides[std::size_t(side)];
        const auto next = std::find_if(
            list.rbegin(), list.rend(), [](const SnapObject* o) { return o->m_window->GetHeight() > 0; });
        if (next == list.rend()) {
            break;
        }
        current = *next;
        height += current->m_window->GetHeight();
    }
    return height;
}

// Needs a master, which the caller checks. It leaves the m_visited marks alone, because
// MoveSnapped has already marked its starting window when it asks.
bool CSnapMgr::StackedAboveMaster(const SnapObject* object) const
{
    // Upwards from the master through the top lists, one level per step; the number of
    // objects bounds the height of any stack.
    std::vector<const SnapObject*> level { m_master };
    for (std::size_t steps = 0; steps < m_objects.size() && !level.empty(); ++steps) {
        std::vector<const SnapObject*> above;
        for (const SnapObject* current : level) {
            for (const SnapObject* next : current->m_sides[SnapObject::kTop]) {
                if (next == object) {
                    return true;
                }
                above.push_back(next);
            }
        }
        level.swap(above);
    }
    return false;
}

void CSnapMgr::MoveBy(UIFrameWnd* window, int dx, int dy)
{
    // Placed directly: neither kept on the screen nor snapped.
    window->UIWindow::Move(window->GetX() + dx, window->GetY() + dy);
    RecordSnapRect(window);
}

// Moves the window and all that follow it on the given side. Marking before the recursion makes a
// window reached by two paths move only once and ends any loop.
void CSnapMgr::MoveChain(SnapObject* object, int side, int dx, int dy)
{
    if (object->m_visited != 0) {
        return;
    }
    object->m_visited = 1;
    MoveBy(object->m_window, dx, dy);
    for (SnapObject* next : object->m_sides[std::size_t(side)]) {
        MoveChain(next, side, dx, dy);
    }
}

// Makes the neighbours follow a window whose size changed by dx and dy on the given side. A side
// outside 0 to 3 moves nothing and only rebuilds the links.
void CSnapMgr::MoveSnapped(UIWindow* window, int dx, int dy, int side)
{
    ClearMarks();
    SnapObject* object = Find(window);
    if (!object) {
        return;
    }
    if (side >= 0 && side < 4 && object->m_visited == 0) {
        object->m_visited = 1;
        const UIFrameWnd* w = object->m_window;
        // Both heights include the window itself and are taken before anything moves.
        const int up = ChainHeight(object, SnapObject::kTop);
        const int down = ChainHeight(object, SnapObject::kBottom);
        const bool isMaster = object == m_master;
        // Whether the stack through this window stood on the bottom of the screen before the
        // change.
        const bool onBottom = w->GetY() + down - dy == g_screenHeight;
        // A stack on the bottom of the screen, or one above the master, grows upwards: the
        // window itself moves up and the windows above it follow.
        if (w->GetY() + w->GetHeight() != up && !(isMaster && !onBottom)) {
            if (side == SnapObject::kBottom && ((!isMaster && m_master && StackedAboveMaster(object)) || onBottom)) {
                // On a screen 600 high, a window at y = 520 that grew from 80 to 100 has dy = 20
                // and now ends at 620; moving it by -20 puts its bottom back on 600.
                dy = -dy;
                side = SnapObject::kTop;
            }
            if (side == SnapObject::kTop) {
                MoveBy(object->m_window, dx, dy);
            }
        }
        // A copy, so that the walk does not depend on the list staying unchanged while MoveBy
        // calls the hook.
        const std::vector<SnapObject*> stacked = object->m_sides[std::size_t(side)];
        for (SnapObject* next : stacked) {
            MoveChain(next, side, dx, dy);
        }
    }
    // The moves may have parted some windows and joined others, so every link is worked out again.
    for (const std::unique_ptr<SnapObject>& held : m_objects) {
        RebuildLinks(held.get());
    }
}
