#pragma once

#include "ui/lists/uilistboxbase.h"

#include <cstdint>
#include <vector>

// The link buttons of the text list boxes lie over their display texts in the rows. After the
// box scrolled, each button whose row is in view is shown, enabled and put on its row (moved
// sideways by the change of the horizontal offset from `oldOffset`, 3 pixels below the row's
// top); a button of a row out of view is hidden and disabled.
template <class Button>
void PlaceRowButtons(const std::vector<Button*>& buttons, const UIListBoxBase& box, int oldOffset)
{
    constexpr int kButtonY = 3;
    const std::int64_t first = box.GetFirstRow();
    const std::int64_t end = first + box.VisibleRows() - box.GetExtraRows();
    for (Button* button : buttons) {
        const std::int64_t row = button->GetRowValue();
        if (row >= first && row < end) {
            button->SetEnable(true);
            button->Move(button->GetX() + oldOffset - box.GetHorizontalOffset(),
                int((row - first) * box.GetRowHeight() + kButtonY));
        } else {
            button->SetEnable(false);
        }
    }
}
