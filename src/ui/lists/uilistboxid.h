#pragma once

#include "ui/lists/uilistboxkeyed.h"

// A list box whose rows each carry an id; a double click reports the selected row's id
// instead of its index. Texts start black, and a colour code colours the later rows too.
// Owned by its parent; main thread only.
class UIListBoxID : public UIListBoxKeyed {
public:
    void AddItem(std::string_view text, std::int32_t id);
    // The id of a row, -1 for a row that does not exist.
    std::int32_t GetItemId(int row) const;

protected:
    std::intptr_t ReportedValue(int row) const override { return GetItemId(row); }
    void DrawRow(int row, int y, std::uint32_t& color) override;
};
