#pragma once

#include "world/actoridindex.h"

#include <cstdint>
#include <vector>

class CGameObject;

// One of the world's look-up lists (actors, dropped items, ground-skill objects) with its index
// by server id. The list keeps the order the objects came in; a look-up answers the first
// object of the list with the id, as a search from the front would, in constant time. While an
// object is in the list its server id is listed, so a change of that id makes the index stale
// (see CServerId); an object whose id is set before it joins costs no rebuild. The list borrows
// its objects: the world's object list owns them.
class CObjectIdList {
public:
    void Add(CGameObject* object);
    // Takes the object out of the list (nothing when it is not in it).
    void Erase(CGameObject* object);
    // The first object of the list with the id, or null.
    CGameObject* Find(std::uint32_t id) const;
    // Empties the list and unlists every id.
    void Clear();

    const std::vector<CGameObject*>& Objects() const { return m_objects; }

private:
    std::vector<CGameObject*> m_objects;
    mutable CActorIdIndex m_index;
    mutable std::uint32_t m_indexGeneration = 0;
    mutable bool m_indexStale = true;
};
