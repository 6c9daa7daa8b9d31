#pragma once

#include "3dlib/renderer.h"
#include "3dlib/texture.h"

#include <cstdint>

// The texture the render records point at.
using ScreenTexture = CTexture;

// The share of a texture its image uses, across and down (1 where it fills the texture); the
// texture coordinates of a whole image are scaled by it. Null: (1, 1).
struct STextureUse {
    float u = 1;
    float v = 1;
};
STextureUse UsedTextureShare(const ScreenTexture* texture);

// A quad for the screen: borrowed from the renderer's pool and reset to a strip of four fresh
// vertices (top-left, top-right, bottom-left, bottom-right) with `texture`, whatever its last
// borrower left in it.
SQuadPrim* BorrowScreenQuad(CRenderer& renderer, ScreenTexture* texture);

// One corner of such a quad: position, depth, colour and texture coordinates.
void SetQuadCorner(
    SQuadPrim& quad, int corner, float x, float y, float z, float rhw, std::uint32_t argb, float u, float v);
