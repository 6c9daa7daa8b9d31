#pragma once

#include "gamedata/iteminfo.h"
#include "ui/window/uiwindow.h"

#include <string>

// A 36 x 32 slot into which the player drops an inventory item: it shows the item with its
// number, clears on a double click and opens the item information window (12) on a right
// press. A type filter and a location mask choose which items redraw the slot; a refused
// item is still copied in. Owned by its parent; main thread only.
class UIBasicItemCtrl : public UIWindow {
public:
    // Type filter values beside a single item type.
    static constexpr int kAnyType = -1;
    static constexpr int kWeaponTypes = 20; // types 0, 1, 2, 18
    static constexpr int kArmourTypes = 21; // types 4, 5, 8, 9, 11..15
    static constexpr int kOtherTypes = 22; // types 3, 6, 7, 10, 16, 17, 19

    // Stores the drag source kind the slot accepts and creates it at 36 x 32.
    void Create(int acceptedDragSource);
    // The first inventory item with that id (an empty record when there is none) with the
    // given identified flag; an item not in the inventory keeps the id so its icon shows.
    void SetItemById(int itemId, bool identified);
    void SetItemByIndex(int itemIndex, bool identified);
    // The icon at (x, y) and, for an item from the inventory, its number: small in black at
    // (x + 16, y + 20), else black outlined in white, four pixels further left from 1000 on.
    void DrawItem(int x, int y, bool small);
    static bool PassesTypeFilter(int filter, int itemType);

    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    void OnDraw() override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnDown(int x, int y) override;

    void SetTypeFilter(int filter) { m_typeFilter = filter; }
    void SetLocationMask(int mask) { m_locationMask = mask; }
    const SItemInfo& GetItem() const { return m_item; }

private:
    int m_typeFilter = kAnyType;
    int m_locationMask = -1;
    int m_acceptedDragSource = 0;
    std::string m_text;
    SItemInfo m_item;
};
