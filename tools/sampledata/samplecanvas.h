#pragma once

#include "support/actwriter.h"

#include <array>
#include <cstdint>
#include <vector>

// A picture of palette indexes that the sample's characters and creatures are drawn on, a
// coarse grid that Scaled() writes at the program's scale. Index 0 is transparent.
struct SCanvas {
    int width;
    int height;
    std::vector<std::uint8_t> indexes;

    SCanvas(int w, int h);
    // Fills [x0, x1) x [y0, y1); parts outside the canvas are dropped.
    void Fill(int x0, int y0, int x1, int y1, std::uint8_t index);
    void Ellipse(int cx, int cy, int rx, int ry, std::uint8_t index);
    // A line `thickness` cells wide from (x0, y0) to (x1, y1), both ends included.
    void Line(int x0, int y0, int x1, int y1, int thickness, std::uint8_t index);
    // Every clear cell beside a drawn one (left, right, above or below) takes `index`.
    void Outline(std::uint8_t index);
};

// Every character's pictures (the player's layers, the people and the monsters) are drawn on a
// coarse grid and written at twice its size, so that they stand about as tall on the screen as
// the program's own characters do, and as people of one world beside each other.
constexpr int kPixelScale = 2;

SCanvas Scaled(const SCanvas& canvas);

// The picture turned a quarter to the left: its top row becomes its left column.
SCanvas TurnedLeft(const SCanvas& canvas);

// A clip's (x, y) places the centre of its picture relative to the actor's point; the program
// finds the centre from the picture's size written in the clip, so the size must be there.
// The program draws a head from the second clip of its motions and every other layer from
// the first, so a head's picture is the second clip; the first names the same picture, since
// the minimap sizes its own head mark by the first clip.
ActWriter::SMotion CanvasMotion(
    int imageIndex, const SCanvas& picture, int x, int y, std::array<std::int32_t, 3> attach, bool head = false);
