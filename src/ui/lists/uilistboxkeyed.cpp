/*
 * Stores the rows and gives derived lists bounds-checked access to them, so a bad index reads as
 * an empty row.
 */
#include "ui/lists/uilistboxkeyed.h"

void UIListBoxKeyed::ResetContent()
{
    ResetScrollState();
    m_rows.clear();
}

// The pointer leads into the vector, so adding a row or resetting the list can leave it dangling.
const UIListBoxKeyed::SRow* UIListBoxKeyed::FindRow(int row) const
{
    return row >= 0 && std::size_t(row) < m_rows.size() ? &m_rows[std::size_t(row)] : nullptr;
}

std::string_view UIListBoxKeyed::GetRowText(int row) const
{
    const SRow* found = FindRow(row);
    return found ? std::string_view(found->text) : std::string_view();
}

void UIListBoxKeyed::AddRow(std::string_view text, std::int32_t value)
{
    // GetItemCount reads m_rows, so the row goes in before the scroll bar is updated.
    m_rows.push_back({ std::string(text), value });
    MeasureText(text);
    UpdateScrollBar();
}

void UIListBoxKeyed::OnRowsScrolled()
{
    GetRootWindow()->Invalidate();
}

void UIListBoxKeyed::DrawRowText(int row, int y, std::uint32_t& color)
{
    const SRow* found = FindRow(row);
    TextOutColored(kTextX - m_horizontalOffset, y, found ? std::string_view(found->text) : std::string_view(), 0,
        color, kTextFontIndex, kTextFontSize, false);
}
