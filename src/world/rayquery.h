#pragma once

#include <array>
#include <vector>

struct SWorldTreeNode;

// The leaves of the world's model tree that a ray passes, in the order found (children 0 to 3
// at each level). The game mode searches the ground cell under the cursor in them only. A
// plain record on the caller's stack; the nodes are borrowed from the world's tree.
struct SRayQuery {
    std::vector<SWorldTreeNode*> leaves;
    std::array<float, 3> origin {};
    std::array<float, 3> direction {};
    float maxDistance = 999999.0f;

    // ray: origin x, y, z, then direction x, y, z. Collects the leaves below the root's
    // children that the ray hits.
    void Run(const float ray[6], SWorldTreeNode& root);
    // The slab test on the node's min and max corners. A direction component of 0.00001 or less
    // misses unless the origin lies within 0.7 of the half size of the centre on that axis
    // (0.7, not 1, as the tree was always searched).
    bool HitsBox(const SWorldTreeNode& node) const;

private:
    void Descend(SWorldTreeNode& node);
};
