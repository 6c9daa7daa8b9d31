#pragma once

#include <array>
#include <vector>

class UIFrameWnd;

// One frame window's place in the snapping groups: the windows that touch it on each side.
// Links come in pairs (B on A's side s, A on B's opposite side). Owned by CSnapMgr; the window
// and the linked objects are borrowed. Main thread only.
class SnapObject {
public:
    enum : int { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3, kNoSide = -1 };

    explicit SnapObject(UIFrameWnd* window)
        : m_window(window)
    {
    }
    virtual ~SnapObject() = default;

    static int Opposite(int side) { return (side + 2) % 4; }

    // The side of this window on which the other touches it (closed spans, so a shared corner
    // counts), or -1. A window touching only at this one's top-right corner is on the right.
    int GetTouchSide(const SnapObject& other) const;
    // Whether the target can be reached through the side lists; marks what it visits and
    // stops at marked objects. ReachesOther is false for the object itself.
    bool Reaches(const SnapObject* target);
    bool ReachesOther(const SnapObject* target);
    // Takes the first entry of `other` out of the side's list.
    void Unlink(int side, const SnapObject* other);

    UIFrameWnd* m_window;
    std::array<std::vector<SnapObject*>, 4> m_sides;
    int m_visited = 0;
};
