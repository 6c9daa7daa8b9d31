/*
 * Compiles Lua source to bytecode in a throwaway state, so tests get chunks in the host's own
 * layout; source that does not compile gives an empty vector.
 */
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

// The source compiled by this host's Lua, as lua_dump writes it.
inline std::vector<std::uint8_t> CompileHostChunk(std::string_view source)
{
    lua_State* state = luaL_newstate();
    std::vector<std::uint8_t> chunk;
    if (luaL_loadbuffer(state, source.data(), source.size(), "test") == 0) {
        lua_dump(
            state,
            [](lua_State*, const void* bytes, std::size_t size, void* target) {
                auto& out = *static_cast<std::vector<std::uint8_t>*>(target);
                const auto* begin = static_cast<const std::uint8_t*>(bytes);
                // lua_dump hands over the chunk in pieces, so each is appended; returning 0 lets
                // it go on.
                out.insert(out.end(), begin, begin + size);
                return 0;
            },
            &chunk);
    }
    lua_close(state);
    return chunk;
}
