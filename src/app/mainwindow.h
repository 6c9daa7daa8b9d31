#pragma once

#include "platform/display.h"

#include <functional>
#include <memory>
#include <optional>

// Where and how large the main window is made: the display options of the client state. The
// defaults are the options' own (1024 x 768 in a window) for as long as no options are read.
struct SWindowPlacement {
    int width = 1024;
    int height = 768;
    bool fullScreen = false;
    int bitPerPixel = 16; // the depth the display mode asks for; the back buffer is 32-bit
    // The window size at the last shut-down; the saved position is used only when the size is
    // the same.
    int oldScreenWidth = 0;
    int oldScreenHeight = 0;
    std::optional<int> savedX; // the "Window_XPos" option
    std::optional<int> savedY; // the "Window_YPos" option
};

// The window's title and name.
inline constexpr const char* kWindowName = "Quenmark";

// Where the client area goes on a desktop of `desktop` size: (0, 0) in full screen; else the
// saved position when the size did not change, otherwise the centre. A position that would
// put the client area past the right or bottom edge falls back to the centre on that axis,
// and a negative one becomes 0.
plat::WindowPoint MainWindowPosition(const SWindowPlacement& placement, plat::WindowSize desktop);

// Makes a window of the chosen back-end (plat::CreateWindow); null when it cannot.
using WindowMaker = std::function<std::unique_ptr<plat::Window>(const plat::WindowOptions&)>;

// Makes the main window through `make` on a desktop of `desktop` size, shows it and records
// the working folder. Null after the box "Window Creation Failed" (caption "ERROR").
std::unique_ptr<plat::Window> CreateMainWindow(
    const SWindowPlacement& placement, plat::WindowSize desktop, const WindowMaker& make);
