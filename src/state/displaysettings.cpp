/*
 * Defines the display settings; their constant initial values are in place before any constructor
 * runs.
 */
#include "state/displaysettings.h"

int g_isFullScreenMode = 0;
int g_screenWidth = 1024;
int g_screenHeight = 768;
int g_oldScreenWidth = 0;
int g_oldScreenHeight = 0;
int g_bitPerPixel = 16;
int g_deviceCount = 0;
int g_modeCount = 0;
int g_spriteMode = 2;
int g_textureMode = 2;
int g_trilinearFilter = 0;
int g_windowWidth = 1024;
int g_windowHeight = 768;
std::atomic<int> g_spriteHalfWidth { 0 };
std::atomic<int> g_spriteHalfHeight { 0 };
// Divisor 1 agrees with g_textureMode 2, full detail.
std::atomic<int> g_textureDetailDivisor { 1 };
