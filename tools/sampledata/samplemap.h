#pragma once

class CSampleFiles;
struct SSampleManifest;

// The sample maps: the field's world, ground and cell attribute files, three models (two near
// the start, one beyond 200 units), the ground and model textures, the water frames, the cell
// marker and the minimap; the field's ground is 40 x 40 cells of 10 units, the attribute map
// twice as fine. Then the hall, a bare indoor floor of 10 x 10 cells that the field's warp
// portal leads to.
void AddSampleMap(CSampleFiles& files, const SSampleManifest& manifest);
