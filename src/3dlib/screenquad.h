#pragma once

#include "3dlib/renderer.h"

#include <cstdint>

// A quad for the screen: borrowed from the renderer's pool and reset to a strip of four fresh
// vertices (top-left, top-right, bottom-left, bottom-right) with `texture`, whatever its last
// borrower left in it.
SQuadPrim* BorrowScreenQuad(CRenderer& renderer, plat::DeviceTexture* texture);

// One corner of such a quad: position, depth, colour and texture coordinates.
void SetQuadCorner(
    SQuadPrim& quad, int corner, float x, float y, float z, float rhw, std::uint32_t argb, float u, float v);
