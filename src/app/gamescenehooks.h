#pragma once

// The game scene as the libraries below the game mode see it: the camera and the ground for the
// character drawers, the actors' screen places for the windows over them, the world and the
// player's cell for the route guide, the guild ids of the world's actors, the map's properties
// and the clan membership for the window manager's hotkeys, and the screen overlays' drawing.
// Each answer reads the game mode that runs at the time it is asked and answers "none" while
// there is none; the renderer's lightmap option reads the "/lightmap" switch. InstallGameSceneHooks
// sets them once the window manager exists; UninstallGameSceneHooks clears them. Main thread only.
void InstallGameSceneHooks();
void UninstallGameSceneHooks();

class CGameMode;

// The camera's distance, rotation and latitude that the camera information window prints; false
// unless the mode has a camera and a world with the own character in it.
bool ReadCameraInfo(const CGameMode* mode, float& distance, float& rotation, float& latitude);
