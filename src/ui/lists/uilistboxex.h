#pragma once

#include "ui/lists/uilistboxkeyed.h"

// A list box whose rows each have their own text colour; a colour code inside a row colours
// only the rest of that row. Owned by its parent; main thread only.
class UIListBoxEx : public UIListBoxKeyed {
public:
    void AddItem(std::string_view text, std::uint32_t colour);

protected:
    void DrawRow(int row, int y, std::uint32_t& color) override;
};
