#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct STimeDisplay;

// The geometry of the screen overlays: the minimap's square in the top-right corner, the part
// of the map it shows, where a cell lands on it and how a mark is kept on its border; the
// glyphs of the rank and time counters. Plain arithmetic, no drawing.

// The part of the map the minimap shows, in texture units 0..1.
struct SMinimapView {
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
};

// The minimap square: 128 pixels, 16 from the top and right edges of a screen `width` wide.
constexpr int kMinimapSize = 128;
constexpr int kMinimapMargin = 16;
constexpr int MinimapLeft(int screenWidth)
{
    return screenWidth - kMinimapSize - kMinimapMargin;
}

// The view around the player's cell on a map of width x height cells: 1 / zoom of the map
// (a zoom of 0 or less counts as 1), slid back inside the map at its edges.
SMinimapView MinimapViewWindow(int cellX, int cellY, int width, int height, float zoom);

// The screen point of a cell; none for a negative cell or a map without cells.
struct SMinimapPoint {
    float x = 0;
    float y = 0;
};
std::optional<SMinimapPoint> MinimapCellPoint(
    int cellX, int cellY, int width, int height, const SMinimapView& view, int screenWidth);

// A mark square's centre after the edge rule, and the direction of the border it was pulled
// against (0 none, 1 left, 2 right, 3 top, 4 bottom). Without `clampToEdge` a square that is
// not wholly inside the minimap has no place.
struct SMinimapMarkPlace {
    int x = 0;
    int y = 0;
    int direction = 0;
};
std::optional<SMinimapMarkPlace> PlaceMinimapMark(
    SMinimapPoint point, int halfSize, bool clampToEdge, int screenWidth);

// One glyph of a counter: its action (digits 0-9, 10 the separator or colon) at a point.
struct SCounterGlyph {
    int x = 0;
    int y = 0;
    int action = 0;
};

// The two rank numbers in the bottom-right corner of a width x height screen: the first
// (clamped to 0..9999) left to right from x = width - 55, the separator, the second right to
// left from x = width - 105. Nothing when either is 0 or less.
std::vector<SCounterGlyph> RankCounterGlyphs(std::int32_t first, std::int32_t second, int width, int height);

// A time in groups at the top centre of a screen `width` wide: the seconds always (their
// last two digits), the minutes, hours and days from the highest group present down, two
// digits each, a colon between groups.
std::vector<SCounterGlyph> TimeCounterGlyphs(int days, int hours, int minutes, int seconds, int width);
// The groups of a time in milliseconds.
std::vector<SCounterGlyph> TimeCounterGlyphsOfMs(std::uint32_t ms, int width);
// One drawing of the time display at `nowMs`: the glyphs it shows, nothing once its rule hides
// it (the shown flag is then cleared). Kind 0 shows its value until its 5,000 ms have passed;
// kind 1 the time since its timer started; kind 2 the time left of its timer, hidden once it
// has run out (also when a frame came after the last millisecond); kind 3 its value / 30 as
// the seconds, the value lowered by one per drawing, hidden once the quotient is 0.
std::vector<SCounterGlyph> StepTimeDisplay(STimeDisplay& display, std::uint32_t nowMs, int width);
