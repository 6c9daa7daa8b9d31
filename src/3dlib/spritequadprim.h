#pragma once

#include "3dlib/renderprim.h"

#include <array>
#include <cstdint>

struct SSpriteTexCoords;

// Fills a borrowed quad primitive with a sprite image's four screen corners (top-left,
// top-right, bottom-left, bottom-right) and its rectangle in `texture`: rhw `wTop` on the top
// corners and `wBottom` on the bottom ones, one diffuse colour, alpha blending (additive when
// `additive`), no index list.
void FillSpriteQuad(SQuadPrim& prim, const std::array<float, 4>& xs, const std::array<float, 4>& ys,
    const SSpriteTexCoords& uv, float wTop, float wBottom, std::uint32_t color, CTexture* texture, bool additive);
