/*
 * Walks the model tree from the root's children down and gathers the leaves whose boxes the ray
 * meets, skipping a whole branch as soon as its box is missed. Run stores the ray in the record
 * for HitsBox to read, and adds to leaves without emptying it first.
 */
#include "world/rayquery.h"

#include "world/worldtreenode.h"

#include <algorithm>
#include <cmath>

void SRayQuery::Run(const float ray[6], SWorldTreeNode& root)
{
    origin = { ray[0], ray[1], ray[2] };
    direction = { ray[3], ray[4], ray[5] };
    maxDistance = 999999.0f;
    for (auto& child : root.children) {
        // Null children are skipped at this level only; Descend needs every child of an inner node
        // to be present.
        if (child && HitsBox(*child)) {
            Descend(*child);
        }
    }
}

void SRayQuery::Descend(SWorldTreeNode& node)
{
    if (node.IsLeaf()) {
        leaves.push_back(&node);
        return;
    }
    for (auto& child : node.children) {
        if (HitsBox(*child)) {
            Descend(*child);
        }
    }
}

bool SRayQuery::HitsBox(const SWorldTreeNode& node) const
{
    float nearT = -999999.0f;
    float farT = 999999.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float c = (node.boxMin[axis] + node.boxMax[axis]) * 0.5f;
        const float h = node.boxMax[axis] - c;
        const float d = direction[axis];
        if (std::fabs(d) > 0.00001f) {
            const float t1 = (c - origin[axis] + h) / d;
            const float t2 = (c - origin[axis] - h) / d;
            // A negative direction swaps the two crossings, hence the min and max. With centre 10,
            // half size 2, origin 0 and direction 1 they are 12 and 8.
            farT = std::min(farT, std::max(t1, t2));
            nearT = std::max(nearT, std::min(t1, t2));
            if (farT < nearT || farT < 0.0f) {
                return false;
            }
        } else if (std::fabs(origin[axis] - c) > 0.7f * h) {
            return false;
        }
    }
    // A near crossing at or below 0 means the origin is already inside the box, so the far one is
    // measured instead.
    return nearT > 0.0f ? nearT <= maxDistance : farT <= maxDistance;
}
