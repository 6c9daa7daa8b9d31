#pragma once

#include <array>
#include <cstdint>

class CTexture;

// The records the ground is made of. Plain data; the ground owns them all.

// What the ground keeps of one 8 x 8 lightmap once it lies in an atlas page.
struct SLightmapRecord {
    std::array<std::uint8_t, 3> centre {}; // R, G, B of texel (row 4, column 4)
    CTexture* page = nullptr; // the atlas page holding it; owned by the ground
    // lu, lv of P0..P3: (uA, vA), (uB, vA), (uA, vB), (uB, vB).
    std::array<float, 8> lightmapUv {};
    // Texels (1, 1), (1, 5), (5, 1), (5, 5), each as B, G, R, A (A the intensity).
    std::array<std::array<std::uint8_t, 4>, 4> samples {};
};

struct SGroundVertex {
    float x = 0, y = 0, z = 0;
    std::uint32_t color = 0; // ARGB
    float u = 0, v = 0; // texture
    float lu = 0, lv = 0; // lightmap
};

// One quad of the ground, a top face or a wall; its triangles are (P0, P1, P2) and
// (P1, P3, P2).
struct SGroundSurface {
    std::array<SGroundVertex, 4> vertex {};
    CTexture* texture = nullptr; // from the texture manager; the ground holds a use of it
    CTexture* lightmapPage = nullptr;
    const SLightmapRecord* lightmap = nullptr;
    std::uint32_t fileColor = 0; // A << 24 | R << 16 | G << 8 | B
    std::int32_t seeThrough = 0; // set once a ray from the camera met it
};

// One cell of the ground grid.
struct SGroundCell {
    // Corner heights at (x0, z0), (x1, z0), (x0, z1), (x1, z1).
    std::array<float, 4> height {};
    // The water corners in the same order; y is written whenever the water quad is made.
    std::array<std::array<float, 3>, 4> water {};
    SGroundSurface* top = nullptr;
    SGroundSurface* front = nullptr; // toward the next row
    SGroundSurface* right = nullptr; // toward the next column
    std::int32_t drawStamp = -1; // the renderer's frame count when last drawn
    std::array<std::uint8_t, 3> color { 255, 255, 255 }; // R, G, B
};
