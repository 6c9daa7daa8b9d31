#pragma once

#include "ui/lists/uidropdownlist.h"

// A drop-down list whose rows each have their own text colour (message 31's second value).
class UIComboBoxEx : public UIDropDownList<UIListBoxEx> {
protected:
    void AddRowFromMessage(std::string_view text, std::intptr_t value2, std::intptr_t value3) override;
    std::string_view RowText(int row) const override { return GetRowText(row); }
    std::uint32_t RowColour(int row) const override;
};
