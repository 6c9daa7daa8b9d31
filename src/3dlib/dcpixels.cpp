/*
 * Copies pixel blocks and fills rectangles in a 32-bit pixel view. Both functions cut their ranges
 * to the view first, so the inner loops need no bounds test, and step target rows by the view's
 * pitch.
 */
#include "3dlib/dcpixels.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/surface.h"

#include <algorithm>

void CopyPixelBlock(
    const plat::Bitmap32& target, int x, int y, int width, int height, const std::uint32_t* pixels, bool keyed)
{
    if (!pixels || !target.pixels) {
        return;
    }
    // With x -3, width 10 and a view 5 wide, col0 is 3 and col1 is 8, so source columns 3 to 7
    // land on 0 to 4. A block wholly outside leaves an empty range.
    const int col0 = std::max(0, -x), row0 = std::max(0, -y);
    const int col1 = std::min(width, target.width - x), row1 = std::min(height, target.height - y);
    for (int row = row0; row < row1; ++row) {
        const std::uint32_t* source = pixels + std::size_t(row) * std::size_t(width);
        std::uint32_t* line = target.pixels + std::size_t(y + row) * std::size_t(target.pitchPixels);
        for (int col = col0; col < col1; ++col) {
            if (!keyed || source[col] != kDCColorKey) {
                line[x + col] = source[col];
            }
        }
    }
}

void FillPixelRect(const plat::Bitmap32& target, const SRect* rect, std::uint32_t gdiColor)
{
    if (!target.pixels) {
        return;
    }
    const std::uint32_t pixel = GdiColorToPixel(gdiColor);
    const SRect all { 0, 0, target.width, target.height };
    const SRect& r = rect ? *rect : all;
    // Right and bottom are exclusive; a reversed rectangle or one outside the view fills nothing.
    const int left = std::max(r.left, 0), right = std::min(r.right, target.width);
    for (int row = std::max(r.top, 0); row < std::min(r.bottom, target.height); ++row) {
        std::uint32_t* line = target.pixels + std::size_t(row) * std::size_t(target.pitchPixels);
        for (int col = left; col < right; ++col) {
            line[col] = pixel;
        }
    }
}
