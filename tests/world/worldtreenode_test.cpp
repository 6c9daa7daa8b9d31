/*
 * Builds a quadtree over x and z and checks how it is divided, how models are filed in its leaves
 * and removed, and how heights and stored boxes reach its nodes. Insertion and height calculation
 * start at the root's four children, while division, removal, copying and visiting start at the
 * root. Two further tests check an oriented box against an axis-aligned one, and which nodes a ray
 * meets.
 */
#include "3dlib/raytest.h"
#include "world/3dactor.h"
#include "world/rayquery.h"
#include "world/worldtreenode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A placed model whose oriented box is an axis-aligned box of the given centre and half sizes.
class TreeProbeModel : public C3dActor {
public:
    // Fills both boxes from the same numbers so that they agree; m_worldBox holds three minimums,
    // then three maximums. Centre 20 and half size 5 give 15 and 25.
    TreeProbeModel(std::array<float, 3> centre, std::array<float, 3> half)
    {
        for (int i = 0; i < 3; ++i) {
            m_box.center[i] = centre[i];
            m_box.halfExtent[i] = half[i];
            m_box.axis[i][i] = 1.0f;
            m_worldBox[i] = centre[i] - half[i];
            m_worldBox[i + 3] = centre[i] + half[i];
        }
    }
};

// A tree over x and z from -320 to 320: leaves are 20 units wide.
std::unique_ptr<SWorldTreeNode> TreeProbeRoot()
{
    auto root = std::make_unique<SWorldTreeNode>();
    // Five halvings take the width from 640 to 20. The y range given here does not last, as
    // Subdivide puts very wide bounds in every node.
    root->boxMin = { -320, 0, -320 };
    root->boxMax = { 320, 0, 320 };
    root->Subdivide(0);
    return root;
}

std::vector<SWorldTreeNode*> LeavesHolding(SWorldTreeNode& root, const C3dActor* model)
{
    std::vector<SWorldTreeNode*> leaves;
    root.ForEach([&](SWorldTreeNode& node) {
        if (node.IsLeaf() && std::find(node.models.begin(), node.models.end(), model) != node.models.end()) {
            leaves.push_back(&node);
        }
    });
    return leaves;
}

TEST(WorldTreeNode, SubdivisionMakesSixLevelsInTheFixedChildOrder)
{
    auto root = TreeProbeRoot();
    std::size_t nodes = 0;
    std::size_t leaves = 0;
    root->ForEach([&](SWorldTreeNode& node) {
        ++nodes;
        leaves += node.IsLeaf() ? 1 : 0;
        EXPECT_EQ(node.boxMin[1], -999999.0f);
        EXPECT_EQ(node.boxMax[1], 999999.0f);
    });
    // Six levels of four-way splits hold 1 + 4 + 16 + 64 + 256 + 1024 = 1365 nodes, the last 1024
    // being the leaves.
    EXPECT_EQ(nodes, SWorldTreeNode::kNodeCount);
    EXPECT_EQ(leaves, 1024u);
    // Adding 1 to the child index moves to the upper x half, adding 2 to the upper z half. Stored
    // boxes are copied in this order, so changing it would put them on the wrong nodes.
    const auto& c = root->children;
    EXPECT_EQ(c[0]->boxMax[0], 0.0f);
    EXPECT_EQ(c[0]->boxMax[2], 0.0f);
    EXPECT_EQ(c[1]->boxMin[0], 0.0f);
    EXPECT_EQ(c[1]->boxMax[2], 0.0f);
    EXPECT_EQ(c[2]->boxMax[0], 0.0f);
    EXPECT_EQ(c[2]->boxMin[2], 0.0f);
    EXPECT_EQ(c[3]->boxMin[0], 0.0f);
    EXPECT_EQ(c[3]->boxMin[2], 0.0f);
    EXPECT_EQ(c[3]->parent, root.get());
}

TEST(WorldTreeNode, AModelAcrossALeafBorderIsFiledInBothAndRemovalMarksThePathToTheRoot)
{
    auto root = TreeProbeRoot();
    // Leaf borders lie at multiples of 20: x 45..55 is one leaf, 15..25 two.
    TreeProbeModel inside({ 50, 0, 50 }, { 5, 5, 5 });
    TreeProbeModel across({ 20, 0, 10 }, { 5, 5, 5 });
    for (auto& child : root->children) {
        child->InsertModel(&inside, 1);
        child->InsertModel(&across, 1);
    }
    EXPECT_EQ(LeavesHolding(*root, &inside).size(), 1u);
    const auto acrossLeaves = LeavesHolding(*root, &across);
    ASSERT_EQ(acrossLeaves.size(), 2u);

    root->ForEach([](SWorldTreeNode& node) { node.changed = 0; });
    root->RemoveModel(&across);
    EXPECT_TRUE(LeavesHolding(*root, &across).empty());
    for (SWorldTreeNode* leaf : acrossLeaves) {
        for (SWorldTreeNode* node = leaf; node; node = node->parent) {
            EXPECT_EQ(node->changed, 1);
        }
    }
    // The two models share ancestors down to the node over 0..80 on x and z, which is marked, but
    // they share no leaf.
    EXPECT_EQ(LeavesHolding(*root, &inside).front()->changed, 0) << "a leaf that lost nothing stays";
}

