#pragma once

#include "ui/window/snapobject.h"

#include <memory>
#include <vector>

class UIFrameWnd;
class UIWindow;

// The snapping groups of the frame windows. Every registered window has a snap object with
// the windows that touch it on each side. Dragging the master drags every window linked to it
// (directly or through other windows) by the same offset, and a window that changes its height
// moves the windows stacked on it, so stacks along the top or the bottom of the screen stay
// closed. The pulling onto edges is the window manager's (its snap offset hook, group flag 1
// for the members of a dragged group). One global object, g_snapMgr; main thread only: the
// searches mark the objects and are not re-entrant.
class CSnapMgr {
public:
    CSnapMgr() = default;
    virtual ~CSnapMgr() = default;
    CSnapMgr(const CSnapMgr&) = delete;
    CSnapMgr& operator=(const CSnapMgr&) = delete;

    // The master, when there is none yet and the window is not registered. Its links are made
    // when other windows register or a drag ends.
    void RegisterMaster(UIFrameWnd* window);
    // A member, linked at once; nothing for a registered window.
    void Register(UIFrameWnd* window);
    // Forgets the window everywhere (the master too when it is the master's window).
    void Unregister(const UIWindow* window);
    void Clear();

    bool IsRegistered(const UIWindow* window) const;
    bool IsMaster(const UIWindow* window) const;
    // Whether the master can be reached from the window (false for the master itself).
    bool IsAttachedToMaster(const UIWindow* window);
    // Whether b can be reached from a; false unless both are registered and differ.
    bool IsConnected(const UIWindow* a, const UIWindow* b);
    // The master while it is dragged (from OnDragStart to OnDragEnd), which the window
    // manager's snapping keeps its group from snapping to.
    bool IsDragged(const UIWindow* window) const;
    bool IsConnectedToDragged(const UIWindow* window);

    // The master's drag: the attached windows remember their positions.
    void OnDragStart(UIFrameWnd* window);
    // The group's snap correction for a drag of the master by (dx, dy): each attached window
    // is placed there and the largest correction per axis wins (a later one only when strictly
    // larger). (0, 0) for any other window, and when there is no master or nothing to drag.
    void DragAttached(UIFrameWnd* window, int& dx, int& dy);
    // Moves the attached windows of the dragged master by (dx, dy) from their start.
    void MoveAttached(UIFrameWnd* window, int dx, int dy);
    // A drag of a registered window ended: every link is worked out again.
    void OnDragEnd(UIFrameWnd* window);
    // The window's height changed by dy: the windows stacked on it on that side move with it
    // (a stack on the bottom of the screen, and one above the master, grow upwards).
    void MoveSnapped(UIWindow* window, int dx, int dy, int side);
    void RebuildLinks(SnapObject* object);

    SnapObject* Find(const UIWindow* window) const;

private:
    void ClearMarks();
    std::vector<SnapObject*> AttachedToMaster();
    int ChainHeight(const SnapObject* start, int side) const;
    bool StackedAboveMaster(const SnapObject* object) const;
    void MoveChain(SnapObject* object, int side, int dx, int dy);
    static void MoveBy(UIFrameWnd* window, int dx, int dy);

    SnapObject* m_master = nullptr;
    SnapObject* m_dragged = nullptr;
    std::vector<std::unique_ptr<SnapObject>> m_objects;
};

extern CSnapMgr g_snapMgr;
