/*
 * Sorts boxes and tree leaves against the six view planes. Both box tests share one routine and
 * differ only in how they project the box onto a plane normal. Classify walks the tree with them
 * and appends leaves to the two lists, which the caller must empty between frames.
 */
#include "world/viewfrustum.h"

#include "3dlib/raytest.h"
#include "world/worldtreenode.h"

#include <cmath>

namespace {

// Compares the centre's signed distance e with the box's reach r along the normal. With r = 5, e =
// -6 is Outside, 3 is Crossing and 8 is Inside.
template <class RadiusFn>
SViewFrustum::Side TestAgainst(const SViewFrustum& frustum, const float centre[3], RadiusFn radiusOf)
{
    bool crossed = false;
    for (const auto& plane : frustum.planes) {
        const float e = plane[0] * centre[0] + plane[1] * centre[1] + plane[2] * centre[2] + plane[3];
        const float r = radiusOf(plane);
        if (e <= -r) {
            return SViewFrustum::Side::Outside;
        }
        // No early return here: a later plane may still put the box outside.
        if (e <= r) {
            crossed = true;
        }
    }
    return crossed ? SViewFrustum::Side::Crossing : SViewFrustum::Side::Inside;
}

} // namespace

SViewFrustum::Side SViewFrustum::TestBox(const std::array<float, 3>& centre, const std::array<float, 3>& halfSize) const
{
    return TestAgainst(*this, centre.data(), [&halfSize](const std::array<float, 4>& n) {
        return std::fabs(n[0] * halfSize[0]) + std::fabs(n[1] * halfSize[1]) + std::fabs(n[2] * halfSize[2]);
    });
}

SViewFrustum::Side SViewFrustum::TestOrientedBox(const SOrientedBox& box) const
{
    return TestAgainst(*this, box.center, [&box](const std::array<float, 4>& n) {
        float r = 0.0f;
        for (int i = 0; i < 3; ++i) {
            r += std::fabs(n[0] * box.axis[i][0] + n[1] * box.axis[i][1] + n[2] * box.axis[i][2]) * box.halfExtent[i];
        }
        return r;
    });
}

// The root itself is not tested, and its children may be null.
void SViewFrustum::Classify(SWorldTreeNode& root)
{
    for (auto& child : root.children) {
        if (child) {
            ClassifyNode(*child);
        }
    }
}

void SViewFrustum::ClassifyNode(SWorldTreeNode& node)
{
    const Side side = TestBox(node.centre, node.halfSize);
    if (side == Side::Outside) {
        return;
    }
    // Everything below lies within this box, so the subtree needs no more tests.
    if (side == Side::Inside) {
        AddAllLeaves(node);
        return;
    }
    if (node.IsLeaf()) {
        partlyInside.push_back(&node);
        return;
    }
    // An inner node must have all its children, since they are not checked for null here.
    for (auto& child : node.children) {
        ClassifyNode(*child);
    }
}

void SViewFrustum::AddAllLeaves(SWorldTreeNode& node)
{
    if (node.IsLeaf()) {
        fullyInside.push_back(&node);
        return;
    }
    for (auto& child : node.children) {
        AddAllLeaves(*child);
    }
}
