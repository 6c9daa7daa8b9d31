#pragma once

#include <cstdint>
#include <string>

class CNavi_Link;
class CNavi_Object;
class NaviMapEntry;

// A destination of the route guide or one search result. Kind -1 none, 0 a cell on a map,
// 1 a map, 2 an NPC, 3 a monster (its map), 6 a route link to use next. The entry is the map
// for kinds 0 and 1, else the object (not owned).
struct NaviDestination {
    static constexpr std::int32_t kNone = -1;
    static constexpr std::int32_t kCell = 0;
    static constexpr std::int32_t kMap = 1;
    static constexpr std::int32_t kNpc = 2;
    static constexpr std::int32_t kMonster = 3;
    static constexpr std::int32_t kLink = 6;

    std::int32_t kind = kNone;
    NaviMapEntry* map = nullptr; // the entry of kinds 0 and 1
    CNavi_Object* object = nullptr; // the entry of kinds 2, 3 and 6
    std::int32_t x = -1;
    std::int32_t y = -1;
    std::string text;

    bool HasEntry() const { return map || object; }
    // The map of the destination: its own for kinds 0 and 1, the entry's GetMap otherwise.
    NaviMapEntry* EntryMap() const;
    // The greater text first: bytes compared unsigned.
    bool operator>(const NaviDestination& other) const { return text > other.text; }
};
