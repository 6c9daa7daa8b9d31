#pragma once

#include <cstdint>

struct CSprImg;

// One character layer's screen quad before it becomes a primitive: the edges in screen
// pixels (left is the right edge of a mirrored clip, so left > right there), the reciprocal
// depths of the lower and upper edge, the clip's colour as ARGB, its rotation in degrees and
// the image drawn. Plain record; the image belongs to its sprite resource.
struct SCharLayerQuad {
    float top = 0;
    float left = 0;
    float bottom = 0;
    float right = 0;
    float wBottom = 0;
    float wTop = 0;
    std::uint32_t color = 0;
    float angle = 0;
    const CSprImg* image = nullptr;
};
