/*
 * Checks the order, replacement and removal of named steps in a CLoginHookList, including removal
 * from inside a running step.
 */
#include "net/loginhooks.h"

#include <gtest/gtest.h>

#include <string>

TEST(LoginHookList, StepsRunInOrderAndAStepOfTheSameNameKeepsItsPlace)
{
    CLoginHookList list;
    std::string ran;
    list.Add("guild", [&] { ran += "g"; });
    list.Add("party", [&] { ran += "p"; });
    list.Add("guild", [&] { ran += "G"; });
    list.Run();
    EXPECT_EQ(ran, "Gp");

    ran.clear();
    list.Remove("guild");
    list.Run();
    EXPECT_EQ(ran, "p");
}

TEST(LoginHookList, AStepMayRemoveItselfWhileTheListRuns)
{
    CLoginHookList list;
    int runs = 0;
    list.Add("once", [&] {
        ++runs;
        list.Remove("once");
    });
    list.Add("after", [&] { ++runs; });
    list.Run();
    list.Run();
    // The first run counts both steps, the second just "after": 2 + 1 = 3.
    EXPECT_EQ(runs, 3);
}
