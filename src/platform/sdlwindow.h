#pragma once

struct SDL_Window;

namespace plat {

class Window;

// The SDL window behind a plat::Window, for the platform services that draw into it (the
// OpenGL device). Null for a headless window. Only src/platform/*.cpp files use this.
SDL_Window* SdlWindowOf(Window& window);

} // namespace plat
