/*
 * Checks how long the cache may reuse what a script function answered, by counting the calls that
 * get past it. Ask hands the cache a lambda that raises m_calls and calls f, so a count that
 * stands still means a kept answer. Both tests rely on SetUp having opened m_bridge.
 */
#include "gamedata/luaanswercache.h"
#include "gamedata/luabridge.h"

#include <gtest/gtest.h>

#include <lua.hpp>

namespace {

class LuaAnswerCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_bridge.Open()); }

    void Define(CLuaBridge& bridge, const char* source)
    {
        ASSERT_EQ(luaL_dostring(bridge.GetState(), source), 0) << source;
        lua_settop(bridge.GetState(), 0);
    }
    // The cached answer of f(a), counting the calls that reach the script.
    int Ask(CLuaBridge* bridge, int a)
    {
        return m_cache.Get(bridge, { a }, [&] {
            ++m_calls;
            int answer = -1;
            // -1 is what comes back when f cannot run: without a bridge, and after a failed call,
            // which leaves the place as it was.
            if (bridge) {
                bridge->Call("f", "d>d", a, &answer);
            }
            return answer;
        });
    }

    CLuaBridge m_bridge;
    CLuaAnswerCache<1, int> m_cache;
    int m_calls = 0;
};

} // namespace

TEST_F(LuaAnswerCacheTest, AnswersAreKeptPerArgumentsUntilTheScriptsMayHaveChanged)
{
    Define(m_bridge, "function f(a) return a * 10 end");
    EXPECT_EQ(Ask(&m_bridge, 1), 10);
    EXPECT_EQ(Ask(&m_bridge, 1), 10);
    EXPECT_EQ(m_calls, 1) << "a call to the script does not count as a change";
    EXPECT_EQ(Ask(&m_bridge, 2), 20);
    EXPECT_EQ(m_calls, 2);

    Define(m_bridge, "function f(a) return a * 100 end");
    EXPECT_EQ(Ask(&m_bridge, 1), 100) << "the raw state was handed out";
    EXPECT_EQ(Ask(&m_bridge, 2), 200);

    ASSERT_TRUE(m_bridge.Open());
    const CLuaErrorBoxMute mute;
    EXPECT_EQ(Ask(&m_bridge, 1), -1) << "a reopened state has no f: the preset, kept";
    EXPECT_EQ(Ask(&m_bridge, 1), -1);
    // Two calls for the first script, two after the redefinition, one after reopening. The repeat
    // came from the cache, so just one failure was muted.
    EXPECT_EQ(m_calls, 5);
    EXPECT_EQ(mute.MutedBoxes(), 1);

    CLuaBridge other;
    ASSERT_TRUE(other.Open());
    Define(other, "function f(a) return a + 1 end");
    EXPECT_EQ(Ask(&other, 1), 2) << "another bridge never shares the answers";
}

TEST_F(LuaAnswerCacheTest, WithoutABridgeEveryQuestionIsAsked)
{
    EXPECT_EQ(Ask(nullptr, 1), -1);
    EXPECT_EQ(Ask(nullptr, 1), -1);
    EXPECT_EQ(m_calls, 2);
}
