/*
 * Draws and scrolls a list whose lines can have a small icon in front. AddLine keeps m_lineKinds
 * in step with the base class's items, and OnDraw looks up each line's kind to choose the icon and
 * indent. The wheel and the scroll messages all end in ScrollTo, which limits the top line and
 * moves the vertical bar with it. UpdateScrollBar gives that bar its range from the line count and
 * the visible rows.
 */
#include "windows/content/uilistbox_navisearch.h"

#include "ui/controls/uiimage.h"
#include "ui/lists/uiscrollbar_navi.h"

#include <algorithm>

namespace {

constexpr int kNaviListBarThickness = 13;
constexpr int kNaviListIconGap = 11;
constexpr int kNaviListTextX = 3;
constexpr std::uint32_t kNaviListKeyColor = 0xFFFF00FF;
constexpr std::uint32_t kNaviListEdgeColor = 0xEBDEDE;

} // namespace

const char* UIListBox_NaviSearch::IconOfKind(std::int32_t kind)
{
    switch (kind) {
    case 1: return "유저인터페이스\\navigation_interface3\\icon_list_map.bmp";
    case 2: return "유저인터페이스\\navigation_interface3\\icon_list_npc.bmp";
    case 3: return "유저인터페이스\\navigation_interface3\\icon_list_mob.bmp";
    case 100: return "유저인터페이스\\navigation_interface3\\icon_list_Start.bmp";
    case 200: return "유저인터페이스\\navigation_interface3\\icon_list_Riute.bmp";
    case 300: return "유저인터페이스\\navigation_interface3\\icon_list_Target.bmp";
    default: return "";
    }
}

void UIListBox_NaviSearch::OnCreate(int width, int height)
{
    m_verticalBar = new UIScrollBar_Navi;
    m_verticalBar->Setup(width - 7, 0, UIScrollBar::kVertical, height);
    AddChild(m_verticalBar);
    m_horizontalBar = new UIScrollBar;
    m_horizontalBar->Setup(0, height - kNaviListBarThickness, UIScrollBar::kHorizontal, width - kNaviListBarThickness);
    AddChild(m_horizontalBar);
}

void UIListBox_NaviSearch::Resize(int width, int height)
{
    UIListBox::Resize(width, height);
    // The bars are null until OnCreate has run, and a resize before that leaves them out.
    if (m_verticalBar) {
        m_verticalBar->Resize(12, height);
        m_verticalBar->Move(width - kNaviListBarThickness, 0);
    }
    if (m_horizontalBar) {
        m_horizontalBar->Resize(width - kNaviListBarThickness, 12);
        m_horizontalBar->Move(0, height - kNaviListBarThickness);
    }
    UpdateScrollBar();
}

void UIListBox_NaviSearch::UpdateScrollBar()
{
    const int lines = GetItemCount();
    const int rows = VisibleRows();
    const int surplus = std::max(lines - rows, 0);
    m_scrollable = surplus > 0 ? 1 : 0;
    // With 30 lines, 10 rows and an m_extraRows of 1 the surplus is 20 and the maximum 21, the
    // same limit that ScrollTo computes.
    const int maximum = surplus > 0 ? m_extraRows + surplus : 0;
    if (m_verticalBar) {
        m_verticalBar->SetShow(m_scrollable);
        m_verticalBar->SetRange(maximum, rows, lines);
        m_verticalBar->Invalidate();
    }
}

void UIListBox_NaviSearch::ResetContent()
{
    UIListBox::ResetContent();
    // Kinds left behind would be taken up by plain items added later at the same indexes.
    m_lineKinds.clear();
}

void UIListBox_NaviSearch::AddLine(std::string_view text, std::int32_t kind)
{
    // Must run before AddItem: it pads the kinds with 0 for items added without one. With three
    // plain items the new kind then lands at index 3, the index of the new line.
    m_lineKinds.resize(m_items.size(), 0);
    m_lineKinds.push_back(kind);
    AddItem(text);
    Invalidate();
}

std::int32_t UIListBox_NaviSearch::GetLineKind(int line) const
{
    return line >= 0 && std::size_t(line) < m_lineKinds.size() ? m_lineKinds[std::size_t(line)] : 0;
}

void UIListBox_NaviSearch::OnLBtnDown(int x, int y)
{
    // A negative row is stored too, so a click that hits no line clears the selection without
    // telling the parent.
    m_selected = RowAt(x, y);
    if (m_selected >= 0 && m_parent) {
        m_parent->SendMsg(this, 6, m_id, m_selected, 0, 0);
    }
    Invalidate();
}

void UIListBox_NaviSearch::OnWheel(int delta)
{
    if (m_scrollable) {
        // Turning the wheel back (negative delta) moves down the list. ScrollTo does the limiting,
        // so a step near either end may be shorter than kWheelRows.
        SendMsg(this, 7, delta < 0 ? kWheelRows : -kWheelRows, 0, 0, 0);
    }
}

std::intptr_t UIListBox_NaviSearch::ScrollTo(int wanted)
{
    // A list shorter than its rows keeps its top line at 0: the draw never reads before the
    // first line.
    const int last = std::max(0, GetItemCount() + m_extraRows - VisibleRows());
    const int before = m_firstRow;
    m_firstRow = std::clamp(wanted, 0, last);
    if (m_verticalBar) {
        m_verticalBar->SetPos(m_firstRow);
        m_verticalBar->Invalidate();
    }
    Invalidate();
    // The parent shows through a transparent list, so it has to be redrawn as well.
    if (m_transparent && m_parent) {
        m_parent->Invalidate();
    }
    return m_firstRow - before;
}

std::intptr_t UIListBox_NaviSearch::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case 7: return ScrollTo(m_firstRow + int(value1));
    case 9: return ScrollTo(m_firstRow - VisibleRows() + 1);
    case 10: return ScrollTo(m_firstRow + VisibleRows() - 1);
    default: return UIListBox::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIListBox_NaviSearch::OnDraw()
{
    if (m_transparent) {
        ClearDC(kNaviListKeyColor);
        if (m_parent) {
            m_parent->Invalidate();
        }
    } else {
        // Red goes into the lowest byte and blue into the third, so pure red is 0x0000FF.
        ClearDC(std::uint32_t(m_backRed & 0xFF) | std::uint32_t(m_backGreen & 0xFF) << 8
            | std::uint32_t(m_backBlue & 0xFF) << 16);
    }
    DrawBox(m_width - 1, 0, 1, m_height, kNaviListEdgeColor);
    const int last = std::min(GetItemCount(), m_firstRow + VisibleRows() - m_extraRows);
    std::uint32_t color = 0;
    for (int line = std::max(m_firstRow, 0); line < last; ++line) {
        const int y = (line - m_firstRow) * m_rowHeight;
        if (line == m_selected) {
            DrawBox(0, y, m_width, m_rowHeight - 1, m_selectionColor);
        }
        const std::int32_t kind = GetLineKind(line);
        int x = kNaviListTextX - m_horizontalOffset;
        if (kind > 0) {
            const char* icon = IconOfKind(kind);
            if (*icon) {
                DrawBitmap(x, y, GetUIBitmap(icon), true);
            }
            // The text moves right for every positive kind, even one without an icon, so that such
            // lines align with the others.
            x += kNaviListIconGap;
        }
        TextOutColored(x, y, m_items[std::size_t(line)], 0, color, 0, 12, false);
    }
}
