#pragma once

#include "gamedata/iteminfo.h"
#include "ui/controls/uitextbutton.h"

#include <cstdint>

// An underlined text button that shows the tooltip box (window 276, message 147 with the
// tooltip value) while the pointer rests on it and hides it when the pointer leaves. Owned
// by its window (the item collection window); main thread only.
class UIItemMoveInfo : public UITextButton {
public:
    static constexpr int kTooltipWindow = 276;

    void OnMouseHover(int x, int y) override;
    void OnMouseExit() override;

    void SetTooltipValue(std::intptr_t value) { m_tooltipValue = value; }
    void SetItem(const SItemInfo& item) { m_item = item; }
    const SItemInfo& GetItem() const { return m_item; }

private:
    std::intptr_t m_tooltipValue = 0;
    SItemInfo m_item;
};
