/*
 * Keeps the window tree: linking, lookup, hit testing, redraw flags, fades and deletion. Destroy
 * marks and unlinks a window, then frees it or defers that during a dispatch; Free runs OnDestroy
 * and deletes, and the destructor sends the children down the same path. Positions are relative to
 * the parent, so hit tests subtract them going down and global coordinates add them going up.
 */
#include "ui/window/uiwindow.h"

#include "3dlib/dcbitmap.h"
#include "3dlib/texture.h"
#include "nlib/idslottable.h"
#include "platform/clock.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/uihost.h"

#include <algorithm>

namespace {
// Serial numbers count constructed windows from 1; unsigned, so the count wraps instead of
// overflowing.
std::uint32_t g_lastSerial = 0;

// Every window by serial, from its construction until its destruction begins. Main thread
// only. Never freed: windows held by objects with static storage may go after it would.
NIdSlotTable<UIWindow>& LiveWindows()
{
    static auto* windows = new NIdSlotTable<UIWindow>;
    return *windows;
}
} // namespace

UIWindow::UIWindow(bool renderPrimitive)
    : m_fadeStart(plat::Ms32())
    , m_serial(++g_lastSerial)
    , m_renderPrimitive(renderPrimitive)
{
    LiveWindows().Assign(m_serial, this);
}

UIWindow::~UIWindow()
{
    // A window half destroyed is found by no serial (after a wrap of the count another window
    // may hold this one's).
    LiveWindows().Erase(m_serial, this);
    m_surface.reset();
    // Children are unlinked before they go, so none of them finds its parent half-destroyed.
    std::vector<UIWindow*> children;
    children.swap(m_children);
    for (UIWindow* child : children) {
        child->m_parent = nullptr;
        Destroy(child);
    }
    // The derived part is already gone, so a virtual call on this pointer would reach UIWindow's
    // own versions.
    GetUIHost().OnWindowDestroyed(this);
}

void UIWindow::Destroy(UIWindow* window)
{
    if (!window || window->m_destroying) {
        return;
    }
    // Set before anything else runs, so a nested Destroy of the same window returns at once
    // instead of deleting it twice.
    window->m_destroying = true;
    if (window->m_parent) {
        window->m_parent->Unlink(window);
    }
    // A deferred window has left its parent's list, but its serial still finds it until its
    // destructor runs.
    if (UIDispatchScope::IsDispatching()) {
        UIDispatchScope::Defer(window);
        return;
    }
    Free(window);
}

void UIWindow::Leave(UIWindow* window)
{
    if (!window || window->m_destroying || window->m_left) {
        return;
    }
    // Set before OnDestroy, so that a nested Leave does nothing and a later Free skips the second
    // call.
    window->m_left = true;
    window->OnDestroy();
    // A window's OnDestroy may delete others: only children still listed are taken.
    const std::vector<UIWindow*> children = window->m_children;
    for (UIWindow* child : children) {
        // The search compares pointers only, so a child already freed is not read.
        if (std::find(window->m_children.begin(), window->m_children.end(), child) != window->m_children.end()) {
            Leave(child);
        }
    }
}

void UIWindow::Free(UIWindow* window)
{
    // OnDestroy must run before delete; called from the base destructor it would no longer reach
    // an override.
    if (!window->m_left) {
        window->OnDestroy();
    }
    delete window;
}

bool UIWindow::Unlink(UIWindow* child)
{
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end()) {
        return false;
    }
    m_children.erase(found);
    child->m_parent = nullptr;
    return true;
}

void UIWindow::Resize(int width, int height)
{
    m_surface = CreateDCBitmap(width, height);
    m_width = width;
    m_height = height;
    Invalidate();
}

void UIWindow::Move(int x, int y)
{
    m_x = x;
    m_y = y;
}

void UIWindow::OnDropItem(int, int, SItemDragRecord*)
{
    GetUIHost().SendModeMsg(18, 0, 0, 0, 0);
}

void UIWindow::OnSetCursor(int, int)
{
    GetUIHost().SetCursorAction(0);
}

std::intptr_t UIWindow::SendMsg(UIWindow*, int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t)
{
    // Each level puts itself as the sender, so a parent sees which direct child passed the message
    // on.
    if ((message == 0 || message == 1) && m_parent) {
        m_parent->SendMsg(this, message, 0, 0, 0, 0);
    }
    return 0;
}

void UIWindow::Invalidate()
{
    m_dirty = 1;
    // The climb stops at the first parent that is not render-primitive.
    if (m_parent && m_parent->m_renderPrimitive) {
        m_parent->Invalidate();
    }
}

std::uint32_t UIWindow::GetColor()
{
    // Time counts from the start of the fade, not the last call, so steps add up: from 0 towards
    // 255, calls at 16, 32 and 48 ms give 1, 3 and 6.
    const std::uint32_t step = plat::MsSince(plat::Ms32(), m_fadeStart) / 16;
    if (m_currentAlpha < m_targetAlpha) {
        // Comparing the remaining distance with the step prevents overshoot and, when fading down,
        // unsigned wrap below 0.
        m_currentAlpha = m_targetAlpha - m_currentAlpha > step ? m_currentAlpha + step : m_targetAlpha;
    } else if (m_currentAlpha > m_targetAlpha) {
        m_currentAlpha = m_currentAlpha - m_targetAlpha > step ? m_currentAlpha - step : m_targetAlpha;
    }
    return m_currentAlpha << 24 | 0xFFFFFFu;
}

