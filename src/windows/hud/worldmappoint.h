#pragma once

#include "windows/hud/worldviewbox.h"

#include <string>
#include <string_view>

// One stop of an airship route or one warp-service destination: the map's world-view box
// with its centre (the anchor of lines and arrows) and size.
struct SWorldMapPoint {
    std::string mapName;
    SWorldViewBox box;
    int extra = 0;
    float centerX = 0.0f;
    float centerY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

inline SWorldMapPoint MakeWorldMapPoint(std::string_view mapName, const SWorldViewBox& box, int extra)
{
    SWorldMapPoint point;
    point.mapName = mapName;
    point.box = box;
    point.extra = extra;
    point.centerX = box.CenterX();
    point.centerY = box.CenterY();
    point.width = static_cast<float>(box.Width());
    point.height = static_cast<float>(box.Height());
    return point;
}
