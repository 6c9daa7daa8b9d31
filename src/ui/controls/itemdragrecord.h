#pragma once

#include "gamedata/iteminfo.h"

#include <array>
#include <cstdint>
#include <string>

// Where a dragged icon was picked up: the first value of a drag start. Stored in the replay's
// item-move records, so every number is written out.
enum EItemDragSource : int {
    kDragFromNothing = 0,
    kDragFromInventory = 1,
    kDragFromEquipment = 2,
    kDragFromShopList = 3,
    kDragFromPurchaseCart = 4,
    kDragFromSaleCart = 5,
    kDragFromStorage = 6,
    kDragFromShortcutBar = 7,
    kDragFromSkill = 8,
    kDragFromCart = 9,
    kDragFromVendingSetup = 10,
    kDragFromVendingSource = 11,
    kDragFromVendingShop = 12,
    kDragFromVendingPurchase = 13,
    kDragFromNamed = 14,
    kDragFromMailCompose = 15,
    kDragFromQuickSlots = 16,
    kDragFromSwapEquipment = 17,
    kDragFromSource18 = 18,
    kDragFromVendingSetup2 = 19,
    kDragFromVendingSource2 = 20,
    kDragFromVendingPurchase2 = 21,
    kDragFromVendingSource3 = 22,
    kDragFromEquipment2 = 24,
    kDragFromUpgradeBox = 26,
    kDragFromIngredientInfo = 27,
    kDragFromRefining = 28,
};

// What the mouse carries between windows: an item or a skill icon. The game mode owns the
// record and fills it when a drag starts; the window under the pointer at the release reads
// it in its OnDropItem. Declared here because the windows below the game mode read it.
struct SItemDragRecord {
    int m_kind = 0; // where the icon was picked up; 0 = nothing is dragged
    int m_index = 0; // the item's inventory index, or the skill id
    int m_location = 0;
    int m_wearState = 0;
    int m_count = 0;
    int m_slot = -1; // the source window's slot; -1 = none
    int m_itemType = 0;
    int m_refine = 0;
    std::uint8_t m_identified = 0;
    std::string m_resName;
    std::string m_itemName;
    std::string m_skillName;
    int m_skillLevel = 0;
    std::array<std::uint32_t, 4> m_cards {};
    std::uint8_t m_isSkill = 0; // 1 for a skill icon
    int m_dropTarget = 0; // the serial of the innermost window under the drop, set by the window manager
    int m_optionCount = 0; // 0..5
    std::array<SItemOption, 5> m_options {};
};
