#pragma once

#include <vector>

class UIWindow;

// Marks an event or a draw being dispatched into windows. While one is open, UIWindow::Destroy
// only unlinks a window and keeps it here; the windows are freed when the outermost scope ends
// (or at the window manager's flush, FlushPending), so a handler that deletes a window whose
// operation is still running never frees it under that operation. Main thread only.
class UIDispatchScope {
public:
    UIDispatchScope();
    ~UIDispatchScope();
    UIDispatchScope(const UIDispatchScope&) = delete;
    UIDispatchScope& operator=(const UIDispatchScope&) = delete;

    static bool IsDispatching() { return s_depth > 0; }
    // Keeps a window that was destroyed during a dispatch.
    static void Defer(UIWindow* window);
    // Frees the kept windows unless a dispatch is in progress.
    static void FlushPending();
    static std::size_t PendingCount() { return s_pending.size(); }

private:
    static int s_depth;
    static std::vector<UIWindow*> s_pending;
};
