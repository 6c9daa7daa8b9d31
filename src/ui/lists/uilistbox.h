#pragma once

#include "ui/lists/uilistaliases.h"
#include "ui/lists/uilistboxbase.h"

#include <string>
#include <string_view>
#include <vector>

// A list box: one-line texts in insertion order, picked with the mouse (a double click tells
// the parent, message 6 with the row) and scrolled with its vertical bar. A colour code in a
// row colours the following rows of the same drawing too. The base of the combo lists, chat
// history boxes and text viewers. Owned by its parent; main thread only.
class UIListBox : public UIListBoxBase, public UIListBoxAliases<UIListBox> {
public:
    UIListBox();
    ~UIListBox() override;

    virtual void AddItem(std::string_view text);
    // Empties the box; the selection becomes -1.
    virtual void ResetContent();
    int GetItemCount() const override { return int(m_items.size()); }
    const std::vector<std::string>& GetItems() const { return m_items; }
    // -1 as well while the box is not selectable.
    int ItemFromPoint(int x, int y) override;
    // The row under the point whether or not the box is selectable.
    int RowFromPoint(int x, int y) const { return RowAt(x, y); }
    // Puts the vertical bar at `position`, then updates its range.
    void SetScrollPos(int position);
    // The texts one after the other, each followed by a zero byte; the first `length` bytes of
    // that, where 0 stands for GetItemTextsLength (a single text comes without its zero; of
    // several, the last bytes are left out, as many as there are texts).
    std::string CopyItemTexts(std::size_t length = 0) const;
    // The texts' lengths added up, zero bytes not counted.
    std::size_t GetItemTextsLength() const;

    void SetSelectable(bool selectable) { m_selectable = selectable; }
    void SetTextColor(std::uint32_t color) { m_textColor = color; }
    void SetCentredText(bool centred) { m_centredText = centred; }

    void Resize(int width, int height) override;
    // Besides the scrolling messages: 98 (an item link was clicked; third value the item,
    // fourth value 1 to leave out the comparison) shows the item's description.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

protected:
    void DrawRow(int row, int y, std::uint32_t& color) override;
    std::uint32_t FirstRowColor() const override { return m_textColor; }

    std::vector<std::string> m_items;
    bool m_selectable = true;
    std::uint32_t m_textColor = 0;
    bool m_centredText = false;

};
