#pragma once

#include "state/iteminfo.h"

#include <string>
#include <utility>

// An item record of the given list index and count; the id is the text the server sends, so
// leading zeros stay.
inline SItemInfo MakeItem(int index, int count, std::string id = "501")
{
    SItemInfo item;
    item.m_index = index;
    item.m_count = count;
    item.m_itemId = std::move(id);
    return item;
}
