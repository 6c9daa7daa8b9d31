/*
 * Finds a destination's map, preferring its own over its object's.
 */
#include "world/navidestination.h"

#include "world/naviobject.h"

NaviMapEntry* NaviDestination::EntryMap() const
{
    if (map) {
        return map;
    }
    return object ? object->GetMap() : nullptr;
}
