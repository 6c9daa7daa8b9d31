#pragma once

class CSampleFiles;
struct SSampleManifest;

// The field's video screen: a board on a post up and left of the start, in the camera's view
// and clear of the field's people, monsters and portal, whose front shows the sample clip
// (samplevideo.h) and plays its sound. World units; the board's front faces the camera's
// default view, its height counted up from the ground.
struct SSampleScreen {
    static constexpr float kX = -20;
    static constexpr float kZ = 30;
    static constexpr float kHalfWidth = 8;
    static constexpr float kBottom = 2;
    static constexpr float kTop = 14; // the board's 4:3 matches the clip's
    static constexpr float kHalfDepth = 1;
};

// The sample maps: the field's world, ground and cell attribute files, three models (a house
// and a post near the start, a house beyond 200 units) and the video screen, the ground and
// model textures, the water frames, the cell marker and the minimap; the field's ground is
// 40 x 40 cells of 10 units, the attribute map twice as fine. Then the hall, a bare indoor
// floor of 10 x 10 cells that the field's warp portal leads to.
void AddSampleMap(CSampleFiles& files, const SSampleManifest& manifest);
