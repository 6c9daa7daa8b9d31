#pragma once

#include "windows/hud/worldmappoint.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SWorldViewMark;
class UIVqMapWnd;

// The round trip of one airship line that the world map animates while the mouse rests on a
// town of the line. Owned by the world map window; main thread only.
class CFlyingShipRouteInfo {
public:
    static constexpr float kPixelsPerSecond = 200.0f;

    CFlyingShipRouteInfo() = default;
    virtual ~CFlyingShipRouteInfo() = default;

    // Line 1 calls at einbroch, lighthalzen, hugel and yuno; line 0 at zozira, ra_fild12 and
    // yuno. Any other kind has no town.
    bool IsRouteTown(std::string_view mapName) const;
    // Whether the route is shown for the hovered map (null: none). The trip built for an
    // earlier town of the line stays until the mouse leaves the line's towns.
    bool Prepare(const SWorldViewMark* hovered);
    // The points of the maps of those names in the first world; names not found are skipped.
    void BuildPoints(const std::vector<std::string>& names);
    // Only while the route moves: back to the first leg, not moving, points to be built again.
    void Reset();
    // Moves the airship by dt seconds at 200 pixels per second, leg by leg; after the last leg
    // it starts again at the first. Nothing for fewer than 2 points. True when it wrapped.
    bool Advance(float dt);
    // The route's lines, airship and labels (nothing for an empty line bitmap or fewer than 2
    // points).
    void Draw(UIVqMapWnd& window) const;

    std::vector<SWorldMapPoint> points;
    int segment = 0;
    float segmentProgress = 0.0f;
    float segmentLength = 0.0f;
    float travelled = 0.0f;
    int kind = 0;
    std::uint32_t lineColor = 0;
    std::uint8_t active = 0;
    std::uint8_t built = 0;
    std::string lineBitmap;
};
