/*
 * Stores and returns plain text rows, ignoring the two extra message values.
 */
#include "ui/lists/uicombobox.h"

void UIComboBox::AddRowFromMessage(std::string_view text, std::intptr_t, std::intptr_t)
{
    AddItem(text);
}

// A row outside the list reads as empty text.
std::string_view UIComboBox::RowText(int row) const
{
    return row >= 0 && std::size_t(row) < m_items.size() ? std::string_view(m_items[std::size_t(row)])
                                                         : std::string_view();
}
