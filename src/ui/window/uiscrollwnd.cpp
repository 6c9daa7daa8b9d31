/*
 * Scrolls content windows behind a fixed view by keeping their unscrolled positions in a map and
 * moving the real windows just before drawing. Adding, moving or resizing leads to
 * UpdateScrollBars, which measures the content, decides on the bars and clamps the offsets. Wheel
 * and scroll messages change an offset and ask for a redraw; DoDraw then places the content, draws
 * what is in view into the container's surface and passes that on to the parent's.
 */
#include "ui/window/uiscrollwnd.h"

#include "3dlib/dcbitmap.h"
#include "ui/lists/uiscrollbar.h"

#include <algorithm>

namespace {

constexpr int kScrollByMsg = 7;
constexpr int kScrollXByMsg = 8;
constexpr int kScrollUpMsg = 9;
constexpr int kScrollDownMsg = 10;
constexpr int kScrollLeftMsg = 11;
constexpr int kScrollRightMsg = 12;
constexpr int kWheelStep = 3;

// One axis of the visible part of a child at `pos` of size `size` in a container of `limit`:
// where the copy starts in the child, where it lands, and how long it is.
struct SCopySpan {
    int source = 0;
    int target = 0;
    int length = 0;
};

// A child that starts before the edge loses its first -pos pixels: pos -30, size 100 and limit 200
// give source 30, target 0, length 70, while pos 150 gives 0, 150, 50. A child wholly outside
// yields a length of 0 or less, which the caller must test before copying.
SCopySpan VisibleSpan(int pos, int size, int limit)
{
    if (pos < 0) {
        return { -pos, 0, pos + size > limit ? limit : size + pos };
    }
    return { 0, pos, pos + size > limit ? limit - pos : size };
}

} // namespace

UIScrollWnd::UIScrollWnd(int width, int height, bool renderPrimitive)
    : UIWindow(renderPrimitive)
{
    UIWindow::Resize(width, height);
    UIScrollWnd::OnCreate(width, height);
}

UIScrollWnd::~UIScrollWnd()
{
    for (UIScrollBar** bar : { &m_hBar, &m_vBar }) {
        if (*bar) {
            // Taken off the child list before it is destroyed, so the list holds no dead pointer.
            RemoveChild(*bar, false);
            Destroy(*bar);
            *bar = nullptr;
        }
    }
    m_positions.clear();
}

void UIScrollWnd::OnCreate(int width, int height)
{
    m_hBar = new UIScrollBar;
    // Each bar stops one thickness short, leaving the corner free: at 200 x 100 this one is 187
    // long at y 87.
    m_hBar->Setup(0, height - kBarThickness, UIScrollBar::kHorizontal, width - kBarThickness);
    AddChild(m_hBar);
    m_vBar = new UIScrollBar;
    m_vBar->Setup(width - kBarThickness, 0, UIScrollBar::kVertical, height - kBarThickness);
    AddChild(m_vBar);
}

void UIScrollWnd::Resize(int width, int height)
{
    // The base goes first because UpdateScrollBars reads m_width and m_height. The bars are moved
    // here, as UpdateScrollBars only resizes them.
    UIWindow::Resize(width, height);
    if (m_vBar) {
        m_vBar->Resize(kBarThickness, height - kBarThickness);
        m_vBar->Move(width - kBarThickness, 0);
    }
    if (m_hBar) {
        m_hBar->Resize(width - kBarThickness, kBarThickness);
        m_hBar->Move(0, height - kBarThickness);
    }
    UpdateScrollBars();
}

bool UIScrollWnd::IsChild(const UIWindow* window) const
{
    return std::find(Children().begin(), Children().end(), window) != Children().end();
}

