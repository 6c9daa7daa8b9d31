#pragma once

#include <array>
#include <vector>

struct SOrientedBox;
struct SWorldTreeNode;

// The six planes of the camera's view volume in world space, and the leaves of the model
// tree that the last classification found fully or partly inside. A point p is inside a plane
// when n·p + d > 0. Owned by the camera; main thread only.
struct SViewFrustum {
    enum class Side { Outside, Crossing, Inside };

    std::vector<SWorldTreeNode*> fullyInside;
    std::vector<SWorldTreeNode*> partlyInside;
    std::array<std::array<float, 4>, 6> planes {}; // normal x, y, z, offset d
    std::array<std::array<float, 3>, 6> normals {};

    // A box (centre, half sizes along the world axes) against the planes in order; stops at the
    // first plane it lies outside of.
    Side TestBox(const std::array<float, 3>& centre, const std::array<float, 3>& halfSize) const;
    // An oriented box the same way.
    Side TestOrientedBox(const SOrientedBox& box) const;
    // Classifies the root's children and their subtrees into the two leaf lists.
    void Classify(SWorldTreeNode& root);

private:
    void ClassifyNode(SWorldTreeNode& node);
    void AddAllLeaves(SWorldTreeNode& node);
};
