#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

// Readies SDL video on the offscreen driver for OpenGL tests, once per process. Mesa's drivers
// keep allocations that the leak checker reports once SDL unloads them; holding them loaded
// for the whole process avoids that.
inline void HoldOffscreenGl()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (const char* library : { "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so" }) {
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
    static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    ASSERT_TRUE(held) << SDL_GetError();
}
