#include "nlib/idslottable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <vector>

namespace {

// Objects come and go in any order, the ids wrapping through 0 on the way; after each removal
// every other object must still be found through the entries moved back into the gap, and no
// removed id may answer.
TEST(IdSlotTableTest, FindsTheFiledObjectsThroughGrowthAndRemovalsInAnyOrder)
{
    std::vector<int> objects(4096);
    NIdSlotTable<int> table;
    std::map<std::uint32_t, int*> live;
    std::mt19937 random(7);
    constexpr std::uint32_t kFirstId = 0xFFFFF000u;
    std::uint32_t nextId = kFirstId;
    for (int round = 0; round < 20000; ++round) {
        if (live.empty() || random() % 3 != 0) {
            int* object = &objects[nextId % objects.size()];
            table.Assign(nextId, object);
            live[nextId++] = object;
        } else {
            auto gone = live.begin();
            std::advance(gone, random() % live.size());
            table.Erase(gone->first, gone->second);
            live.erase(gone);
        }
        if (round % 997 == 0) {
            ASSERT_EQ(table.Size(), live.size());
            for (std::uint32_t id = kFirstId; id != nextId; ++id) {
                const auto found = live.find(id);
                ASSERT_EQ(table.Find(id), found == live.end() ? nullptr : found->second)
                    << "id " << id << " in round " << round;
            }
        }
    }
    for (const auto& [id, object] : live) {
        table.Erase(id, object);
    }
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_EQ(table.Find(kFirstId), nullptr);
}

// A window made after a wrap of the serial count takes a serial an old one still holds; the old
// one's removal must not take the new one's entry.
TEST(IdSlotTableTest, AnObjectAssignedInPlaceOfAnotherKeepsTheIdWhenTheOtherGoes)
{
    int first = 0;
    int second = 0;
    NIdSlotTable<int> table;
    table.Assign(5, &first);
    table.Assign(5, &second);
    table.Assign(6, nullptr);
    EXPECT_EQ(table.Size(), 1u);
    table.Erase(5, &first);
    EXPECT_EQ(table.Find(5), &second);
    EXPECT_EQ(table.Find(6), nullptr);
    table.Erase(5, &second);
    EXPECT_EQ(table.Find(5), nullptr);
}

} // namespace
