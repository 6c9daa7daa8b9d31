#pragma once

#include "ui/lists/uilistbox.h"

#include <vector>

// The navigation window's list: a single click picks a row and tells the parent at once,
// rows can be dimmed one by one, and the owner numbers its rows from an index offset. A click
// while a replay is played back changes nothing. Owned by its parent; main thread only.
class UIListBoxNavi : public UIListBox {
public:
    UIListBoxNavi();
    ~UIListBoxNavi() override;

    void AddItem(std::string_view text) override;
    // Also forgets the states; the index offset goes back to -1.
    void ResetContent() override;

    // State of row index + offset (1 dims it); other rows change nothing.
    void SetItemState(int index, int state);
    void ClearItemStates();
    int GetItemState(int row) const;
    int GetIndexOffset() const { return m_indexOffset; }
    void SetIndexOffset(int offset) { m_indexOffset = offset; }
    void SetDimColour(std::uint32_t colour);

    void OnLBtnDown(int x, int y) override;

protected:
    void DrawRow(int row, int y, std::uint32_t& color) override;

private:
    std::uint32_t m_dimColour = 0xD2D2D2;
    std::vector<int> m_states; // one per row
    int m_indexOffset = -1;
};
