#pragma once

#include "windows/hud/worldmappoint.h"

#include <string>
#include <string_view>
#include <vector>

struct SWorldViewMark;
class UIVqMapWnd;

// The warp-service destinations of the map under the mouse, whose arrows the world map grows
// over one second. Owned by the world map window; main thread only.
class CPorterMoveMapServiceInfo {
public:
    // Empties the warp-service tables and runs the two scripts that fill them again (through
    // the main Lua bridge; a failing call is ignored), so that reopening the world map
    // duplicates no destination.
    CPorterMoveMapServiceInfo();
    virtual ~CPorterMoveMapServiceInfo() = default;

    // The destinations of that map in list order, each from the first world; names the first
    // world lacks are skipped, and a map without a list has none.
    void LoadDestinations(std::string_view mapName);
    // The origin becomes the point of the mark's map.
    void SetOrigin(const SWorldViewMark& mark);
    // Follows the hovered map (null: none): a warp-service map keeps growing its arrows by dt
    // seconds, another one starts them again; progress stays within 1. Without a warp-service
    // map under the mouse there are no destinations.
    void Update(const SWorldViewMark* hovered, float dt);
    // The arrows from the origin to each destination, then their labels.
    void DrawArrows(UIVqMapWnd& window) const;

    std::vector<SWorldMapPoint> destinations;
    SWorldMapPoint origin;
    std::string originName;
    float progress = 0.0f;
};
