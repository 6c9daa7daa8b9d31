#pragma once

#include "ui/lists/uilistboxbase.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The list boxes whose rows carry a second value beside the text (a colour, an item id). Row
// n is the n-th one added; rows are only appended and removed all at once. Reading a row that
// does not exist gives the empty row and never adds one. Scrolling also redraws the topmost
// window. Owned by its parent; main thread only.
class UIListBoxKeyed : public UIListBoxBase {
public:
    struct SRow {
        std::string text;
        std::int32_t value = 0;
    };

    // Empties the rows and resets the scroll state; the bar and the picture stay until the
    // next update.
    virtual void ResetContent();
    int GetItemCount() const override { return int(m_rows.size()); }
    // The row, or null when there is none.
    const SRow* FindRow(int row) const;
    // The text of a row; empty for a row that does not exist.
    std::string_view GetRowText(int row) const;

protected:
    void AddRow(std::string_view text, std::int32_t value);
    void OnRowsScrolled() override;
    void DrawRowText(int row, int y, std::uint32_t& color);

    std::vector<SRow> m_rows;
};
