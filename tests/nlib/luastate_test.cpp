/*
 * Checks the owner of a Lua state and the Lua threads created from it. The holder opens a state on
 * construction, can be closed repeatedly and opened again afterwards, and a thread can be created
 * only while its holder has a state.
 */
#include "nlib/luastate.h"
#include "nlib/luathread.h"

#include <gtest/gtest.h>

#include <lua.hpp>

TEST(NLuaState, OwnsOneStateAndClosesItOnce)
{
    NLuaState holder;
    ASSERT_TRUE(holder.IsOk());
    lua_State* state = holder.Get();
    EXPECT_FALSE(holder.Open()) << "a held state is neither replaced nor leaked";
    EXPECT_EQ(holder.Get(), state);
    holder.Close();
    EXPECT_FALSE(holder.IsOk());
    holder.Close();
    ASSERT_TRUE(holder.Open());
    EXPECT_TRUE(holder.IsOk());
}

TEST(NLuaThread, RunsOnItsOwnersStateAndFailsWithoutOne)
{
    NLuaState holder;
    NLuaThread thread(holder);
    ASSERT_TRUE(thread.IsOk());
    EXPECT_EQ(lua_type(holder.Get(), -1), LUA_TTHREAD) << "the thread stays referenced from the owner's stack";
    // Loading pushes the compiled chunk onto the thread's own stack. The call then replaces it
    // with its one result, which is read at index -1.
    luaL_loadstring(thread.Get(), "return 6 * 7");
    ASSERT_EQ(lua_pcall(thread.Get(), 0, 1, 0), 0);
    EXPECT_EQ(lua_tointeger(thread.Get(), -1), 42);

    holder.Close();
    NLuaThread orphan(holder);
    EXPECT_FALSE(orphan.IsOk());
    EXPECT_FALSE(orphan.Create(holder));
}