void UIScrollWnd::AddScrollChild(UIWindow* window)
{
    // Taking the bars out and adding them again keeps them last in the child list, so DoDraw draws
    // them over the content.
    for (UIScrollBar* bar : { m_hBar, m_vBar }) {
        if (bar) {
            RemoveScrollChild(bar, false);
        }
    }
    AddChild(window);
    for (UIScrollBar* bar : { m_hBar, m_vBar }) {
        if (bar) {
            AddChild(bar);
        }
    }
    for (UIWindow* child : Children()) {
        if (child != m_hBar && child != m_vBar) {
            // The current coordinates are taken as content positions: with the view scrolled down
            // by 20, a window recorded at y 50 stands at 30 and would now be recorded at 30.
            m_positions[child] = { child->GetX(), child->GetY() };
        }
    }
    UpdateScrollBars();
}

void UIScrollWnd::MoveScrollChild(UIWindow* window, int x, int y)
{
    window->Move(x, y);
    m_positions[window] = { x, y };
    UpdateScrollBars();
}

// The content size is not recomputed here, so the bar ranges stand until the next
// UpdateScrollBars.
void UIScrollWnd::RemoveScrollChild(UIWindow* window, bool destroy)
{
    if (m_hBar && m_vBar) {
        m_positions.erase(window);
    }
    RemoveChild(window, destroy);
}

void UIScrollWnd::Clear()
{
    m_scrollX = 0;
    m_scrollY = 0;
    m_positions.clear();
    DeleteAllChildren();
    m_hBar = nullptr;
    m_vBar = nullptr;
}

void UIScrollWnd::UpdateScrollBars()
{
    if (!m_hBar || !m_vBar) {
        return;
    }
    int right = 0;
    int bottom = 0;
    for (const auto& [window, position] : m_positions) {
        // Recorded positions are used because the windows' own ones are shifted by scrolling;
        // hidden windows take no room.
        if (IsChild(window) && window->IsShown() != 0) {
            right = std::max(right, position.first + window->GetWidth());
            bottom = std::max(bottom, position.second + window->GetHeight());
        }
    }
    m_viewWidth = m_width;
    m_viewHeight = m_height;
    bool horizontal = false;
    bool vertical = false;
    // A bar takes room from the other axis, so each axis is tested twice. In a 200 x 100 window,
    // content of 195 x 150 fits across at first, but the vertical bar cuts the view to 187, which
    // calls for the horizontal one, and that cuts the height to 87. The scroll limits become 195 -
    // 187 = 8 and 150 - 87 = 63.
    if (right > m_width) {
        horizontal = true;
        m_viewHeight = m_height - m_hBarHeight;
    }
    if (bottom > m_height) {
        vertical = true;
        m_viewWidth = m_width - m_vBarWidth;
    }
    if (!horizontal && right > m_viewWidth) {
        horizontal = true;
        m_viewHeight = m_height - m_hBarHeight;
    }
    if (!vertical && bottom > m_viewHeight) {
        vertical = true;
        m_viewWidth = m_width - m_vBarWidth;
    }
    // Never smaller than the view, so the scroll limits are 0 or more and std::clamp gets its
    // bounds in order.
    m_contentWidth = std::max(right, m_viewWidth);
    m_contentHeight = std::max(bottom, m_viewHeight);

    if (horizontal) {
        m_hBar->Resize(m_viewWidth, m_hBarHeight);
        m_hBar->SetRange(m_contentWidth - m_viewWidth, m_viewWidth, m_contentWidth);
        m_scrollX = std::clamp(m_scrollX, 0, m_contentWidth - m_viewWidth);
        m_hBar->SetPos(m_scrollX);
        m_hBar->Invalidate();
    } else {
        m_scrollX = 0;
    }
    if (vertical) {
        m_vBar->Resize(m_vBarWidth, m_viewHeight);
        m_vBar->SetRange(m_contentHeight - m_viewHeight, m_viewHeight, m_contentHeight);
        m_scrollY = std::clamp(m_scrollY, 0, m_contentHeight - m_viewHeight);
        m_vBar->SetPos(m_scrollY);
        m_vBar->Invalidate();
    } else {
        m_scrollY = 0;
    }
    m_hBarShown = horizontal ? 1 : 0;
    m_vBarShown = vertical ? 1 : 0;
    m_hBar->SetShow(m_hBarShown);
    m_vBar->SetShow(m_vBarShown);
}

