/*
 * Draws one bitmap and then a list of texts, in list order, so later ones lie on top. An item is
 * reached by its place in the list; the index inside a record only tells the setters where to
 * write. The shadow and the shift of a pressed text apply only to items whose shadow is 1.
 */
#include "ui/controls/uibmptextbutton2.h"

#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"

namespace {
constexpr std::uint32_t kDisabledTextColor = 0xADADAD;
constexpr std::uint32_t kOtherStateShadow = 0xE6E6E6;
} // namespace

void UIBmpTextButton2::SetTextItem(STextItem item)
{
    if (HasItem(item.index)) {
        m_items[std::size_t(item.index)] = std::move(item);
    } else {
        // The new place is the end of the list, whatever the index says: with two items, a record
        // with index 7 lands at place 2 and is reached by 2 afterwards. No redraw is asked for
        // here, unlike in SetItemText.
        m_items.push_back(std::move(item));
    }
}

void UIBmpTextButton2::SetItemText(STextItem item)
{
    if (HasItem(item.index)) {
        m_items[std::size_t(item.index)].text = std::move(item.text);
    }
    Invalidate();
}

std::string UIBmpTextButton2::GetTextItem(
    int index, int& fontSize, std::uint32_t& color, std::uint8_t& bold, std::uint8_t& shadow, int& x, int& y) const
{
    if (!HasItem(index)) {
        return {};
    }
    const STextItem& item = m_items[std::size_t(index)];
    fontSize = item.fontSize;
    color = item.color;
    bold = item.bold;
    shadow = item.shadow;
    x = item.x;
    y = item.y;
    return item.text;
}

void UIBmpTextButton2::OnDraw()
{
    if (m_disabled) {
        // Written to the member because the switch below picks the shadow by m_state.
        m_state = kLookDisable;
        DrawBitmap(0, 0, GetUIBitmap(m_names[kDisabled]), true);
    } else {
        DrawBitmap(0, 0, GetUIBitmap(CurrentBitmapName()), true);
    }
    for (const STextItem& item : m_items) {
        if (item.text.empty()) {
            continue;
        }
        const bool bold = item.bold != 0;
        int x = item.x;
        int y = item.y;
        PlaceCentred(*this, item.text, item.fontSize, bold, x, y);
        std::uint32_t color = item.color;
        // For a text at (10, 5), the normal look draws the shadow at (11, 6) and the text in
        // place; the pressed look draws white in place and moves the text to (11, 6). An item
        // without a shadow skips all this, so it keeps its position and its own colour even when
        // disabled.
        if (item.shadow == 1) {
            switch (m_state) {
            case kLookOut:
                TextOut(x + 1, y + 1, item.text, 0, 0, item.fontSize, 0xD7D7D7, bold);
                break;
            case kLookOver:
                TextOut(x + 1, y + 1, item.text, 0, 0, item.fontSize, 0xC7A796, bold);
                break;
            case kLookPress:
                TextOut(x, y, item.text, 0, 0, item.fontSize, 0xFFFFFF, bold);
                ++x;
                ++y;
                break;
            case kLookDisable:
                TextOut(x + 1, y + 1, item.text, 0, 0, item.fontSize, 0xD7D7D7, bold);
                color = kDisabledTextColor;
                break;
            default:
                TextOut(0, 0, item.text, 0, 0, item.fontSize, kOtherStateShadow, bold);
                break;
            }
        }
        TextOut(x, y, item.text, 0, 0, item.fontSize, color, bold);
    }
}
