/*
 * Checks LuaQuote both by its exact output and by letting a real Lua state evaluate the literal
 * and comparing the bytes that come back.
 */
#include "gamedata/luaquote.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

// The literal as Lua reads it back: the text it stands for, and nothing else run.
std::string ReadBack(const std::string& literal)
{
    lua_State* lua = luaL_newstate();
    const std::string chunk = "return " + literal;
    // Stays the answer if loading, running or the type check fails, so a broken literal shows up
    // as a mismatch.
    std::string text = "<error>";
    if (luaL_loadbuffer(lua, chunk.data(), chunk.size(), "quote") == 0 && lua_pcall(lua, 0, 1, 0) == 0
        && lua_type(lua, -1) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* bytes = lua_tolstring(lua, -1, &length);
        text.assign(bytes, length);
    }
    lua_close(lua);
    return text;
}

TEST(LuaQuote, EscapesLikePercentQ)
{
    EXPECT_EQ(LuaQuote("Trilinear"), "\"Trilinear\"");
    EXPECT_EQ(LuaQuote("a\"b\\c\nd\re"), "\"a\\\"b\\\\c\\\nd\\re\"");
    // The zero byte takes three digits, so a digit after it could not join the escape.
    EXPECT_EQ(LuaQuote(std::string("a\0b", 3)), "\"a\\000b\"");
}

TEST(LuaQuote, EveryByteRoundTrips)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        all.push_back(static_cast<char>(byte));
    }
    const std::string texts[] = { all, "\"] os.exit() --", "\xB0\\\xB0\\", "\\", "" };
    for (const std::string& text : texts) {
        EXPECT_EQ(ReadBack(LuaQuote(text)), text);
    }
}

} // namespace