TEST(WorldTreeNode, OnlyLeavesTakeTheHeightsOfTheirContent)
{
    auto root = TreeProbeRoot();
    // Spans y from -40 - 30 = -70 to -40 + 30 = -10, and x and z from 5 to 15, within a single
    // leaf.
    TreeProbeModel tower({ 10, -40, 10 }, { 5, 30, 5 });
    for (auto& child : root->children) {
        child->InsertModel(&tower, 1);
    }
    root->changed = 0;
    for (auto& child : root->children) {
        child->ComputeHeightRange(1);
    }
    SWorldTreeNode* leaf = LeavesHolding(*root, &tower).front();
    EXPECT_EQ(leaf->boxMin[1], -70.0f);
    EXPECT_EQ(leaf->boxMax[1], -10.0f);
    EXPECT_EQ(leaf->centre[1], -40.0f);
    EXPECT_EQ(leaf->halfSize[1], 30.0f);
    EXPECT_EQ(leaf->halfSize[0], 10.0f);
    EXPECT_EQ(leaf->parent->boxMin[1], -999999.0f);
    EXPECT_EQ(leaf->parent->halfSize[1], 999999.0f);
    EXPECT_EQ(leaf->changed, 0);
}

TEST(WorldTreeNode, StoredBoxesAreCopiedInPreOrderAndClearChanged)
{
    auto root = TreeProbeRoot();
    std::vector<SWorldQuadBox> stored(SWorldTreeNode::kNodeCount);
    // Each entry carries its own index as its x centre, so a node's centre tells which entry it
    // received.
    for (std::size_t i = 0; i < stored.size(); ++i) {
        stored[i].centre[0] = float(i);
    }
    // CopyBoxes moves this cursor on by one for each box it takes: the root gets entry 0, child
    // 0's subtree 1 to 341, and child 1 entry 342.
    std::size_t next = 0;
    root->CopyBoxes(stored, next);
    EXPECT_EQ(next, stored.size());
    EXPECT_EQ(root->centre[0], 0.0f);
    EXPECT_EQ(root->children[0]->centre[0], 1.0f);
    EXPECT_EQ(root->children[0]->children[0]->centre[0], 2.0f);
    EXPECT_EQ(root->children[1]->centre[0], 1.0f + 341.0f) << "after child 0's subtree of 341 nodes";
    root->ForEach([](SWorldTreeNode& node) { EXPECT_EQ(node.changed, 0); });

    std::vector<SWorldQuadBox> shortList(3);
    next = 0;
    root->CopyBoxes(shortList, next);
    EXPECT_EQ(next, 3u) << "a short list stops the copy";
}

TEST(WorldTreeNode, BoxesIntersectAsATable)
{
    struct SCase {
        const char* what;
        std::array<float, 3> centre;
        float turnDegrees; // about y
        bool meets;
    };
    // The node box spans 0..10 on every axis; the model box has half sizes 2, 2, 2.
    const SCase cases[] = {
        { "inside", { 5, 5, 5 }, 0, true },
        { "apart along x", { 13, 5, 5 }, 0, false },
        { "touching faces", { 12, 5, 5 }, 0, true },
        { "just beyond the tolerance", { 12.0001f, 5, 5 }, 0, false },
        { "turned, corner reaching in", { 12.5f, 5, 5 }, 45, true },
        { "turned, near the edge but apart on a cross axis", { 12.6f, 5, 12.6f }, 45, false },
    };
    for (const SCase& c : cases) {
        SOrientedBox box;
        const float r = c.turnDegrees * 3.14159265f / 180.0f;
        for (int i = 0; i < 3; ++i) {
            box.center[i] = c.centre[i];
            box.halfExtent[i] = 2.0f;
        }
        box.axis[0][0] = std::cos(r);
        box.axis[0][2] = -std::sin(r);
        box.axis[1][1] = 1.0f;
        box.axis[2][0] = std::sin(r);
        box.axis[2][2] = std::cos(r);
        EXPECT_EQ(BoxesIntersect(box, { 0, 0, 0 }, { 10, 10, 10 }), c.meets) << c.what;
    }
}

TEST(WorldTreeNode, ARayAlongAnAxisMissesBeyondSevenTenthsOfTheHalfSize)
{
    SWorldTreeNode node;
    node.boxMin = { -10, -10, -10 };
    node.boxMax = { 10, 10, 10 };
    SRayQuery query;
    query.direction = { 0, 0, 1 };
    query.origin = { 6.9f, 0, -50 };
    EXPECT_TRUE(query.HitsBox(node));
    query.origin = { 7.1f, 0, -50 };
    EXPECT_FALSE(query.HitsBox(node)) << "inside the box on x, but beyond 0.7 of it";
    query.origin = { 0, 0, 50 };
    EXPECT_FALSE(query.HitsBox(node)) << "the box lies behind";
    query.origin = { 0, 0, 0 };
    EXPECT_TRUE(query.HitsBox(node)) << "from inside";

    auto root = TreeProbeRoot();
    root->ForEach([](SWorldTreeNode& n) {
        n.boxMin[1] = -10;
        n.boxMax[1] = 10;
    });
    // Not quite along z: exactly along it, even the root's children would be missed.
    const float ray[6] = { 5, 0, -400, 0.0001f, 0.0001f, 1 };
    // The slight slope takes x only from 5 to about 5.07 by z 320, so the ray stays in the column
    // 0..20 and meets 640 / 20 = 32 leaves. Exactly along z, a root child centred at x 160 is
    // missed because 5 lies 155 away and 0.7 * 160 is 112.
    SRayQuery down;
    down.Run(ray, *root);
    ASSERT_EQ(down.leaves.size(), 32u) << "one column of leaves along z";
    // The ray travels towards larger z, so the near end of the column comes first.
    EXPECT_LT(down.leaves.front()->boxMin[2], down.leaves.back()->boxMin[2]);
}

} // namespace
