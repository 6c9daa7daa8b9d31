/*
 * Draws a mark box under the text of unselected rows whose id the client state reports as new.
 */
#include "ui/lists/uilistboxtitle.h"

#include "state/clientstate.h"

namespace {
constexpr int kTitleRowHeight = 15;
} // namespace

UIListBoxTitle::UIListBoxTitle()
{
    m_rowHeight = kTitleRowHeight;
}

void UIListBoxTitle::DrawRow(int row, int y, std::uint32_t& color)
{
    if (row != m_selected && g_clientState.IsNewTitleId(GetItemId(row))) {
        // One pixel shorter than the row.
        DrawBox(0, y, m_width, m_rowHeight - 1, m_markColour);
    }
    UIListBoxID::DrawRow(row, y, color);
}
