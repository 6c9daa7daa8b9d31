/*
 * Keeps a rectangle as four edges and works out how far another rectangle must move to touch it.
 * Set fills the edges, Mirror swaps opposite ones, and GetSnapOffset compares edges that lie near
 * each other while their spans overlap.
 */
#include "ui/manager/snaprect.h"

#include <cstdlib>
#include <utility>

namespace {

bool Near(std::int32_t a, std::int32_t b)
{
    // Widened before subtracting, so that coordinates far apart can't overflow.
    return std::abs(static_cast<long long>(a) - b) <= SnapRect::kSnapDistance;
}

bool Between(std::int32_t value, std::int32_t from, std::int32_t to)
{
    return value >= from && value <= to;
}

// Whether the spans [aFrom, aTo] and [bFrom, bTo] overlap (ends included).
bool SpansOverlap(const SnapRect::Edge& a, const SnapRect::Edge& b)
{
    return Between(a.from, b.from, b.to) || Between(a.to, b.from, b.to) || Between(b.from, a.from, a.to)
        || Between(b.to, a.from, a.to);
}

} // namespace

void SnapRect::Set(int x, int y, int width, int height)
{
    left = { x, y, y + height };
    right = { x + width, y, y + height };
    top = { y, x, x + width };
    bottom = { y + height, x, x + width };
}

void SnapRect::Mirror()
{
    // With a screen from 0 to 800, left.at becomes 800, so a window whose right edge is at 795
    // gets dx = 5.
    std::swap(left, right);
    std::swap(top, bottom);
}

void SnapRect::GetSnapOffset(const SnapRect& m, int& dx, int& dy) const
{
    dx = 0;
    dy = 0;
    if (SpansOverlap(m.left, left)) {
        bool beside = true;
        if (Near(m.right.at, left.at)) {
            dx = left.at - m.right.at;
        } else if (Near(m.left.at, right.at)) {
            dx = right.at - m.left.at;
        } else {
            beside = false;
        }
        if (beside) {
            if (Near(m.top.at, top.at)) {
                dy = top.at - m.top.at;
            } else if (Near(m.bottom.at, bottom.at)) {
                dy = bottom.at - m.bottom.at;
            }
        }
    }
    if (!SpansOverlap(m.top, top)) {
        return;
    }
    if (Near(m.bottom.at, top.at)) {
        dy = top.at - m.bottom.at;
    } else if (Near(m.top.at, bottom.at)) {
        dy = bottom.at - m.top.at;
    } else {
        return;
    }
    // When neither side is near, dx keeps what the side-by-side test gave, so rectangles meeting
    // at a corner can snap on both axes.
    if (Near(m.left.at, left.at)) {
        dx = left.at - m.left.at;
    } else if (Near(m.right.at, right.at)) {
        dx = right.at - m.right.at;
    }
}