UIWindow* UIWindow::HitTest(int x, int y)
{
    // Right and bottom edges are exclusive: x 10 with width 20 covers 10 to 29. A child's part
    // outside this rectangle cannot be hit.
    if (!IsHitTestable() || m_shown == 0 || x < m_x || x >= m_x + m_width || y < m_y || y >= m_y + m_height) {
        return nullptr;
    }
    // Backwards, because later children are drawn over earlier ones.
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child) {
        if (UIWindow* hit = (*child)->HitTest(x - m_x, y - m_y)) {
            return hit;
        }
    }
    return this;
}

void UIWindow::OnPostDraw()
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->OnPostDraw();
    }
}

void UIWindow::Create(int width, int height)
{
    m_surface = CreateDCBitmap(width, height);
    m_width = width;
    m_height = height;
    Invalidate();
    // Surface and size are set first, so OnCreate can already draw and lay out children.
    OnCreate(width, height);
    OnCreated(width, height);
}

// Returns the new number of children, not an index. The child must be non-null and is not unlinked
// from an earlier parent.
int UIWindow::AddChild(UIWindow* child)
{
    child->m_parent = this;
    m_children.push_back(child);
    return int(m_children.size());
}

void UIWindow::AddChildFront(UIWindow* child)
{
    child->m_parent = this;
    m_children.insert(m_children.begin(), child);
}

void UIWindow::RemoveChild(UIWindow* child, bool destroy)
{
    if (!child) {
        return;
    }
    const bool owned = Unlink(child);
    if (!destroy) {
        return;
    }
    UIHost& host = GetUIHost();
    // Unlink has cleared an owned child's parent by now. A child that belongs to another parent
    // and is not top-level is left alone.
    if (owned || (!child->m_parent && !host.IsTopLevel(child))) {
        // Comes before Destroy, which may free the child at once.
        host.PostDelete(child);
        Destroy(child);
    } else if (host.IsTopLevel(child)) {
        host.PostDelete(child);
    }
}

void UIWindow::DeleteAllChildren()
{
    std::vector<UIWindow*> children;
    // The list is emptied first, so an OnDestroy that changes it cannot disturb the loop.
    children.swap(m_children);
    for (UIWindow* child : children) {
        child->m_parent = nullptr;
        Destroy(child);
    }
}

UIWindow* UIWindow::GetRootWindow()
{
    UIWindow* window = this;
    while (window->m_parent) {
        window = window->m_parent;
    }
    return window;
}

// Adds to what the caller passes: (3, 4) in a window at (10, 20) whose top-level parent is at
// (100, 50) becomes (113, 74).
void UIWindow::GetGlobalCoor(int& x, int& y) const
{
    for (const UIWindow* window = this; window; window = window->m_parent) {
        x += window->m_x;
        y += window->m_y;
    }
}

bool UIWindow::HasAncestor(const UIWindow* window) const
{
    // Starts at the parent, so a window is not its own ancestor.
    for (const UIWindow* up = m_parent; up; up = up->m_parent) {
        if (up == window) {
            return true;
        }
    }
    return false;
}

UIWindow* UIWindow::FindChildBySerial(std::uint32_t serial) const
{
    UIWindow* window = FromSerial(serial);
    // The parent check rejects grandchildren and windows elsewhere, with no scan of the list.
    return window && window->m_parent == this ? window : nullptr;
}

UIWindow* UIWindow::FromSerial(std::uint32_t serial)
{
    return LiveWindows().Find(serial);
}

UIWindow* UIWindow::GetNextEditable(const UIWindow* child) const
{
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    // The child is read only once found in the list, so null or a stranger gives null. The search
    // does not wrap round.
    if (found == m_children.end() || !child->IsEditable()) {
        return nullptr;
    }
    const auto next = std::find_if(found + 1, m_children.end(), [](const UIWindow* w) { return w->IsEditable(); });
    return next == m_children.end() ? nullptr : *next;
}

UIWindow* UIWindow::GetPrevEditable(const UIWindow* child) const
{
    const auto found = std::find(m_children.rbegin(), m_children.rend(), child);
    if (found == m_children.rend() || !child->IsEditable()) {
        return nullptr;
    }
    const auto prev = std::find_if(found + 1, m_children.rend(), [](const UIWindow* w) { return w->IsEditable(); });
    return prev == m_children.rend() ? nullptr : *prev;
}

void UIWindow::InvalidateAll()
{
    m_dirty = 1;
    OnInvalidate();
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // A hidden child is skipped with its whole subtree and keeps its flags as they are.
        if (m_children[i]->m_shown != 0) {
            m_children[i]->InvalidateAll();
        }
    }
}

void UIWindow::ResetState()
{
    m_state = 0;
    Invalidate();
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->ResetState();
    }
}

void UIWindow::BroadcastPageUp()
{
    SendMsg(nullptr, 3, 0, 0, 0, 0);
    // A copy, since a handler may change the list. Only direct children are told.
    const std::vector<UIWindow*> children = m_children;
    for (UIWindow* child : children) {
        child->SendMsg(nullptr, 3, 0, 0, 0, 0);
    }
}

void UIWindow::BroadcastPageDown()
{
    SendMsg(nullptr, 4, 0, 0, 0, 0);
    const std::vector<UIWindow*> children = m_children;
    for (UIWindow* child : children) {
        child->SendMsg(nullptr, 4, 0, 0, 0, 0);
    }
}

void UIWindow::StartFade(std::uint32_t target)
{
    // The current alpha stays, so a fade restarted midway continues from there with small steps
    // again.
    m_targetAlpha = target;
    m_fadeStart = plat::Ms32();
}

void UIWindow::SetAlpha(std::uint32_t alpha)
{
    // Equal values leave GetColor nothing to move, which ends a running fade.
    m_targetAlpha = alpha;
    m_currentAlpha = alpha;
}
