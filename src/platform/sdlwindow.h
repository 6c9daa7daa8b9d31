#pragma once

#include "platform/display.h"

#include <memory>
#include <optional>

struct SDL_Window;

namespace plat {

// The SDL window behind a plat::Window, for the platform services that draw into it (the
// OpenGL device). Null for a headless window. Only src/platform/*.cpp files use this.
SDL_Window* SdlWindowOf(Window& window);

// The SDL backend of CreateWindow and DesktopSize.
std::unique_ptr<Window> CreateSdlWindow(const WindowOptions& options);
std::optional<WindowSize> SdlDesktopSize();

} // namespace plat
