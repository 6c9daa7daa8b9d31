#pragma once

struct SClientStateHooks;

// Points the client state's hooks at the script-fed table managers: the managers its
// construction creates (pet evolution, achievements, private airplane, attendance, map
// information) and destroys, the tip box its second start-up step loads, and the map display
// names it stores and answers.
void SetTableDataHooks(SClientStateHooks& hooks);

// Points the game data hooks at the resource manager's picture sizes (the tip box's images)
// and the renderer's map-name banner. Called once the resource types are registered.
void InstallTableDrawingHooks();
