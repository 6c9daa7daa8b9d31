#pragma once

class CSampleFiles;
struct SSampleManifest;

// The sample map: its world, ground and cell attribute files, three models (two near the start,
// one beyond 200 units), the ground and model textures, the water frames, the cell marker and
// the minimap. The ground is 40 x 40 cells of 10 units; the attribute map twice as fine.
void AddSampleMap(CSampleFiles& files, const SSampleManifest& manifest);
