#pragma once

#include "platform/display.h"

#include <memory>
#include <optional>

struct SDL_Window;

namespace plat {

// The SDL window behind a plat::Window, for the platform services that draw into it (the
// OpenGL device). Null for a headless window. Only src/platform/*.cpp files use this.
SDL_Window* SdlWindowOf(Window& window);

// Starts SDL's video subsystem once more (SDL counts the starts; SDL_QuitSubSystem undoes one).
// Where the program speaks to the desktop's IBus daemon itself (ReachIbus), SDL's own input
// method is kept off, so the game's windows start SDL's video only through here (the crash
// dialog, alone in its own process, starts it directly). False when it failed.
bool InitSdlVideo();

// The SDL backend of CreateWindow and DesktopSize.
std::unique_ptr<Window> CreateSdlWindow(const WindowOptions& options);
std::optional<WindowSize> SdlDesktopSize();

} // namespace plat
