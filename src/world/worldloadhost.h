#pragma once

#include <cstdint>
#include <functional>
#include <string>

// What the world loader needs of the game mode that enters a map: the world file name, the
// player's start cell and the game mode's cell-to-world placement (unset: the attribute
// map's) and the loading screen's progress (the window manager's progress message, the
// wallpaper, drawing and presenting the frame, pumping the window messages; unset: nothing is
// shown). Errors go to ErrorMsg. allowModelThread false builds every model before the load
// returns, as when the thread cannot be started.
struct SWorldLoadHost {
    std::string worldFileName;
    std::int32_t startCellX = 0;
    std::int32_t startCellY = 0;
    std::function<void(std::int32_t cellX, std::int32_t cellY, float& x, float& z)> cellToWorld;
    std::function<void(int percent)> showProgress;
    bool allowModelThread = true;
};
