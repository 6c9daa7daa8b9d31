/*
 * Defines the camera globals with their defaults; both starting distances lie within the limits
 * set beside them.
 */
#include "state/viewsettings.h"

float g_outdoorViewLatitude = -45.0f;
float g_outdoorViewDistance = 300.0f;
float g_indoorViewLatitude = -45.0f;
float g_indoorViewDistance = 300.0f;
float g_minViewDistance = 230.0f;
float g_maxIndoorViewDistance = 300.0f;
float g_maxOutdoorViewDistance = 400.0f;
int g_isFixedCamera = 0;
int g_cmdLightmap = 1;
