#pragma once

#include "ui/controls/uibitmapbutton.h"

#include <cstdint>
#include <string>
#include <vector>

// A bitmap button with several positioned texts. A text at x or y kCentred is centred on that
// axis in its own size and weight. While disabled the state is 3.
class UIBmpTextButton2 : public UIBitmapButton {
public:
    struct STextItem {
        std::string text;
        int index = -1;
        int x = 0;
        int y = 0;
        int fontSize = 12;
        std::uint8_t bold = 0;
        std::uint32_t color = 0;
        std::uint8_t shadow = 0;
    };

    void OnDraw() override;

    // Replaces the item at the record's index (text and settings), or appends the record when
    // the index names no item.
    void SetTextItem(STextItem item);
    // Replaces only the text of the item at the record's index; invalidates in any case.
    void SetItemText(STextItem item);
    // The item's text; empty, and the out values untouched, for an index out of range.
    std::string GetTextItem(
        int index, int& fontSize, std::uint32_t& color, std::uint8_t& bold, std::uint8_t& shadow, int& x, int& y) const;
    std::size_t ItemCount() const { return m_items.size(); }

private:
    bool HasItem(int index) const { return index >= 0 && std::size_t(index) < m_items.size(); }

    std::vector<STextItem> m_items;
};
