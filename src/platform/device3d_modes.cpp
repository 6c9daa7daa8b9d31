#include "platform/device3d.h"
#include "platform/sdlwindow.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace plat {

namespace {

bool VideoReady()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || InitSdlVideo();
}

// Chosen once for this program so saved settings can name the device.
constexpr std::array<std::uint8_t, 16> kGlDeviceGuid
    = { 0x51, 0x75, 0x65, 0x6E, 0x47, 0x4C, 0x33, 0x33, 0x9A, 0x41, 0x4E, 0x0C, 0x7D, 0x21, 0xB3, 0x01 };

} // namespace

std::vector<DisplayMode> ListDisplayModes()
{
    std::vector<DisplayMode> modes;
    if (!VideoReady() || SDL_GetNumVideoDisplays() < 1) {
        return modes;
    }
    std::vector<std::pair<int, int>> sizes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            sizes.emplace_back(mode.w, mode.h);
        }
    }
    // Some drivers (the off-screen one among them) list no modes; the desktop's own mode is
    // still one the window can take.
    SDL_DisplayMode desktop;
    if (sizes.empty() && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        sizes.emplace_back(desktop.w, desktop.h);
    }
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    for (const auto& [width, height] : sizes) {
        modes.push_back({ width, height, 16 });
        modes.push_back({ width, height, 32 });
    }
    return modes;
}

std::vector<DeviceInfo> ListDevices()
{
    DeviceInfo info;
    info.description = "OpenGL 3.3 device";
    info.deviceGuid = kGlDeviceGuid;
    info.hardware = true;
    info.renderDepths = { 16, 32 };
    return { info };
}

} // namespace plat
