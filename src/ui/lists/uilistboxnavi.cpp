/*
 * Keeps one state beside each row of the base list and dims the rows whose state is 1. Adding and
 * resetting change both lists together so that their indices stay matched. Owners set a state by
 * their own index, which the offset turns into a row, while drawing looks states up by row.
 */
#include "ui/lists/uilistboxnavi.h"

#include "ui/controls/uicontrolhooks.h"

#include <algorithm>

UIListBoxNavi::UIListBoxNavi() = default;

UIListBoxNavi::~UIListBoxNavi() = default;

void UIListBoxNavi::AddItem(std::string_view text)
{
    UIListBox::AddItem(text);
    m_states.push_back(0);
}

void UIListBoxNavi::ResetContent()
{
    UIListBox::ResetContent();
    m_states.clear();
    m_indexOffset = -1;
}

void UIListBoxNavi::SetItemState(int index, int state)
{
    // With the offset at -1, index 1 reaches row 0 and index 0 gives -1, which is dropped.
    const std::int64_t row = std::int64_t(index) + m_indexOffset;
    if (row >= 0 && row < std::int64_t(m_states.size())) {
        m_states[std::size_t(row)] = state;
        Invalidate();
    }
}

void UIListBoxNavi::ClearItemStates()
{
    std::fill(m_states.begin(), m_states.end(), 0);
    Invalidate();
}

int UIListBoxNavi::GetItemState(int row) const
{
    return row >= 0 && std::size_t(row) < m_states.size() ? m_states[std::size_t(row)] : 0;
}

void UIListBoxNavi::SetDimColour(std::uint32_t colour)
{
    m_dimColour = colour;
    Invalidate();
}

void UIListBoxNavi::OnLBtnDown(int x, int y)
{
    if (IsReplayPlaying()) {
        return;
    }
    m_selected = ItemFromPoint(x, y);
    if (m_selected != -1) {
        ReportSelection();
    }
    Invalidate();
}

void UIListBoxNavi::DrawRow(int row, int y, std::uint32_t& color)
{
    const bool dimmed = GetItemState(row) == 1;
    if (dimmed) {
        color = m_dimColour;
    }
    UIListBox::DrawRow(row, y, color);
    if (dimmed) {
        // The colour belongs to the caller, so the dim colour must not stay in it.
        color = 0;
    }
}
