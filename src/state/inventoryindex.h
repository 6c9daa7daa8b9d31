#pragma once

#include "gamedata/iteminfo.h"

#include <list>
#include <unordered_map>

// The items of a list by inventory index, made in one pass: a handler that looks up every
// index of a list the server sent pays for the list's length, not for its length times the
// inventory's. Borrows the items; valid while the list is not changed. Main thread only.
class CInventoryIndex {
public:
    explicit CInventoryIndex(const std::list<SItemInfo>& items);

    // The first item of the list with that index (the one a search from the front finds);
    // null when there is none.
    const SItemInfo* Find(int index) const;

private:
    std::unordered_map<int, const SItemInfo*> m_byIndex;
};
