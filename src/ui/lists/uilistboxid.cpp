/*
 * Stores ids as keyed values; drawing leaves the passed colour alone, so it can carry over between
 * rows.
 */
#include "ui/lists/uilistboxid.h"

void UIListBoxID::AddItem(std::string_view text, std::int32_t id)
{
    AddRow(text, id);
}

std::int32_t UIListBoxID::GetItemId(int row) const
{
    const SRow* found = FindRow(row);
    return found ? found->value : -1;
}

void UIListBoxID::DrawRow(int row, int y, std::uint32_t& color)
{
    DrawRowText(row, y, color);
}
