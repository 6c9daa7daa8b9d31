/*
 * Wraps incoming text into list items and draws them as rows from the first visible one. New text
 * goes in beside the items already there, and an add-text message asks for a redraw even when its
 * text pointer is null.
 */
#include "ui/window/uicoloringtextviewer.h"

#include "ui/lists/uilistaliases.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"

#include <algorithm>
#include <string>
#include <vector>

std::intptr_t UIColoringTextViewer::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kAddTextMsg) {
        return UIListBox::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (const auto* text = reinterpret_cast<const char*>(value1)) {
        std::vector<std::string> lines;
        WrapTextKeepingLinks(text, lines, kWrapBytes, value3 != 0);
        for (const std::string& line : lines) {
            AddItem(line);
        }
    }
    Invalidate();
    return 0;
}

void UIColoringTextViewer::OnDraw()
{
    if (IsTransparent()) {
        ClearDC(kColorKey);
        if (m_parent) {
            m_parent->Invalidate();
        }
    } else {
        ClearDC(m_background);
    }
    const int count = GetItemCount();
    const int first = std::max(GetFirstRow(), 0);
    const int rowHeight = GetRowHeight();
    // Whole rows only: height 100 and row height 16 give 6, so from row 2 the end is 8. Without a
    // row height the height itself serves as the row count.
    const std::int64_t visibleEnd = std::int64_t(first) + (rowHeight > 0 ? m_height / rowHeight : m_height);
    // A line limit replaces the height bound and counts from row 0: limit 5 with first row 2 draws
    // rows 2 to 4 at most.
    std::int64_t end = m_lineLimit != 0 ? m_lineLimit : std::min<std::int64_t>(visibleEnd, count);
    end = std::min<std::int64_t>(end, count);
    for (std::int64_t row = first; row < end; ++row) {
        const std::string& line = m_items[std::size_t(row)];
        TextOutColored(3, int(4 + (row - first) * rowHeight), line, int(line.size()), m_textColor, 0, 12, false);
    }
}
