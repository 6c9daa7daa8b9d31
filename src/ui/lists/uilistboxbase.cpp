/*
 * Does the work common to the list boxes: placing the bars, finding the row under a point, drawing
 * the rows in view and scrolling. Wheel turns and scroll messages meet in SendMsg, which works out
 * a wanted position; ScrollRowsTo and ScrollPixelsTo bound it, and MoveScrollValue stores it,
 * moves the bar and asks for a redraw. Derived boxes supply the row count and the drawing of a
 * single row, and have to call UpdateScrollBar when their rows change, since the bar's range is
 * set there.
 */
#include "ui/lists/uilistboxbase.h"

#include "ui/lists/uiscrollbar.h"
#include "ui/uicolours.h"
#include "ui/uisupport.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kPixelStep = 15;
constexpr int kWheelRows = 3;
constexpr int kWidestTextSlack = 16;

} // namespace

UIListBoxBase::UIListBoxBase() = default;

UIListBoxBase::~UIListBoxBase() = default;

void UIListBoxBase::Create(int x, int y, int width, int height, int transparent)
{
    m_transparent = transparent & 0xFF;
    // Called on UIWindow by name so that the overriding Resize, which lays out the bars and
    // updates their range, does not run before OnCreate has made them.
    UIWindow::Resize(width, height);
    Move(x, y);
    OnCreate(width, height);
    OnCreated(width, height);
}

void UIListBoxBase::OnCreate(int width, int height)
{
    AdoptBars(new UIScrollBar, new UIScrollBar, kBarInset, width, height);
}

void UIListBoxBase::AdoptBars(UIScrollBar* vertical, UIScrollBar* horizontal, int inset, int width, int height)
{
    m_verticalBar = vertical;
    m_verticalBar->Setup(width - inset, 0, UIScrollBar::kVertical, height);
    AddChild(m_verticalBar);
    m_horizontalBar = horizontal;
    // Stops `inset` pixels short of the right edge, which leaves the corner to the vertical bar.
    m_horizontalBar->Setup(0, height - inset, UIScrollBar::kHorizontal, width - inset);
    AddChild(m_horizontalBar);
}

void UIListBoxBase::Resize(int width, int height)
{
    UIWindow::Resize(width, height);
    if (m_verticalBar) {
        m_verticalBar->Resize(m_verticalBar->GetWidth(), height);
        m_verticalBar->Move(width - kBarInset, 0);
    }
    if (m_horizontalBar) {
        m_horizontalBar->Resize(width - kBarInset, kBarInset - 1);
        m_horizontalBar->Move(0, height - kBarInset);
    }
    UpdateScrollBar();
}

int UIListBoxBase::VisibleRows() const
{
    // A row height the owner left at 0 counts as one pixel rather than dividing by zero.
    return m_height / std::max(m_rowHeight, 1);
}

void UIListBoxBase::SetBackgroundColor(int red, int green, int blue)
{
    m_backRed = red;
    m_backGreen = green;
    m_backBlue = blue;
}

void UIListBoxBase::UpdateScrollBar()
{
    const int count = GetItemCount();
    const int visible = VisibleRows();
    int range = 0;
    if (count - visible <= 0) {
        m_scrollable = 0;
    } else {
        m_scrollable = 1;
        // With 10 rows, 4 visible and 1 extra row the range is 7.
        range = count - visible + m_extraRows;
    }
    if (m_verticalBar) {
        m_verticalBar->SetRange(range, visible, count);
    }
}

int UIListBoxBase::RowAt(int x, int y) const
{
    if (x < 0 || x >= m_width || y < 0 || y >= m_height) {
        return -1;
    }
    // With row height 16 and first row 5, y 40 falls in the third visible row: 40 / 16 + 5 = 7.
    // The 64-bit sum cannot overflow, and the count check below rejects the empty space under the
    // last row.
    const std::int64_t row = std::int64_t(y) / std::max(m_rowHeight, 1) + m_firstRow;
    return row >= 0 && row < GetItemCount() ? int(row) : -1;
}

int UIListBoxBase::ItemFromPoint(int x, int y)
{
    return RowAt(x, y);
}

void UIListBoxBase::ResetScrollState()
{
    m_selected = -1;
    m_firstRow = 0;
    m_horizontalOffset = 0;
    m_widestText = 0;
    m_scrollable = 0;
    m_extraRows = 0;
}

void UIListBoxBase::MeasureText(std::string_view text)
{
    m_widestText = std::max(m_widestText, GetTextWidth(text, 0, kTextFontIndex, kTextFontSize));
}

void UIListBoxBase::OnDraw()
{
    if (m_transparent) {
        ClearDC(kKeyColor);
        // What shows through belongs to the parent, so it has to be redrawn as well.
        if (m_parent) {
            m_parent->Invalidate();
        }
    } else {
        // Red goes in the lowest byte, so red 255 alone gives 0x0000FF; the masks keep an
        // oversized part from spilling into its neighbour.
        ClearDC(std::uint32_t(m_backRed & 0xFF) | std::uint32_t(m_backGreen & 0xFF) << 8
            | std::uint32_t(m_backBlue & 0xFF) << 16);
    }
    // One past the last row drawn: 4 visible rows from first row 3 end at 7, or at the item count
    // if that is smaller.
    const std::int64_t last = std::min<std::int64_t>(std::int64_t(VisibleRows()) + m_firstRow - m_extraRows, GetItemCount());
    // Declared outside the loop because DrawRow takes it by reference, so a colour changed by one
    // row carries on into the next.
    std::uint32_t color = FirstRowColor();
    for (std::int64_t row = std::max(m_firstRow, 0); row < last; ++row) {
        const int y = int((row - m_firstRow) * m_rowHeight);
        if (row == m_selected) {
            DrawBox(0, y, m_width, m_rowHeight - 1, m_selectionColor);
        }
        DrawRow(int(row), y, color);
    }
}

