#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>
#include <map>
#include <utility>

class UIScrollBar;

// A child window that shows a larger area of content windows through a fixed view, with a
// horizontal bar along its bottom and a vertical one along its right edge, each shown only
// while the content needs it. Content windows are ordinary children whose positions in the
// content area the container records; each frame it moves them by the scroll offsets (so hit
// testing sees them where they are drawn) and copies their visible parts into its surface.
// The two bars are owned children and always the last ones. Owned by its parent; main thread
// only.
class UIScrollWnd : public UIWindow {
public:
    static constexpr int kBarThickness = 13;

    // Builds the window at that size, bars included; the creator need not call Create.
    UIScrollWnd(int width, int height, bool renderPrimitive = false);
    ~UIScrollWnd() override;

    void Resize(int width, int height) override;
    void OnCreate(int width, int height) override;
    // A wheel step towards the player scrolls 3 pixels down; nothing without the vertical bar.
    void OnWheel(int delta) override;
    // 7/8: scroll y/x by value 1; 9/10: y by -1/+1; 11/12: x by -1/+1. The result is the actual
    // change of the offset. Others go to UIWindow::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool DoDraw(bool force) override;
    // Recomputes the content size, the visible bars, their ranges and the offsets; nothing
    // without both bars.
    virtual void UpdateScrollBars();

    // Adds a content window at its present position (add content while scrolled to the
    // origin: every content window's present position is recorded again).
    void AddScrollChild(UIWindow* window);
    void MoveScrollChild(UIWindow* window, int x, int y);
    void RemoveScrollChild(UIWindow* window, bool destroy);
    // Deletes every child, the bars included, and nulls both bar members (an owner may put
    // bars of its own kinds there and add them again).
    void Clear();

    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }
    int GetViewWidth() const { return m_viewWidth; }
    int GetViewHeight() const { return m_viewHeight; }
    int GetContentWidth() const { return m_contentWidth; }
    int GetContentHeight() const { return m_contentHeight; }
    UIScrollBar* GetHorizontalBar() const { return m_hBar; }
    UIScrollBar* GetVerticalBar() const { return m_vBar; }
    bool IsHorizontalBarShown() const { return m_hBarShown != 0; }
    bool IsVerticalBarShown() const { return m_vBarShown != 0; }

protected:
    // The child's visible part copied into this surface as it is (colour-key pixels too).
    bool DrawScrolledChild(UIWindow* child, bool force);

    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    UIScrollBar* m_hBar = nullptr;
    UIScrollBar* m_vBar = nullptr;
    int m_vBarWidth = kBarThickness;
    int m_hBarHeight = kBarThickness;
    int m_scrollX = 0;
    int m_scrollY = 0;
    std::uint8_t m_hBarShown = 0;
    std::uint8_t m_vBarShown = 0;
    std::map<UIWindow*, std::pair<int, int>> m_positions;

private:
    bool IsChild(const UIWindow* window) const;
    std::intptr_t Scroll(int& offset, std::int64_t delta, int limit, UIScrollBar* bar);
};
