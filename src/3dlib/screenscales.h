#pragma once

#include <array>

// Scale values that actor and effect drawing read every frame. The base sprite scale keeps its
// start value; CRenderer::SetScreenSize sets the text scale from the screen height and both
// sprite scales from the base and the height, and the game camera replaces the two sprite
// scales from its pitch.
struct SScreenScales {
    float baseSpriteScale = 0.16f;
    float textScale = 0; // height x 1.34 / 768
    std::array<float, 2> spriteScale {}; // both: base sprite scale / (height / 480)
    // Depth added per layer already queued and per unit of sprite scale, so that later layers
    // of one character lie in front; the game camera sets both from its latitude and distance.
    float layerDepthStep = 0.000009f;
    float scaleDepthStep = 0.000036f;
};

extern SScreenScales g_screenScales;
