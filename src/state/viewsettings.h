#pragma once

#include <array>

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
// The display jobs that zoom out farther while they aim (until they learn the far sight); the
// own character of these jobs brings the camera back within the outdoor limit when it stands.
inline constexpr std::array<int, 4> kFarSightJobs { 4047, 4226, 4239, 4241 };
// The "/camera" switch: the camera keeps its angle.
extern int g_isFixedCamera;
// The "/lightmap" switch: the ground and the models draw their lightmaps while it is not 0.
extern int g_cmdLightmap;
