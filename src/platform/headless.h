#pragma once

namespace plat {

// True when the program should run without a display: `--headless` was given, or neither
// DISPLAY nor WAYLAND_DISPLAY names one (CI machines, servers). Start-up asks once and hands
// the answer to the services that differ when headless: the window, message boxes, audio and
// the browser opener.
bool WantsHeadless(bool headlessFlag);

} // namespace plat
