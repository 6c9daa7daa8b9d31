#pragma once

#include "gamedata/bartermarketitemmgr.h"
#include "gamedata/iteminfo.h"
#include "support/quietgamemodeview.h"
#include "ui/controls/itemdragrecord.h"

#include <string>

// The game mode as the item windows' drag steps see it: a real drag record that a started
// drag fills, the item-move-ready flag the quick moves take, and a switch that refuses the
// drag of the worn ammunition. Registered while it lives.
class DragView final : public QuietGameModeView {
public:
    SItemDragRecord* DragRecord() override { return &drag; }
    std::string GetDraggedName() const override { return drag.m_itemName; }
    // As the game mode: the previous drag is dropped first, and an empty slot starts none.
    void BeginItemDrag(int kind, const SItemInfo& item, int count, int slot) override
    {
        drag = SItemDragRecord {};
        if (item.m_index == 0) {
            return;
        }
        drag.m_kind = kind;
        drag.m_index = item.m_index;
        drag.m_count = count;
        drag.m_slot = slot;
        drag.m_itemName = item.m_itemId;
    }
    bool TakeItemMoveReady() override
    {
        const bool ready = moveReady;
        moveReady = false;
        return ready;
    }
    bool RefuseEquippedAmmoDrag() override { return refuseAmmo; }
    void BeginBarterGoodDrag(int kind, const SBarterItem& good, int count) override
    {
        BeginItemDrag(kind, good.item, count, 0);
        barterGood = good;
        barterGood.item.m_count = count;
    }
    bool GetDraggedBarterGood(SBarterItem& good) override
    {
        good = barterGood;
        return drag.m_kind != 0;
    }

    SItemDragRecord drag;
    SBarterItem barterGood;
    bool moveReady = false;
    bool refuseAmmo = false;
};
