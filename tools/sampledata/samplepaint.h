#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The patterns the sample pictures are drawn with: 0xAARRGGBB pixels, top row first, as the
// picture writers take them. All are plain functions of their arguments, so every run draws
// the same pixels.
namespace samplepaint {

using Pixels = std::vector<std::uint32_t>;

// A panel: `colour` darkening towards the bottom, with a one-pixel lighter frame.
Pixels Panel(int width, int height, std::uint32_t colour);
// A piece of a row that a window lays side by side: the panel's frame along its top and
// bottom, and down its left or right side only where the row ends, so that the pieces join
// without seams.
Pixels Piece(int width, int height, std::uint32_t colour, bool leftEdge, bool rightEdge);
// A piece of a column that a window lays one under another: one flat colour with the panel's
// lighter frame down both sides, and along its top or bottom only where the column ends, so
// that the pieces join without seams.
Pixels Strip(int width, int height, std::uint32_t colour, bool topEdge, bool bottomEdge);
// Which sides of a flat piece carry the panel's lighter frame.
struct SEdges {
    bool top;
    bool bottom;
    bool left;
    bool right;
};
// A piece of one flat colour with the panel's lighter frame along the given sides.
Pixels FlatPiece(int width, int height, std::uint32_t colour, SEdges edges);
// A corner of a box whose edges are flat pieces framed on both sides: the frame along its two
// outer sides, and the one pixel of its inner corner where the edges' inner frame lines meet.
Pixels BoxCorner(int size, std::uint32_t colour, bool right, bool bottom);
// A button: a panel with `caption` in capital letters of 3 x 5 dots, as large as fit,
// centred, in dark ink on a light colour and white ink on a dark one.
Pixels CaptionedButton(int width, int height, std::uint32_t colour, std::string_view caption);
// A text on a picture, its first letter's top left at (x, y).
struct SLabel {
    int x;
    int y;
    std::string_view text;
};
// A panel carrying labels in capital letters of 3 x 5 dots at twice that size, in the same ink
// as a button's caption, each at its place.
Pixels LabelledPanel(int width, int height, std::uint32_t colour, std::span<const SLabel> labels);
// Squares of `cell` pixels in two colours.
Pixels Checker(int width, int height, int cell, std::uint32_t first, std::uint32_t second);
// Noise of a fixed seed around a base colour, for ground and water.
Pixels Speckle(int width, int height, std::uint32_t colour, int spread, unsigned seed);

} // namespace samplepaint
