#pragma once

#include "ui/lists/uidropdownlist.h"

#include <map>

// The drop-down list of the id drop-down window (id 260): each row carries an id and may carry
// an extra data value; a choice reports both (message 39, id then data, 0 without data). A
// choice outside the rows reports id -1 and data 0, which the windows ignore.
class UIComboBoxID : public UIDropDownList<UIListBoxID> {
public:
    // As message 31 with extra data.
    void AddItemWithData(std::string_view text, std::int32_t id, std::int32_t data);
    // The extra data of a row, 0 when it has none.
    std::int32_t GetItemData(int row) const;
    void ResetContent() override;

protected:
    void AddRowFromMessage(std::string_view text, std::intptr_t value2, std::intptr_t value3) override;
    void ReportChoice(UIWindow& target, int row) override;
    std::string_view RowText(int row) const override { return GetRowText(row); }
    std::uint32_t RowColour(int) const override { return 0; }

private:
    std::map<int, std::int32_t> m_data;
};
