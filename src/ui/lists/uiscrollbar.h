#pragma once

#include "ui/window/uiwindow.h"

#include <string_view>

// A scroll bar: a child control that shows where its parent's view stands and turns presses
// and thumb drags into scroll requests to the parent (messages 7 and 8 with signed steps, 9 to
// 12 for pages). It never scrolls anything itself: the parent moves its view and writes the
// new position back with SetPos. Without a range it draws nothing and hands the mouse to its
// parent. Owned by its parent; main thread only.
class UIScrollBar : public UIWindow {
public:
    enum : int { kHorizontal = 0, kVertical = 1 };

    UIScrollBar();

    // Sizes the bar along its orientation (thickness across) and places it.
    void Setup(int x, int y, int orientation, int length);
    // As Setup with its own arrow size and thickness; other orientations than 0 and 1 give the
    // size (0, 0).
    void SetupSized(int x, int y, int length, int orientation, int arrowSize, int thickness);
    // Stores the three values and lowers the position to the range when it is larger.
    void SetRange(int range, int page, int total);
    // Stores the position as it is; the caller clamps and redraws.
    void SetPos(int position) { m_position = position; }

    // Thumb length in pixels; at least 8 while the minimum-thumb flag is set.
    virtual int GetThumbLength();
    // How far the thumb can travel.
    int GetTrackLength();
    // The thumb's offset behind the first arrow; 0 without a range.
    int GetThumbPos();
    // 0 first arrow, 1 track before the thumb, 2 thumb, 3 track after it, 4 second arrow;
    // -1 without a range, outside the bar or for another orientation.
    int HitPart(int x, int y);

    int GetRange() const { return m_range; }
    int GetPos() const { return m_position; }
    int GetPage() const { return m_page; }
    int GetTotal() const { return m_total; }
    int GetOrientation() const { return m_orientation; }
    int GetHoverState() const { return m_hoverState; }
    void SetMinimumThumb(bool on) { m_minimumThumb = on; }

    void Resize(int width, int height) override;
    // A bar with a range keeps its clicks; one without passes them on as its parent does (a
    // short chat log's empty bar lets a click through to the world like the log around it).
    bool IsClickThrough() const override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;

    static constexpr std::uint32_t kKeyColor = 0xFFFF00FF;

protected:
    int Length() const { return m_orientation != kHorizontal ? m_height : m_width; }
    // Fills the bar with the key colour; true when there is a range to draw over it.
    bool ClearToKey();
    std::intptr_t SendToParent(int message, std::intptr_t value);
    // Without a range the bar hands the mouse to the same slot of its parent, with the point
    // in the parent's coordinates; true when it did.
    bool PassToParent(void (UIWindow::*slot)(int, int), int x, int y);
    // An interface image by its name below the interface folder, resolved for the skin and
    // language; null when missing.
    static CBitmapRes* InterfaceBitmap(std::string_view path);

    int m_hoverState = 0;
    int m_range = 0;
    int m_position = 0;
    int m_orientation = kVertical;
    int m_dragOriginX = 0;
    int m_dragOriginY = 0;
    int m_dragStepsSent = 0;
    int m_total = 0;
    int m_page = 0;
    int m_arrowSize = 13;
    int m_thickness = 13;
    bool m_minimumThumb = true;

private:
    void PlaceSized(int x, int y, int width, int height);
    void DrawStandard();
};
