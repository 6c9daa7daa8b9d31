#pragma once

#include "gamedata/iteminfo.h"
#include "ui/text/itemlink.h"

#include <cstdint>
#include <string>

// The chat link of an identified item named by its crafter, whose character id the item keeps
// in its last two cards (low half first).
inline std::string CraftedItemLink(int itemId, std::uint32_t crafter)
{
    SItemInfo item;
    item.SetItemId(itemId);
    item.m_isIdentified = 1;
    item.m_cards = { 254, 0, int(crafter & 0xFFFF), int(crafter >> 16) };
    return "<ITEML>" + *WriteItemLinkBody(ItemLinkFieldsFromItem(item)) + "</ITEML>";
}