void UIScrollWnd::OnWheel(int delta)
{
    if (m_vBarShown != 0) {
        // Only the sign of delta counts, not its size; going through SendMsg lets an override see
        // wheel steps too.
        SendMsg(m_vBar, kScrollByMsg, delta < 0 ? kWheelStep : -kWheelStep, 0, 0, 0);
    }
}

std::intptr_t UIScrollWnd::Scroll(int& offset, std::int64_t delta, int limit, UIScrollBar* bar)
{
    const int old = offset;
    // The sum is made in 64 bits, so a large step is clamped instead of wrapping an int. With
    // offset 60, limit 63 and delta 5 the offset becomes 63 and the result is 3.
    offset = int(std::clamp<std::int64_t>(std::int64_t(offset) + delta, 0, std::max(limit, 0)));
    if (bar) {
        bar->SetPos(offset);
        bar->Invalidate();
    }
    Invalidate();
    return offset - old;
}

std::intptr_t UIScrollWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    const int limitY = m_contentHeight - m_viewHeight;
    const int limitX = m_contentWidth - m_viewWidth;
    switch (message) {
    case kScrollByMsg:
        return Scroll(m_scrollY, value1, limitY, m_vBar);
    case kScrollUpMsg:
        return Scroll(m_scrollY, -1, limitY, m_vBar);
    case kScrollDownMsg:
        return Scroll(m_scrollY, 1, limitY, m_vBar);
    case kScrollXByMsg:
        return Scroll(m_scrollX, value1, limitX, m_hBar);
    case kScrollLeftMsg:
        return Scroll(m_scrollX, -1, limitX, m_hBar);
    case kScrollRightMsg:
        return Scroll(m_scrollX, 1, limitX, m_hBar);
    default:
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

bool UIScrollWnd::DoDraw(bool force)
{
    for (const auto& [window, position] : m_positions) {
        // A content window deleted behind the container's back is no child any more.
        if (IsChild(window)) {
            window->Move(position.first - m_scrollX, position.second - m_scrollY);
        }
    }
    // Repainting the container's own surface covers the earlier copies on it, so the children must
    // be drawn again.
    if (DrawIfDirty()) {
        force = true;
    }
    bool changed = false;
    // By index: a child's drawing may take a sibling out of the list.
    for (std::size_t i = 0; i < Children().size(); ++i) {
        UIWindow* child = Children()[i];
        if (child->IsShown() != 1) {
            continue;
        }
        if (child == m_hBar || child == m_vBar) {
            // The drawing call stands before the ||, as the other order would skip it once
            // something had changed.
            changed = child->DoDraw(force) || changed;
        } else if (child->GetX() + child->GetWidth() > 0 && child->GetX() < m_width
            && child->GetY() + child->GetHeight() > 0 && child->GetY() < m_height) {
            changed = DrawScrolledChild(child, force) || changed;
        }
    }
    if (!m_parent || (!force && !changed)) {
        return false;
    }
    if (m_parent->Surface() && m_surface) {
        m_parent->Surface()->DrawDC(m_x, m_y, m_width, m_height, *m_surface);
    }
    return true;
}

// Brings the child's own surface up to date, its children included, then copies the part in view,
// which clips the content at the container's edges. Without a change or force nothing is copied,
// since the earlier copy still stands.
bool UIScrollWnd::DrawScrolledChild(UIWindow* child, bool force)
{
    if (child->DrawIfDirty()) {
        force = true;
    }
    bool changed = false;
    for (std::size_t i = 0; i < child->Children().size(); ++i) {
        UIWindow* grandChild = child->Children()[i];
        if (grandChild->IsShown() == 1) {
            changed = grandChild->DoDraw(force) || changed;
        }
    }
    if (!force && !changed) {
        return false;
    }
    const SCopySpan across = VisibleSpan(child->GetX(), child->GetWidth(), m_width);
    const SCopySpan down = VisibleSpan(child->GetY(), child->GetHeight(), m_height);
    if (m_surface && child->Surface() && across.length > 0 && down.length > 0) {
        m_surface->CopyRect(
            across.target, down.target, across.source, down.source, across.length, down.length, *child->Surface());
    }
    return true;
}
