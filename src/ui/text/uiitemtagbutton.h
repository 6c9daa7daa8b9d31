#pragma once

#include "gamedata/iteminfo.h"
#include "ui/controls/uitextbutton.h"

#include <cstdint>

// The clickable name of an item link: over a bracketed name in an edit control, or over a
// link in a chat history row. A press sends message 98 (window id, value, the item) to the
// parent, which shows the item's description; with Shift held the item is entered as a link
// into the focused input instead. Owned by its parent; main thread only.
class UIItemTagButton : public UITextButton {
public:
    static constexpr int kWindowId = 447;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    // Shows the tooltip unless it is the caption without its brackets (a name that was not
    // cut).
    void OnMouseHover(int x, int y) override;

    void SetItem(const SItemInfo& item) { m_item = item; }
    const SItemInfo& GetItem() const { return m_item; }
    // Pixels from the start of the button's row, and the row, in a chat history box.
    void SetRowPlace(int xOffset, int row)
    {
        m_xOffset = xOffset;
        m_rowIndex = row;
    }
    int GetXOffset() const { return m_xOffset; }
    int GetRowIndex() const { return m_rowIndex; }
    void SetRowIndex(int row) { m_rowIndex = row; }
    void SetTextRow(int y) { m_textRow = y; }
    // The crafter whose name the chat history boxes wait for (0: none).
    void SetCrafterId(std::uint32_t id) { m_crafterId = id; }
    std::uint32_t GetCrafterId() const { return m_crafterId; }

private:
    SItemInfo m_item;
    int m_xOffset = 0;
    int m_rowIndex = 0;
    int m_textRow = 1;
    std::uint32_t m_crafterId = 0;
};
