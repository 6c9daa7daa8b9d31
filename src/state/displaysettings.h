#pragma once

#include <atomic>

// The display settings: plain globals shared by start-up, the main window, the 3-D device, the
// sprite loader and the graphics settings, set from the options file at start-up and written
// back at shut-down. The values here are the options' defaults. Main thread only.
extern int g_isFullScreenMode;
extern int g_screenWidth;
extern int g_screenHeight;
extern int g_oldScreenWidth; // the size in use at the last shut-down
extern int g_oldScreenHeight;
extern int g_bitPerPixel;
extern int g_deviceCount;
extern int g_modeCount;
extern int g_spriteMode; // 0 halves sprites in both directions, 1 in height only, 2 not at all
extern int g_textureMode; // 0 quarter, 1 half, 2 full texture detail
extern int g_trilinearFilter;
extern int g_windowWidth;
extern int g_windowHeight;
// Read by the sprite loader, which may run on the world loader's thread.
extern std::atomic<int> g_spriteHalfWidth;
extern std::atomic<int> g_spriteHalfHeight;
// The texture detail (1, 2 or 4): every texture made from an image is reduced by it, also on
// the world loader's thread.
extern std::atomic<int> g_textureDetailDivisor;
