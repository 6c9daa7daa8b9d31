#pragma once

#include "gamedata/iteminfo.h"
#include "ui/controls/uitextbutton.h"

// A caption of the tag list box laid over a tag's display text: its id is the tag's kind, its
// parameters the navigation data and its item record the item of an item tag or item link. A
// click tells the list box (message 98 with the kind and the row); Shift with a click hands an
// identified item to the window that holds the keyboard focus (message 148 with the record).
// Owned by the list box as a child. Main thread only.
class UITagButton : public UITextButton {
public:
    static constexpr int kHandItemMsg = 148;

    void OnLBtnUp(int x, int y) override;

    SItemInfo& GetItem() { return m_item; }
    const SItemInfo& GetItem() const { return m_item; }

private:
    SItemInfo m_item;
};
