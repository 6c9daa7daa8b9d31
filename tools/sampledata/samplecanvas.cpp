/*
 * Pictures are row-major grids of palette indexes, changed in place by the drawing methods.
 * Ellipse and Line write through Fill, so shapes may run over the edges. Outline works from what
 * is already drawn, so it comes after the shapes. Scaled and TurnedLeft return new canvases, and
 * CanvasMotion reads only a picture's size, so it needs the picture at its final scale.
 */
#include "samplecanvas.h"

#include <algorithm>
#include <cstdlib>

SCanvas::SCanvas(int w, int h)
    : width(w)
    , height(h)
    , indexes(static_cast<std::size_t>(w) * h, 0)
{
}

void SCanvas::Fill(int x0, int y0, int x1, int y1, std::uint8_t index)
{
    // An empty or reversed range draws nothing; index 0 erases, which is how rings are hollowed.
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
            indexes[static_cast<std::size_t>(y) * width + x] = index;
        }
    }
}

void SCanvas::Ellipse(int cx, int cy, int rx, int ry, std::uint8_t index)
{
    for (int y = cy - ry; y <= cy + ry; ++y) {
        for (int x = cx - rx; x <= cx + rx; ++x) {
            const int dx = x - cx;
            const int dy = y - cy;
            // The ellipse equation multiplied out, so a zero radius divides nothing. The int
            // products need rx * ry below 32768.
            if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry) {
                Fill(x, y, x + 1, y + 1, index);
            }
        }
    }
}

void SCanvas::Line(int x0, int y0, int x1, int y1, int thickness, std::uint8_t index)
{
    // One step per cell of the longer axis leaves no gaps; the minimum of 1 keeps a single point
    // from dividing by zero.
    const int steps = std::max({ std::abs(x1 - x0), std::abs(y1 - y0), 1 });
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + (x1 - x0) * i / steps;
        const int y = y0 + (y1 - y0) * i / steps;
        Fill(x, y, x + thickness, y + thickness, index);
    }
}

void SCanvas::Outline(std::uint8_t index)
{
    // Tested against a copy, since fresh outline cells would otherwise count as drawn and spread.
    const std::vector<std::uint8_t> drawn = indexes;
    const auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && drawn[static_cast<std::size_t>(y) * width + x] != 0;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!at(x, y) && (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1))) {
                indexes[static_cast<std::size_t>(y) * width + x] = index;
            }
        }
    }
}

SCanvas Scaled(const SCanvas& canvas)
{
    SCanvas scaled(canvas.width * kPixelScale, canvas.height * kPixelScale);
    for (int y = 0; y < scaled.height; ++y) {
        for (int x = 0; x < scaled.width; ++x) {
            // Division repeats cells: at scale 2, columns 6 and 7 both read column 3.
            scaled.indexes[static_cast<std::size_t>(y) * scaled.width + x]
                = canvas.indexes[static_cast<std::size_t>(y / kPixelScale) * canvas.width + x / kPixelScale];
        }
    }
    return scaled;
}

SCanvas TurnedLeft(const SCanvas& canvas)
{
    SCanvas turned(canvas.height, canvas.width);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // On a 24 x 40 picture, (23, 0) lands at (0, 0) and (0, 0) at (0, 23).
            turned.indexes[static_cast<std::size_t>(canvas.width - 1 - x) * turned.width + y]
                = canvas.indexes[static_cast<std::size_t>(y) * canvas.width + x];
        }
    }
    return turned;
}

ActWriter::SMotion CanvasMotion(
    int imageIndex, const SCanvas& picture, int x, int y, std::array<std::int32_t, 3> attach, bool head)
{
    ActWriter::SMotion motion;
    ActWriter::SClip clip;
    clip.x = x;
    clip.y = y;
    clip.imageIndex = imageIndex;
    clip.width = picture.width;
    clip.height = picture.height;
    motion.clips.assign(head ? 2 : 1, clip);
    motion.attachPoints.push_back(attach);
    return motion;
}
