#pragma once

#include <array>

// Scale values that actor and effect drawing read every frame. The camera writes the base
// sprite scale; CRenderer::SetScreenSize derives the rest from it and the screen height.
struct SScreenScales {
    float baseSpriteScale = 0.16f;
    float textScale = 0; // height x 1.34 / 768
    std::array<float, 2> spriteScale {}; // both: base sprite scale / (height / 480)
};

extern SScreenScales g_screenScales;
