/*
 * Pins down how a store of integers, keyed by map type and then by property key, answers for what
 * it holds and what it lacks. One test goes through the single shared instance, whose create and
 * destroy calls set and clear the global pointer; the other uses a local manager to check how a
 * word of flags is spread over eleven keys.
 */
#include "state/mappropertymgr.h"

#include <gtest/gtest.h>

TEST(MapPropertyMgr, AbsentTypesAndKeysReadZeroAndTheLastValueStands)
{
    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    CMapPropertyMgr* first = g_MapPropertyMgr;
    EXPECT_FALSE(CMapPropertyMgr::CreateInstance()) << "a second one is refused";
    EXPECT_EQ(g_MapPropertyMgr, first);

    CMapPropertyMgr& mgr = *g_MapPropertyMgr;
    EXPECT_EQ(mgr.GetProperty(5, 7), 0);
    EXPECT_EQ(mgr.FindProperty(5, 7), nullptr);
    mgr.SetProperty(5, 7, 1);
    mgr.SetProperty(5, 7, -3);
    mgr.SetProperty(5, 0, 0);
    EXPECT_EQ(mgr.GetProperty(5, 7), -3);
    EXPECT_EQ(mgr.GetProperty(5, 8), 0) << "a key its set lacks";
    EXPECT_EQ(mgr.GetProperty(6, 7), 0) << "a map type never set";
    ASSERT_NE(mgr.FindProperty(5, 0), nullptr) << "a key set to 0 is there";
    EXPECT_EQ(mgr.FindProperty(5, 8), nullptr);

    mgr.Clear();
    EXPECT_EQ(mgr.FindProperty(5, 7), nullptr);
    CMapPropertyMgr::DestroyInstance();
    EXPECT_EQ(g_MapPropertyMgr, nullptr);
    // A second call finds no instance and must do nothing.
    CMapPropertyMgr::DestroyInstance();
}

TEST(MapPropertyMgr, TheFlagWordSetsItsElevenKeysAndLeavesTheOthers)
{
    CMapPropertyMgr mgr;
    mgr.SetProperty(3, 0, 77);
    // Key 9 belongs to bit 2. It starts at 1, so the first word, which lacks that bit, has to
    // write it back to 0.
    mgr.SetProperty(3, 9, 1);
    struct SCase {
        int bit;
        int key;
    };
    const SCase cases[] = { { 0, 7 }, { 1, 8 }, { 2, 9 }, { 3, 15 }, { 4, 16 }, { 5, 17 }, { 6, 18 }, { 7, 19 },
        { 8, 20 }, { 9, 40 }, { 10, 41 } };
    for (const SCase& c : cases) {
        // Shifts bind tighter than |, so bit 0 gives 1 + 2048 + 32768 = 0x8801. Bits 11 and 15 are
        // in each word to show that they touch no key.
        mgr.ApplyMapPropertyFlags(3, std::uint16_t(1u << c.bit | 1u << 11 | 1u << 15));
        for (const SCase& other : cases) {
            ASSERT_NE(mgr.FindProperty(3, other.key), nullptr);
            EXPECT_EQ(mgr.GetProperty(3, other.key), other.key == c.key ? 1 : 0)
                << "bit " << c.bit << ", key " << other.key;
        }
    }
    EXPECT_EQ(mgr.GetProperty(3, 0), 77) << "keys outside the word stay";
    EXPECT_EQ(mgr.FindProperty(3, 21), nullptr) << "bits 11 to 15 set nothing";
    EXPECT_EQ(mgr.FindProperty(4, 7), nullptr) << "other map types stay";
}
