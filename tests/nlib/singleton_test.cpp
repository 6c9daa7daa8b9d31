/*
 * Checks that one global pointer tracks a singleton's life: set by the first creation, kept by a
 * refused second one, and null after destruction or a failed construction.
 */
#include "nlib/singleton.h"

#include <gtest/gtest.h>

namespace {

class CPlainMgr;
CPlainMgr* g_PlainMgr = nullptr;
class CPlainMgr : public NSingleton<CPlainMgr, g_PlainMgr> {};

class CFailingMgr;
CFailingMgr* g_FailingMgr = nullptr;
class CFailingMgr : public NSingleton<CFailingMgr, g_FailingMgr> {
public:
    // False here makes CreateInstance report failure and leave the pointer null.
    bool IsConstructed() const { return false; }
};

} // namespace

TEST(NSingleton, CreatesOnceAndDestroys)
{
    EXPECT_TRUE(CPlainMgr::CreateInstance());
    CPlainMgr* first = g_PlainMgr;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(CPlainMgr::CreateInstance());
    EXPECT_EQ(g_PlainMgr, first);
    CPlainMgr::DestroyInstance();
    EXPECT_EQ(g_PlainMgr, nullptr);
    CPlainMgr::DestroyInstance();
}

TEST(NSingleton, FailedConstructionLeavesNoInstance)
{
    EXPECT_FALSE(CFailingMgr::CreateInstance());
    EXPECT_EQ(g_FailingMgr, nullptr);
}
