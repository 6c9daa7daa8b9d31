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
    CMapPropertyMgr::DestroyInstance();
}
