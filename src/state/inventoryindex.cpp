/*
 * Builds a hash map from inventory index to item once, so each later look-up avoids walking the
 * list.
 */
#include "state/inventoryindex.h"

CInventoryIndex::CInventoryIndex(const std::list<SItemInfo>& items)
{
    m_byIndex.reserve(items.size());
    for (const SItemInfo& item : items) {
        m_byIndex.emplace(item.m_index, &item); // keeps the first of a repeated index
    }
}

const SItemInfo* CInventoryIndex::Find(int index) const
{
    const auto it = m_byIndex.find(index);
    return it == m_byIndex.end() ? nullptr : it->second;
}
