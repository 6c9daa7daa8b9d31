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
        drag.m_itemType = item.m_itemType;
        drag.m_identified = item.m_isIdentified;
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
    // As the game mode, the good is read back from what a drag record carries: the item's id,
    // type and count (identified, index 1) and the barter values, nothing else of the item.
    bool GetDraggedBarterGood(SBarterItem& good) override
    {
        if (drag.m_kind == 0) {
            return false;
        }
        good = barterGood;
        good.item = SItemInfo {};
        good.item.m_index = 1;
        good.item.m_itemId = drag.m_itemName;
        good.item.m_itemType = drag.m_itemType;
        good.item.m_count = drag.m_count;
        good.item.m_isIdentified = 1;
        return true;
    }

    SItemDragRecord drag;
    SBarterItem barterGood;
    bool moveReady = false;
    bool refuseAmmo = false;
};
