#pragma once

// A rectangle of the world map in screen pixels after scaling (x1, y1 top-left, x2, y2
// bottom-right). Hit tests are strict: a point on the edge is outside.
struct SWorldViewBox {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    bool Contains(int x, int y) const { return x1 < x && x < x2 && y1 < y && y < y2; }
    int Width() const { return x2 - x1; }
    int Height() const { return y2 - y1; }
    float CenterX() const { return static_cast<float>(x1) + static_cast<float>(x2 - x1) * 0.5f; }
    float CenterY() const { return static_cast<float>(y1) + static_cast<float>(y2 - y1) * 0.5f; }
    bool operator==(const SWorldViewBox&) const = default;
};
