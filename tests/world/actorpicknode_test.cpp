/*
 * Checks how a pick node chooses among overlapping boxes by score and edge, with the object id of
 * each filed record telling which one won.
 */
#include "world/actorpicknode.h"

#include <gtest/gtest.h>

namespace {

SPickRecord PickBox(float left, float top, float right, float bottom, float depth, int id)
{
    // The one depth goes into both corners of the box.
    return { left, top, depth, right, bottom, depth, id, 0, 0, 0 };
}

TEST(ActorPickNode, PicksTheHighestScoreStrictlyInsideAndTheFirstAmongEquals)
{
    CActorPickNode node;
    EXPECT_EQ(node.Pick(5, 5), nullptr) << "nothing drawn yet";
    node.Reset(0, 0, 640, 480);
    node.AddRecord(PickBox(0, 0, 10, 10, 0.5f, 1)); // actor of priority 0
    node.AddRecord(PickBox(0, 0, 10, 10, 0.5f, 2)); // the same box and score, filed later
    node.AddRecord(PickBox(2, 2, 8, 8, 0.5f + 300.0f, 3)); // an item: its offset wins
    node.AddRecord(PickBox(20, 20, 30, 30, 0.0f, 4)); // score 0
    node.AddRecord(PickBox(40, 40, 50, 50, -1.0f, 5)); // below 0

    struct SCase {
        float x, y;
        int id; // 0: none
    };
    // At (5, 5) records 1, 2 and 3 all match and 300.5 beats 0.5. At (2, 5) the point lies on the
    // left edge of record 3, so record 1 wins its tie with 2.
    const SCase cases[] = {
        { 5, 5, 3 }, { 1, 1, 1 }, { 0, 5, 0 }, { 10, 5, 0 }, { 5, 0, 0 }, { 2, 5, 1 }, { 25, 25, 0 }, { 45, 45, 0 },
    };
    for (const SCase& c : cases) {
        const SPickRecord* picked = node.Pick(c.x, c.y);
        EXPECT_EQ(picked ? picked->objectId : 0, c.id) << c.x << ", " << c.y;
    }

    node.Clear();
    EXPECT_EQ(node.Pick(5, 5), nullptr);
    EXPECT_EQ(node.RecordCount(), 0u);
}

} // namespace
