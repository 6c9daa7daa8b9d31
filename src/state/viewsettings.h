#pragma once

// The camera's view settings: the player's chosen angle (degrees, negative looks down) and
// distance outdoors and indoors, and the limits the options file is clamped to. Plain globals
// read by the camera, set from the options file at start-up and by the camera commands while
// playing. Main thread only.
extern float g_outdoorViewLatitude;
extern float g_outdoorViewDistance;
extern float g_indoorViewLatitude;
extern float g_indoorViewDistance;
extern float g_minViewDistance;
extern float g_maxIndoorViewDistance;
extern float g_maxOutdoorViewDistance; // 480 with the far outdoor view, else 400
// The "/camera" switch: the camera keeps its angle.
extern int g_isFixedCamera;
// The "/lightmap" switch: the ground and the models draw their lightmaps while it is not 0.
extern int g_cmdLightmap;
