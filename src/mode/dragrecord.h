#pragma once

#include <cstdint>
#include <string>

// The item or skill icon the player drags with the mouse: its kind (0: nothing is dragged;
// 29: a window is dragged, the window manager's drag window follows the mouse), where it
// comes from, what it is and the sprite drawn at the mouse for it.
struct SDragRecord {
    static constexpr int kNone = 0;
    static constexpr int kWindow = 29;

    int kind = kNone;
    int sourceWindowId = 0;
    int slot = 0;
    std::uint32_t itemId = 0;
    std::uint32_t skillId = 0;
    int count = 0;
    std::string spriteName; // without ".act" / ".spr"; empty: nothing to draw
};
