#pragma once

#include <cstdint>

// A window's rectangle as its four edges, for snapping windows onto each other and onto the
// screen borders. Each edge is its coordinate and the span it covers on the other axis.
struct SnapRect {
    struct Edge {
        std::int32_t at = 0;
        std::int32_t from = 0;
        std::int32_t to = 0;
        bool operator==(const Edge&) const = default;
    };

    // Two edges snap when they are at most this far apart.
    static constexpr int kSnapDistance = 10;

    Edge left;
    Edge right;
    Edge top;
    Edge bottom;

    void Set(int x, int y, int width, int height);
    // Swaps left with right and top with bottom: a mirrored screen rectangle pulls a window's
    // edges onto the screen borders from inside.
    void Mirror();
    // The offset by which `moving` should move to snap onto this rectangle; 0 on an axis
    // means no snap there. Side by side aligns the tops (or bottoms); one above the other
    // aligns the left (or right) sides, and that case wins an axis both give.
    void GetSnapOffset(const SnapRect& moving, int& dx, int& dy) const;

    bool operator==(const SnapRect&) const = default;
};
