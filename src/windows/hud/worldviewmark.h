#pragma once

#include "windows/hud/worldviewbox.h"

#include <string>
#include <vector>

// A map marked on the world map: a navigation path or step mark, the selected map, the
// hovered map or a party mark. Both boxes and extras start at zero; whoever makes a mark sets
// the fields its kind uses.
struct SWorldViewMark {
    int world = 0;
    // The group's index in its world; for the hovered map, the group's key.
    int group = 0;
    // A step mark's value (0 for path marks): 10000 and up for a route step to a non-player
    // character, the monster step's number for a step to a monster.
    int value = 0;
    SWorldViewBox groupBox;
    int groupExtra = 0;
    std::string mapName;
    SWorldViewBox mapBox;
    int mapExtra = 0;
    // The party members on the map (party marks only).
    std::vector<std::string> names;
};
