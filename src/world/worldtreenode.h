#pragma once

#include "resource/worldfile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class C3dActor;
class C3dAttr;
class C3dGround;
struct SOrientedBox;

// One node of the world's model tree over the ground: a box, its four children (none at the
// leaves, depth 5), and at the leaves the placed models that meet the box. Children in the
// order (lower x, lower z), (upper x, lower z), (lower x, upper z), (upper x, upper z) with
// the split at the centre. y is height with smaller y higher up. The world owns the root and
// every node below it; the models, the ground and the attribute map are borrowed. Main thread
// only.
struct SWorldTreeNode {
    static constexpr int kLeafDepth = 5;
    static constexpr std::size_t kNodeCount = 1365;
    static constexpr float kOpenHeight = 999999.0f;

    SWorldTreeNode* parent = nullptr;
    std::array<std::unique_ptr<SWorldTreeNode>, 4> children;
    std::array<float, 3> boxMin {};
    std::array<float, 3> boxMax {};
    std::array<float, 3> centre {};
    std::array<float, 3> halfSize {};
    std::int32_t changed = 1;
    std::vector<C3dActor*> models;
    const C3dGround* ground = nullptr;
    std::int32_t groundCells[4] = {}; // x0, y0, x1, y1, inclusive
    const C3dAttr* attr = nullptr;
    std::int32_t attrCells[4] = {};

    bool IsLeaf() const { return !children[0]; }

    // Gives this node and every node below it down to depth 5 the open y range (-999999 to
    // 999999, centre y 0) and the x and z centres of their ranges; creates the children first
    // where they are missing (changed 1, zero half sizes).
    void Subdivide(int depth);
    // Deletes the nodes below this one.
    void DeleteChildren();

    // Files the model in every leaf below this node (depth given) that its oriented box meets,
    // setting changed on each such leaf and its ancestors.
    void InsertModel(C3dActor* model, int depth);
    // Removes every occurrence of the model from the leaves below; each leaf that lost one
    // gets changed set on itself and its ancestors.
    void RemoveModel(const C3dActor* model);
    // The height ranges of the changed nodes below this one (see the world's tree build):
    // leaves from their ground, attribute map and models, spread upwards to the root.
    void ComputeHeightRange(int depth);
    // Overwrites the boxes of this node and its subtree, in pre-order from `next`, with the
    // stored boxes and clears changed; stops quietly when the stored boxes run out.
    void CopyBoxes(std::span<const SWorldQuadBox> stored, std::size_t& next);

    // Sets changed on this node and every ancestor.
    void MarkChanged();
    // Calls fn on this node and every node below it, in pre-order.
    template <class Fn> void ForEach(Fn&& fn)
    {
        fn(*this);
        for (auto& child : children) {
            if (child) {
                child->ForEach(fn);
            }
        }
    }
};

// Whether the oriented box meets the axis-aligned box (min, max): a separating-axis test over
// the box's three axes, the three coordinate axes and their nine cross products, apart only
// beyond a tolerance of 0.000001.
bool BoxesIntersect(const SOrientedBox& box, const std::array<float, 3>& boxMin, const std::array<float, 3>& boxMax);