void UIListBoxBase::ReportSelection()
{
    if (m_parent) {
        m_parent->SendMsg(this, 6, m_id, ReportedValue(m_selected), 0, 0);
    }
}

void UIListBoxBase::OnLBtnDown(int x, int y)
{
    m_selected = ItemFromPoint(x, y);
    Invalidate();
}

void UIListBoxBase::OnLBtnDblClk(int, int)
{
    if (m_selected != -1) {
        ReportSelection();
    }
}

void UIListBoxBase::OnWheel(int delta)
{
    if (m_scrollable) {
        // A negative delta moves three rows down, any other three up. Sending a message instead of
        // scrolling directly lets a derived box's SendMsg see the wheel too.
        SendMsg(m_verticalBar, 7, delta < 0 ? kWheelRows : -kWheelRows, 0, 0, 0);
    }
}

std::intptr_t UIListBoxBase::MoveScrollValue(int& value, std::int64_t wanted, UIScrollBar* bar)
{
    const int old = value;
    value = ClampToInt(wanted);
    if (bar) {
        bar->SetPos(value);
        bar->Invalidate();
    }
    Invalidate();
    if (m_transparent && m_parent) {
        m_parent->Invalidate();
    }
    // Measured from the stored value, so a caller learns the real movement after limiting, 0 at
    // either end.
    return std::intptr_t(value) - old;
}

std::intptr_t UIListBoxBase::ScrollRowsTo(std::int64_t wanted)
{
    std::int64_t first = std::max<std::int64_t>(wanted, 0);
    // The first row at which the list's end is in view. With 10 rows, 4 visible and first row 5, a
    // page down asks for 8, is held at 6 and answers 1.
    const std::int64_t last = std::int64_t(GetItemCount()) + m_extraRows - VisibleRows();
    if (last >= 0 && first > last) {
        first = last;
    }
    const std::intptr_t moved = MoveScrollValue(m_firstRow, first, m_verticalBar);
    OnRowsScrolled();
    return moved;
}

std::intptr_t UIListBoxBase::ScrollPixelsTo(std::int64_t wanted)
{
    std::int64_t offset = std::max<std::int64_t>(wanted, 0);
    // The slack lets the end of the widest text clear the vertical bar: a text 300 wide in a
    // scrollable box 200 wide can shift by 300 + 16 - 200 = 116 pixels.
    const std::int64_t bound = std::int64_t(m_widestText) + kWidestTextSlack * std::int64_t(m_scrollable) - m_width;
    if (offset > bound) {
        offset = bound;
    }
    return MoveScrollValue(m_horizontalOffset, offset, m_horizontalBar);
}

void UIListBoxBase::SelectRow(std::int64_t row, bool upward, bool downward)
{
    const int count = GetItemCount();
    // Message 40 sets both flags, so its row is limited at both ends; a single step needs only the
    // limit in its own direction.
    if (upward) {
        row = std::max<std::int64_t>(row, 0);
    }
    if (downward && count > 0) {
        row = std::min<std::int64_t>(row, count - 1);
    }
    m_selected = ClampToInt(row);
    if (upward && m_selected < m_firstRow) {
        SendMsg(this, 7, -1, 0, 0, 0);
    }
    // With first row 0 and 4 visible rows, selecting row 4 passes the last visible row 3 and
    // scrolls by one.
    if (downward && std::int64_t(m_selected) > std::int64_t(m_firstRow) + VisibleRows() - 1) {
        SendMsg(this, 7, 1, 0, 0, 0);
    }
    Invalidate();
    UpdateScrollBar();
}

std::intptr_t UIListBoxBase::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    const std::int64_t visible = VisibleRows();
    switch (message) {
    case 7: return ScrollRowsTo(std::int64_t(m_firstRow) + ClampToInt(value1));
    // A page is one row less than the view, so with 4 visible rows it moves 3 and one row stays in
    // sight for orientation.
    case 9: return ScrollRowsTo(m_firstRow - visible + 1);
    case 10: return ScrollRowsTo(m_firstRow + visible - 1);
    case 8: return ScrollPixelsTo(std::int64_t(m_horizontalOffset) + ClampToInt(value1));
    case 11: return ScrollPixelsTo(std::int64_t(m_horizontalOffset) - kPixelStep);
    case 12: return ScrollPixelsTo(std::int64_t(m_horizontalOffset) + kPixelStep);
    case 18: SelectRow(std::int64_t(m_selected) - 1, true, false); return 0;
    case 19: SelectRow(std::int64_t(m_selected) + 1, false, true); return 0;
    case 40: SelectRow(ClampToInt(value1), true, true); return 0;
    default: return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
