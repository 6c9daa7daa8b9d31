/*
 * Takes from SDL what the browser program needs of the game window: its title, X11 id and a way to
 * ask its position; without X11 the record stays empty.
 */
#include "platform/pagecontrol.h"
#include "platform/sdlwindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace plat {

GameWindowInfo DescribeGameWindow(Window& window)
{
    GameWindowInfo info;
    SDL_Window* sdl = SdlWindowOf(window);
    if (!sdl) {
        return info;
    }
    SDL_SysWMinfo system;
    SDL_VERSION(&system.version);
    if (!SDL_GetWindowWMInfo(sdl, &system) || system.subsystem != SDL_SYSWM_X11) {
        return info;
    }
    info.titleUtf8 = SDL_GetWindowTitle(sdl);
    info.x11Window = static_cast<std::uint32_t>(system.info.x11.window);
    // Captures the window by reference, so it must outlive every call of origin.
    info.origin = [&window] { return window.Position(); };
    return info;
}

} // namespace plat
