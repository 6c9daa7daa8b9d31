/*
 * Finds on which side two frame windows touch, and whether one docked window leads to another
 * through the side lists. The searches leave their marks set, so m_visited has to be zero across
 * the group before a new one starts. Unlink edits one direction only; the paired entry needs its
 * own call.
 */
#include "ui/window/snapobject.h"

#include "ui/window/uiframewnd.h"

#include <algorithm>

namespace {

// Closed ranges that share at least one value.
bool Overlaps(int a0, int a1, int b0, int b1)
{
    return a0 <= b1 && b0 <= a1;
}

} // namespace

int SnapObject::GetTouchSide(const SnapObject& other) const
{
    const UIFrameWnd& a = *m_window;
    const UIFrameWnd& b = *other.m_window;
    const int aRight = a.GetX() + a.GetWidth();
    const int aBottom = a.GetY() + a.GetHeight();
    const int bRight = b.GetX() + b.GetWidth();
    const int bBottom = b.GetY() + b.GetHeight();
    const bool vertical = Overlaps(a.GetY(), aBottom, b.GetY(), bBottom);
    const bool horizontal = Overlaps(a.GetX(), aRight, b.GetX(), bRight);
    if (a.GetX() == bRight && vertical) {
        return kLeft;
    }
    // Meeting right and left edges skip the top test, so a corner counts as right: this window at
    // (0, 50) sized 100 x 50 and the other at (100, 0) sized 80 x 50 give kRight.
    if (aRight != b.GetX()) {
        if (a.GetY() == bBottom && horizontal) {
            return kTop;
        }
    } else if (vertical) {
        return kRight;
    }
    if (aBottom == b.GetY() && horizontal) {
        return kBottom;
    }
    return kNoSide;
}

bool SnapObject::Reaches(const SnapObject* target)
{
    if (m_visited != 0) {
        return false;
    }
    if (this == target) {
        return true;
    }
    return ReachesOther(target);
}

bool SnapObject::ReachesOther(const SnapObject* target)
{
    if (this == target || m_visited != 0) {
        return false;
    }
    // Paired links lead straight back here, so without the mark the recursion would not end.
    m_visited = 1;
    for (const std::vector<SnapObject*>& side : m_sides) {
        for (SnapObject* next : side) {
            if (next->Reaches(target)) {
                return true;
            }
        }
    }
    return false;
}

void SnapObject::Unlink(int side, const SnapObject* other)
{
    // The side must be 0 to 3; kNoSide would index outside the array.
    std::vector<SnapObject*>& list = m_sides[std::size_t(side)];
    if (const auto at = std::find(list.begin(), list.end(), other); at != list.end()) {
        list.erase(at);
    }
}
