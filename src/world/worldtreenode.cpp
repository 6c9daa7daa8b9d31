/*
 * Implements the nodes of the model tree: splitting boxes, filing and removing models, and keeping
 * height ranges current. Filing and removal work on the leaves and set changed from there up to
 * the root, and ComputeHeightRange follows those flags back down, so untouched branches are
 * skipped. Parent links are raw pointers, so a node must not move while it has children.
 */
#include "world/worldtreenode.h"

#include "3dlib/raytest.h"
#include "resource/3dattr.h"
#include "world/3dactor.h"
#include "world/3dground.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec3 = std::array<float, 3>;

float Dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] };
}

} // namespace

void SWorldTreeNode::Subdivide(int depth)
{
    boxMin[1] = -kOpenHeight;
    boxMax[1] = kOpenHeight;
    centre[1] = 0.0f;
    // The children's boxes are cut at these centres, so they are set before the loop.
    centre[0] = (boxMin[0] + boxMax[0]) * 0.5f;
    centre[2] = (boxMin[2] + boxMax[2]) * 0.5f;
    // Depths 0 to 5 make 1 + 4 + 16 + 64 + 256 + 1024 = 1365 nodes.
    if (depth >= kLeafDepth) {
        return;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!children[i]) {
            children[i] = std::make_unique<SWorldTreeNode>();
        }
        SWorldTreeNode& child = *children[i];
        child.parent = this;
        // Bit 0 of the index picks the x half and bit 1 the z half: child 2 is lower x, upper z.
        const bool upperX = (i & 1) != 0;
        const bool upperZ = (i & 2) != 0;
        child.boxMin[0] = upperX ? centre[0] : boxMin[0];
        child.boxMax[0] = upperX ? boxMax[0] : centre[0];
        child.boxMin[2] = upperZ ? centre[2] : boxMin[2];
        child.boxMax[2] = upperZ ? boxMax[2] : centre[2];
        child.Subdivide(depth + 1);
    }
}

void SWorldTreeNode::DeleteChildren()
{
    for (auto& child : children) {
        child.reset();
    }
}

void SWorldTreeNode::MarkChanged()
{
    for (SWorldTreeNode* node = this; node; node = node->parent) {
        node->changed = 1;
    }
}

void SWorldTreeNode::InsertModel(C3dActor* model, int depth)
{
    // The node's own box is not tested; that is up to the caller.
    if (depth >= kLeafDepth || IsLeaf()) {
        models.push_back(model);
        MarkChanged();
        return;
    }
    for (auto& child : children) {
        // A model across a border is filed in several leaves, and one outside all the boxes in
        // none.
        if (BoxesIntersect(model->OrientedBox(), child->boxMin, child->boxMax)) {
            child->InsertModel(model, depth + 1);
        }
    }
}

// Searches every leaf below instead of using the model's box, so a model that has moved since it
// was filed is still found. The pointer is compared, not followed.
void SWorldTreeNode::RemoveModel(const C3dActor* model)
{
    if (IsLeaf()) {
        const auto end = std::remove(models.begin(), models.end(), model);
        if (end != models.end()) {
            models.erase(end, models.end());
            MarkChanged();
        }
        return;
    }
    for (auto& child : children) {
        child->RemoveModel(model);
    }
}

