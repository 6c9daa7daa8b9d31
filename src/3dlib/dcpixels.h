#pragma once

#include "platform/fontraster.h"

#include <cstdint>

struct SRect;

// Pixel loops shared by the drawing surfaces, on any 32-bit pixel view.

// A GDI colour (red in the low byte) as a pixel 0xAARRGGBB; the top byte stays.
constexpr std::uint32_t GdiColorToPixel(std::uint32_t gdiColor)
{
    return (gdiColor & 0xFF00FF00u) | ((gdiColor & 0xFFu) << 16) | ((gdiColor >> 16) & 0xFFu);
}

// Copies a width x height block (rows of `width`) to (x, y), cut to the view; with `keyed` the
// colour key 0xFFFF00FF is left out.
void CopyPixelBlock(
    const plat::Bitmap32& target, int x, int y, int width, int height, const std::uint32_t* pixels, bool keyed);
// Fills the rectangle (null: the whole view), cut to the view, with a GDI colour.
void FillPixelRect(const plat::Bitmap32& target, const SRect* rect, std::uint32_t gdiColor);
