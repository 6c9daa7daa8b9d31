/*
 * Fills one index with 602 distinct ids chosen to strain its lookup, then checks that each id
 * still leads to its own actor, that absent ids give null, and that a repeated id, a null actor
 * and a Clear leave the expected contents.
 */
#include "world/actoridindex.h"
#include "world/gameobject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

TEST(ActorIdIndexTest, FindsEveryActorThroughGrowthAndCollidingIdsAndTheFirstKeepsItsId)
{
    CActorIdIndex index;
    EXPECT_EQ(index.Find(0), nullptr);
    std::vector<std::unique_ptr<CGameObject>> actors;
    // Ids that differ only in their high bits and ids that follow each other, id 0 among them.
    std::vector<std::uint32_t> ids { 0, 0xFFFFFFFFu };
    for (std::uint32_t n = 1; n <= 300; ++n) {
        ids.push_back(n << 20);
        ids.push_back(3000000 + n);
    }
    for (const std::uint32_t id : ids) {
        actors.push_back(std::make_unique<CGameObject>());
        index.Insert(id, actors.back().get());
    }
    ASSERT_EQ(index.Size(), ids.size());
    for (std::size_t n = 0; n < ids.size(); ++n) {
        EXPECT_EQ(index.Find(ids[n]), actors[n].get()) << ids[n];
    }
    EXPECT_EQ(index.Find(3000301), nullptr);
    EXPECT_EQ(index.Find(1), nullptr);

    CGameObject later;
    index.Insert(3000005, &later);
    index.Insert(7, nullptr);
    // Each n adds two ids after the first two, so 3000000 + n sits at 2n + 1: 3000005 is
    // actors[11], and the later insert has not replaced it.
    EXPECT_EQ(index.Find(3000005), actors[11].get());
    EXPECT_EQ(index.Find(7), nullptr);
    EXPECT_EQ(index.Size(), ids.size());

    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.Find(3000005), nullptr);
    index.Insert(3000005, &later);
    EXPECT_EQ(index.Find(3000005), &later);
}

} // namespace
