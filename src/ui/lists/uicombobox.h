#pragma once

#include "ui/lists/uidropdownlist.h"

// The drop-down list of the drop-down window (id 26): plain texts in black.
class UIComboBox : public UIDropDownList<UIListBox> {
protected:
    void AddRowFromMessage(std::string_view text, std::intptr_t value2, std::intptr_t value3) override;
    std::string_view RowText(int row) const override;
    std::uint32_t RowColour(int) const override { return 0; }
    bool RedrawsTopWindow() const override { return false; }
};
