#pragma once

#include "ui/controls/uibitmapbutton.h"

// One accessory icon of the styling shop's show case: the accessory's item id and position
// (0 top, 1 middle, 2 bottom); its button value is its number in the grid, from 1. A right
// release asks the show case to show the item (message 101). Owned by the show case; main
// thread only.
class UIAccBitmapButton : public UIBitmapButton {
public:
    static constexpr int kShowItemMsg = 101;

    void OnRBtnUp(int x, int y) override;

    void SetItem(int itemId, int position)
    {
        m_itemId = itemId;
        m_position = position;
    }
    int GetItemId() const { return m_itemId; }
    int GetPosition() const { return m_position; }

private:
    int m_itemId = 0;
    int m_position = 0;
};
