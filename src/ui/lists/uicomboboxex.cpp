/*
 * Keeps each row's text colour as the row's value; a missing row gets colour 0.
 */
#include "ui/lists/uicomboboxex.h"

void UIComboBoxEx::AddRowFromMessage(std::string_view text, std::intptr_t value2, std::intptr_t)
{
    AddItem(text, std::uint32_t(value2));
}

std::uint32_t UIComboBoxEx::RowColour(int row) const
{
    const SRow* found = FindRow(row);
    return found ? std::uint32_t(found->value) : 0;
}
