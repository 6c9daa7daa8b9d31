/*
 * Keeps a row's colour in the keyed value and reloads it before drawing that row's text.
 */
#include "ui/lists/uilistboxex.h"

void UIListBoxEx::AddItem(std::string_view text, std::uint32_t colour)
{
    AddRow(text, std::int32_t(colour));
}

void UIListBoxEx::DrawRow(int row, int y, std::uint32_t& color)
{
    const SRow* found = FindRow(row);
    color = found ? std::uint32_t(found->value) : 0;
    DrawRowText(row, y, color);
}
