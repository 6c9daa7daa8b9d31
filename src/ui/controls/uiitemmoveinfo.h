#pragma once

#include "gamedata/iteminfo.h"
#include "ui/controls/uitextbutton.h"

// An underlined text button that shows the tooltip box (window 276, message 147 with the id
// of the item it was given, whose move restrictions the box lists) while the pointer rests on
// it and hides it when the pointer leaves. Owned by its window (the item collection window);
// main thread only.
class UIItemMoveInfo : public UITextButton {
public:
    static constexpr int kTooltipWindow = 276;

    void OnMouseHover(int x, int y) override;
    void OnMouseExit() override;

    void SetItem(const SItemInfo& item) { m_item = item; }
    const SItemInfo& GetItem() const { return m_item; }

private:
    SItemInfo m_item;
};
