#include "gamedata/luachunkloaders.h"

#include "gamedata/luachunk.h"
#include "platform/fs.h"

#include <lua.hpp>

#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <vector>

namespace {

// Results of LoadChecked besides Lua's own statuses; these push nothing.
constexpr int kMalformedChunk = -1;
constexpr int kUnreadableFile = -2;

// Lua raises its errors with longjmp, which skips C++ destructors: the functions below keep
// every object with a destructor in a scope that ends before any Lua call that can raise.

// Loads the bytes as a chunk, a precompiled one only after the checked reader rewrote it:
// 0 with the function on the stack, Lua's status with its message, or kMalformedChunk.
int LoadChecked(lua_State* state, std::span<const std::uint8_t> bytes, const char* chunkName)
{
    if (!IsLuaChunk(bytes)) {
        return luaL_loadbuffer(state, reinterpret_cast<const char*>(bytes.data()), bytes.size(), chunkName);
    }
    std::optional<std::vector<std::uint8_t>> checked;
    try {
        checked = TranslateLuaChunk(bytes, sizeof(std::size_t));
    } catch (const std::bad_alloc&) {
        return kMalformedChunk;
    }
    if (!checked) {
        return kMalformedChunk;
    }
    return luaL_loadbuffer(state, reinterpret_cast<const char*>(checked->data()), checked->size(), chunkName);
}

// Reads the named file and loads it; the status as LoadChecked gives it, or kUnreadableFile.
int LoadCheckedFile(lua_State* state, const char* fileName, const char* chunkName)
{
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = plat::ReadWholeFile(fileName);
    } catch (const std::bad_alloc&) {
        return kUnreadableFile;
    }
    return bytes ? LoadChecked(state, *bytes, chunkName) : kUnreadableFile;
}

// After a failed load: makes sure the message is on the stack. `fileName` is null for a chunk
// from a text.
void PushLoadError(lua_State* state, int status, const char* fileName)
{
    if (status == kMalformedChunk && fileName) {
        lua_pushfstring(state, "%s: malformed precompiled chunk", fileName);
    } else if (status == kMalformedChunk) {
        lua_pushliteral(state, "malformed precompiled chunk");
    } else if (status == kUnreadableFile) {
        lua_pushfstring(state, "cannot open %s", fileName);
    }
}

// The function, or nil and the message, as the base library's loaders answer.
int ReturnLoaded(lua_State* state, int status, const char* fileName)
{
    if (status == 0) {
        return 1;
    }
    PushLoadError(state, status, fileName);
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

int CheckedLoadstring(lua_State* state)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const char* chunkName = luaL_optstring(state, 2, text);
    const int status = LoadChecked(state, { reinterpret_cast<const std::uint8_t*>(text), length }, chunkName);
    return ReturnLoaded(state, status, nullptr);
}

// The pieces come from calling the first argument until it answers nil or an empty text; an
// error inside it, or a piece that is no text, fails the load as the base library's does.
int CheckedLoad(lua_State* state)
{
    luaL_checktype(state, 1, LUA_TFUNCTION);
    const char* chunkName = luaL_optstring(state, 2, "=(load)");
    lua_settop(state, 2);
    luaL_Buffer pieces;
    luaL_buffinit(state, &pieces);
    for (;;) {
        lua_pushvalue(state, 1);
        if (lua_pcall(state, 0, 1, 0) != 0) {
            lua_pushnil(state);
            lua_insert(state, -2);
            return 2;
        }
        if (lua_isnil(state, -1) || (lua_isstring(state, -1) && lua_objlen(state, -1) == 0)) {
            lua_pop(state, 1);
            break;
        }
        if (!lua_isstring(state, -1)) {
            lua_pushnil(state);
            lua_pushliteral(state, "reader function must return a string");
            return 2;
        }
        luaL_addvalue(&pieces);
    }
    luaL_pushresult(&pieces);
    std::size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    const int status = LoadChecked(state, { reinterpret_cast<const std::uint8_t*>(text), length }, chunkName);
    return ReturnLoaded(state, status, nullptr);
}

int CheckedLoadfile(lua_State* state)
{
    const char* fileName = luaL_checkstring(state, 1);
    const char* chunkName = lua_pushfstring(state, "@%s", fileName);
    return ReturnLoaded(state, LoadCheckedFile(state, fileName, chunkName), fileName);
}

int CheckedDofile(lua_State* state)
{
    const char* fileName = luaL_checkstring(state, 1);
    lua_settop(state, 1);
    const char* chunkName = lua_pushfstring(state, "@%s", fileName);
    const int status = LoadCheckedFile(state, fileName, chunkName);
    if (status != 0) {
        PushLoadError(state, status, fileName);
        return lua_error(state);
    }
    const int base = lua_gettop(state) - 1;
    lua_call(state, 0, LUA_MULTRET);
    return lua_gettop(state) - base;
}

// require's searcher of Lua modules: the package table is its upvalue. It walks package.path
// as Lua's own does (templates split at ';', '?' replaced by the module name with its dots as
// folder separators) and answers the loaded function, or the list of names tried.
int CheckedModuleSearcher(lua_State* state)
{
    const char* moduleName = luaL_checkstring(state, 1);
    lua_getfield(state, lua_upvalueindex(1), "path");
    const char* path = lua_tostring(state, -1);
    if (!path) {
        return luaL_error(state, "'package.path' must be a string");
    }
    const char* stem = luaL_gsub(state, moduleName, ".", LUA_DIRSEP);
    lua_pushliteral(state, "");
    for (;;) {
        while (*path == *LUA_PATHSEP) {
            ++path;
        }
        if (*path == '\0') {
            return 1;
        }
        const char* end = path;
        while (*end != '\0' && *end != *LUA_PATHSEP) {
            ++end;
        }
        lua_pushlstring(state, path, static_cast<std::size_t>(end - path));
        path = end;
        const char* fileName = luaL_gsub(state, lua_tostring(state, -1), LUA_PATH_MARK, stem);
        lua_remove(state, -2);
        const char* chunkName = lua_pushfstring(state, "@%s", fileName);
        const int status = LoadCheckedFile(state, fileName, chunkName);
        if (status == 0) {
            return 1;
        }
        if (status != kUnreadableFile) {
            PushLoadError(state, status, fileName);
            return luaL_error(state, "error loading module '%s' from file '%s':\n\t%s", moduleName, fileName,
                lua_tostring(state, -1));
        }
        lua_pop(state, 1);
        lua_pushfstring(state, "\n\tno file '%s'", fileName);
        lua_remove(state, -2);
        lua_concat(state, 2);
    }
}

// Lua's second searcher is the one of Lua modules; the preload table before it and the native
// module searchers after it stay as they are.
void ReplaceModuleSearcher(lua_State* state)
{
    constexpr int kLuaModuleSearcher = 2;
    lua_getglobal(state, LUA_LOADLIBNAME);
    if (lua_istable(state, -1)) {
        lua_getfield(state, -1, "loaders");
        if (lua_istable(state, -1)) {
            lua_pushvalue(state, -2);
            lua_pushcclosure(state, &CheckedModuleSearcher, 1);
            lua_rawseti(state, -2, kLuaModuleSearcher);
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
}

} // namespace

void ReplaceChunkLoaders(lua_State* state)
{
    lua_register(state, "loadstring", &CheckedLoadstring);
    lua_register(state, "load", &CheckedLoad);
    lua_register(state, "loadfile", &CheckedLoadfile);
    lua_register(state, "dofile", &CheckedDofile);
    ReplaceModuleSearcher(state);
}