void SWorldTreeNode::ComputeHeightRange(int depth)
{
    changed = 0;
    if (depth < kLeafDepth && !IsLeaf()) {
        for (auto& child : children) {
            if (child->changed) {
                child->ComputeHeightRange(depth + 1);
            }
        }
        // An inner node needs no range of its own here, as each leaf widens its ancestors.
        return;
    }
    // Starts inverted so the first range replaces both ends. A leaf with no ground, attribute map
    // or models keeps it inverted, which leaves the ancestors' ranges as they were.
    float lowest = kOpenHeight;
    float highest = -kOpenHeight;
    const auto widen = [&](float low, float high) {
        lowest = std::min(lowest, low);
        highest = std::max(highest, high);
    };
    if (ground) {
        float low = 0.0f;
        float high = 0.0f;
        ground->GetRectHeightRange({ groundCells[0], groundCells[1], groundCells[2], groundCells[3] }, low, high);
        widen(low, high);
    }
    if (attr) {
        float low = 0.0f;
        float high = 0.0f;
        attr->GetHeightRange(attrCells[0], attrCells[1], attrCells[2], attrCells[3], low, high);
        widen(low, high);
    }
    for (const C3dActor* model : models) {
        widen(model->WorldBox()[1], model->WorldBox()[4]);
    }
    boxMin[1] = lowest;
    boxMax[1] = highest;
    // Ancestors are widened, never narrowed. Half sizes are filled in here as well, since
    // Subdivide leaves them alone.
    for (SWorldTreeNode* node = this; node; node = node->parent) {
        node->boxMin[1] = std::min(node->boxMin[1], lowest);
        node->boxMax[1] = std::max(node->boxMax[1], highest);
        node->centre[1] = (node->boxMin[1] + node->boxMax[1]) * 0.5f;
        for (int axis = 0; axis < 3; ++axis) {
            node->halfSize[axis] = node->boxMax[axis] - node->centre[axis];
        }
    }
}

void SWorldTreeNode::CopyBoxes(std::span<const SWorldQuadBox> stored, std::size_t& next)
{
    if (next >= stored.size()) {
        return;
    }
    // The position is shared by the whole recursion: the root takes box 0, its first child's full
    // subtree boxes 1 to 341, and the second child starts at 342.
    const SWorldQuadBox& box = stored[next++];
    for (int axis = 0; axis < 3; ++axis) {
        boxMax[axis] = box.maximum[axis];
        boxMin[axis] = box.minimum[axis];
        halfSize[axis] = box.extent[axis];
        centre[axis] = box.centre[axis];
    }
    changed = 0;
    for (auto& child : children) {
        if (child) {
            child->CopyBoxes(stored, next);
        }
    }
}

bool BoxesIntersect(const SOrientedBox& box, const std::array<float, 3>& boxMin, const std::array<float, 3>& boxMax)
{
    constexpr float kTolerance = 0.000001f;
    const Vec3 half { (boxMax[0] - boxMin[0]) * 0.5f, (boxMax[1] - boxMin[1]) * 0.5f, (boxMax[2] - boxMin[2]) * 0.5f };
    const Vec3 offset { box.center[0] - (boxMin[0] + half[0]), box.center[1] - (boxMin[1] + half[1]),
        box.center[2] - (boxMin[2] + half[2]) };
    std::array<Vec3, 3> axes;
    for (int i = 0; i < 3; ++i) {
        axes[i] = { box.axis[i][0], box.axis[i][1], box.axis[i][2] };
    }
    const auto separates = [&](const Vec3& axis) {
        float radius = 0.0f;
        for (int i = 0; i < 3; ++i) {
            radius += std::fabs(Dot(axis, axes[i])) * box.halfExtent[i] + std::fabs(axis[i]) * half[i];
        }
        // Apart when the centre distance along the axis exceeds both projected half sizes. With
        // halves of 10 and 2 on x, an offset of 13 separates and 12 still meets. NaN compares
        // false and so never separates.
        return std::fabs(Dot(axis, offset)) > radius + kTolerance;
    };
    const std::array<Vec3, 3> world { Vec3 { 1, 0, 0 }, Vec3 { 0, 1, 0 }, Vec3 { 0, 0, 1 } };
    for (int i = 0; i < 3; ++i) {
        if (separates(axes[i]) || separates(world[i])) {
            return false;
        }
    }
    for (const Vec3& a : axes) {
        for (const Vec3& w : world) {
            // Parallel edges give a zero cross product, where both sides are 0; the tolerance
            // keeps such an axis from separating the boxes.
            if (separates(Cross(a, w))) {
                return false;
            }
        }
    }
    return true;
}
