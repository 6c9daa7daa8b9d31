#pragma once

#include "3dlib/renderprim.h"

#include <cstdint>

class C3dAttr;
class CMatrix;
class CRenderer;
class CTexture;

// Flat 2-D shapes on the screen: each borrows one quad from the renderer, fills its four
// pre-transformed corners (top-left, top-right, bottom-left, bottom-right; for lines
// start-left, start-right, end-left, end-right) and queues it with the frame's screen
// primitives. A colour whose alpha byte is 0 queues nothing for the boxes. The untextured box
// is CRenderer::DrawBox. Main thread only, between the frame start and DrawScene.

// The box with z and rhw 0.000001, alpha-blended (source alpha / inverse source alpha) in the
// custom-blend list (flags 0x205).
void DrawBoxBlended(CRenderer& renderer, int x, int y, int width, int height, std::uint32_t argb);
// The box with the texture's picture (its used size; null: the default texture) stretched over it.
void DrawTexturedBox(CRenderer& renderer, int x, int y, int width, int height, std::uint32_t argb, CTexture* texture);
// The box with the texture's used image mapped onto it, shifted by TexelOffset; returns the
// queued quad. Null, and nothing queued, without a texture or for alpha 0.
SQuadPrim* DrawImageBox(
    CRenderer& renderer, float x, float y, float width, float height, std::uint32_t argb, CTexture* texture);
// The quad through four corners (x, y pairs) at z 0.8, blended one / inverse source colour.
void DrawQuadCorners(CRenderer& renderer, const float corners[4][2], CTexture* texture, std::uint32_t argb);
// A line `halfWidth` thick on each side; nothing for a zero-length line.
void DrawThickLine(CRenderer& renderer, float x0, float y0, float x1, float y1, float halfWidth, CTexture* texture,
    std::uint32_t argb);
// Dashes `dashLength` long, half a dash apart, `width` thick on one side of the line.
void DrawDashedLine(CRenderer& renderer, float x0, float y0, float x1, float y1, float dashLength, float width,
    CTexture* texture, std::uint32_t argb);

// A columns x rows grid of points 5 world units apart around (centreX, centreZ), each lifted
// to the ground height of the current map's cells and projected with the camera's `view`,
// joined by lines of half width 2 (rows first, then columns). Nothing without the cells.
void DrawGroundGrid(CRenderer& renderer, const CMatrix& view, const C3dAttr* ground, float centreX, float centreZ,
    float heightOffset, int columns, int rows, std::uint32_t argb);
