/*
 * Keeps an optional extra number beside each id row, in a map keyed by row index, and hands id and
 * number together to the target when a row is chosen.
 */
#include "ui/lists/uicomboboxid.h"

void UIComboBoxID::AddItemWithData(std::string_view text, std::int32_t id, std::int32_t data)
{
    // The count before the insertion is the index the new row will get, so this line must stay
    // ahead of AddItem.
    m_data[GetItemCount()] = data;
    AddItem(text, id);
}

std::int32_t UIComboBoxID::GetItemData(int row) const
{
    const auto found = m_data.find(row);
    return found != m_data.end() ? found->second : 0;
}

void UIComboBoxID::ResetContent()
{
    UIDropDownList<UIListBoxID>::ResetContent();
    m_data.clear();
}

void UIComboBoxID::AddRowFromMessage(std::string_view text, std::intptr_t value2, std::intptr_t value3)
{
    if (value3 != 0) {
        AddItemWithData(text, std::int32_t(value2), std::int32_t(value3));
    } else {
        AddItem(text, std::int32_t(value2));
    }
}

void UIComboBoxID::ReportChoice(UIWindow& target, int row)
{
    target.SendMsg(nullptr, kChoiceMsg, GetItemId(row), GetItemData(row), 0, 0);
}
