/*
 * Gives companion scripts a reduced Lua environment whose file loading is confined to the AI
 * folder. OpenAiSandbox opens a few standard libraries and installs its own dofile, loadfile,
 * loadstring and require. The file loaders and RunAiScriptFile meet in LoadAiScriptChunk:
 * AiFolderName normalises the name, the real location is checked, and the file is read into a Lua
 * string and compiled as text. On failure the loading helpers return false with the error text on
 * the stack, which callers raise or return. A Lua error can jump past C++ destructors, so no
 * owning C++ object may be alive where one is raised.
 */
#include "actor/aiscriptsandbox.h"

#include "platform/fs.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

constexpr unsigned char kBinaryChunkMark = 0x1B;
constexpr const char* kLoadedModules = "AiSandbox.loaded";
constexpr const char* kReadBuffer = "AiSandbox.read";

bool IsAsciiNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

struct SBytes {
    const char* data;
    std::size_t size;
};

// Copies the bytes into a Lua string kept in the registry; run through lua_cpcall so that
// running out of memory cannot jump past the caller's buffer.
int StoreReadBuffer(lua_State* state)
{
    const auto* bytes = static_cast<const SBytes*>(lua_touserdata(state, 1));
    lua_pushlstring(state, bytes->data, bytes->size);
    lua_setfield(state, LUA_REGISTRYINDEX, kReadBuffer);
    return 0;
}

// Whether the file of a name inside "AI" really lies there once links are followed: a link in
// the folder must not lead the scripts to a file elsewhere.
bool StaysInAiFolder(const std::string& name)
{
    const auto file = plat::ResolvePath(name, plat::PathUse::Read);
    const auto folder = plat::ResolvePath("AI", plat::PathUse::Read);
    std::error_code error;
    if (!file || !folder) {
        return false;
    }
    const std::filesystem::path real = std::filesystem::canonical(*file, error);
    const std::filesystem::path realFolder = std::filesystem::canonical(*folder, error);
    if (error) {
        return false;
    }
    // Compares whole path components, not characters, so a neighbour such as AI2 does not pass for
    // AI. The second condition turns down the folder itself.
    const auto [folderEnd, fileAt] = std::mismatch(realFolder.begin(), realFolder.end(), real.begin(), real.end());
    return folderEnd == realFolder.end() && fileAt != real.end();
}

// The whole file of a name inside "AI" as a string on the stack; the error text instead when
// it cannot be had. The C++ buffer ends before anything that can raise a Lua error.
bool PushAiFile(lua_State* state, const char* name)
{
    // Points only at literals, so it outlives the block and the message can be built once the C++
    // objects are gone.
    const char* failure = nullptr;
    int status = 0;
    {
        const std::optional<std::string> inside = AiFolderName(name);
        const bool stays = inside && StaysInAiFolder(*inside);
        const std::optional<std::vector<std::uint8_t>> bytes
            = stays ? plat::ReadWholeFile(*inside) : std::optional<std::vector<std::uint8_t>>();
        if (!stays) {
            failure = "the name is outside the AI folder";
        } else if (!bytes) {
            failure = "the file cannot be read";
        } else {
            SBytes view { reinterpret_cast<const char*>(bytes->data()), bytes->size() };
            status = lua_cpcall(state, &StoreReadBuffer, &view);
        }
    }
    if (failure) {
        lua_pushfstring(state, "cannot open %s: %s", name, failure);
        return false;
    }
    if (status != 0) {
        return false;
    }
    lua_getfield(state, LUA_REGISTRYINDEX, kReadBuffer);
    // Emptying the registry slot lets the string be collected once the stack lets go of it.
    lua_pushnil(state);
    lua_setfield(state, LUA_REGISTRYINDEX, kReadBuffer);
    return true;
}

// Compiles a text chunk from the string at the top of the stack, replacing it by the
// function; false with the error text instead.
bool CompileText(lua_State* state, const char* chunkName)
{
    std::size_t size = 0;
    const char* text = lua_tolstring(state, -1, &size);
    // Lua tells bytecode from source by this first byte, so the test has to come before
    // luaL_loadbuffer, which accepts either.
    if (size > 0 && static_cast<unsigned char>(text[0]) == kBinaryChunkMark) {
        lua_pop(state, 1);
        lua_pushfstring(state, "%s: precompiled chunks are refused", chunkName);
        return false;
    }
    const int status = luaL_loadbuffer(state, text, size, chunkName);
    // The source lies under the new function or error text; it had to stay until now because text
    // points into it.
    lua_remove(state, -2);
    return status == 0;
}

int SandboxDofile(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    const int base = lua_gettop(state);
    if (!LoadAiScriptChunk(state, name)) {
        return lua_error(state);
    }
    lua_call(state, 0, LUA_MULTRET);
    // The call consumed the chunk, so what lies above base is its results: with one argument and
    // two results, 3 - 1 = 2.
    return lua_gettop(state) - base;
}

int SandboxLoadfile(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    if (!LoadAiScriptChunk(state, name)) {
        // Moves nil below the error text, so the script gets nil and the message instead of a
        // raised error.
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    return 1;
}

int SandboxLoadstring(lua_State* state)
{
    luaL_checkstring(state, 1);
    const char* chunkName = luaL_optstring(state, 2, "=(loadstring)");
    lua_pushvalue(state, 1);
    if (!CompileText(state, chunkName)) {
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    return 1;
}

// require(name): "./AI/USER_AI/Const", "AI.USER_AI.Const" and "AI\USER_AI\Const.lua" all
// name the file AI\USER_AI\Const.lua. Each file runs once; its result (true when it gives
// none) is kept.
int SandboxRequire(lua_State* state)
{
    std::size_t length = 0;
    const char* given = luaL_checklstring(state, 1, &length);
    std::string_view name(given, length);
    // Built in a Lua buffer because an error raised further down could skip a std::string's
    // destructor.
    luaL_Buffer path;
    luaL_buffinit(state, &path);
    if (name.starts_with("./") || name.starts_with(".\\")) {
        name.remove_prefix(2);
    }
    const bool hasExtension = name.size() >= 4 && IsAsciiNoCase(name.substr(name.size() - 4), ".lua");
    const std::size_t stem = hasExtension ? name.size() - 4 : name.size();
    for (std::size_t i = 0; i < stem; ++i) {
        luaL_addchar(&path, name[i] == '.' ? '\\' : name[i]);
    }
    luaL_addstring(&path, ".lua");
    luaL_pushresult(&path);
    const char* file = lua_tostring(state, -1);

    lua_getfield(state, LUA_REGISTRYINDEX, kLoadedModules);
    lua_getfield(state, -1, file);
    if (!lua_isnil(state, -1)) {
        return 1;
    }
    lua_pop(state, 1);
    if (!LoadAiScriptChunk(state, file)) {
        return lua_error(state);
    }
    lua_pushstring(state, given);
    lua_call(state, 1, 1);
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        lua_pushboolean(state, 1);
    }
    // The stack now ends with the module table, the result and this copy, hence index -3. Storing
    // comes after the run, so a chunk that raised an error is run again by the next require.
    lua_pushvalue(state, -1);
    lua_setfield(state, -3, file);
    return 1;
}

void OpenLibrary(lua_State* state, lua_CFunction open, const char* name)
{
    // Goes through lua_call because library openers expect to run as Lua C functions with the
    // library name as argument.
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

void ClearField(lua_State* state, const char* table, const char* name)
{
    lua_getglobal(state, table);
    lua_pushnil(state);
    lua_setfield(state, -2, name);
    lua_pop(state, 1);
}

int OpenSandboxProtected(lua_State* state)
{
    // The base library has to be opened before the registrations below, since it installs its own
    // dofile, loadfile and loadstring, which they replace.
    OpenLibrary(state, luaopen_base, "");
    OpenLibrary(state, luaopen_table, LUA_TABLIBNAME);
    OpenLibrary(state, luaopen_string, LUA_STRLIBNAME);
    OpenLibrary(state, luaopen_math, LUA_MATHLIBNAME);
    OpenLibrary(state, luaopen_os, LUA_OSLIBNAME);
    for (const char* name : { "execute", "exit", "getenv", "remove", "rename", "tmpname", "setlocale" }) {
        ClearField(state, LUA_OSLIBNAME, name);
    }
    // The stock load takes its chunk from a reader function and would bypass the bytecode test in
    // CompileText.
    lua_pushnil(state);
    lua_setglobal(state, "load");
    lua_register(state, "dofile", &SandboxDofile);
    lua_register(state, "loadfile", &SandboxLoadfile);
    lua_register(state, "loadstring", &SandboxLoadstring);
    lua_register(state, "require", &SandboxRequire);
    lua_newtable(state);
    lua_setfield(state, LUA_REGISTRYINDEX, kLoadedModules);
    return 0;
}

} // namespace

void OpenAiSandbox(lua_State* state)
{
    // Only running out of memory can fail here; the state then lacks the libraries and the
    // script's own load reports the failure.
    if (lua_cpcall(state, &OpenSandboxProtected, nullptr) != 0) {
        lua_pop(state, 1);
    }
}

std::optional<std::string> AiFolderName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        const std::string_view part = name.substr(start, end - start);
        // A double dot takes back one part: AI/x/../Const.lua becomes AI\Const.lua, while
        // AI/../../x has nothing left to take back and is refused.
        if (part == "..") {
            if (parts.empty()) {
                return std::nullopt;
            }
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    // Needs the folder and at least one name in it; ai/./USER_AI//Const.lua passes and gives
    // ai\USER_AI\Const.lua.
    if (parts.size() < 2 || !IsAsciiNoCase(parts.front(), "AI")) {
        return std::nullopt;
    }
    std::string joined;
    for (const std::string_view part : parts) {
        if (!joined.empty()) {
            joined += '\\';
        }
        joined += part;
    }
    return joined;
}

bool LoadAiScriptChunk(lua_State* state, const char* name)
{
    if (!PushAiFile(state, name)) {
        return false;
    }
    lua_pushfstring(state, "@%s", name);
    const char* chunkName = lua_tostring(state, -1);
    // Puts the chunk name under the source, which CompileText wants on top. The name must stay on
    // the stack while chunkName is in use; the last lua_remove then leaves just the function or
    // the error text.
    lua_insert(state, -2);
    const bool compiled = CompileText(state, chunkName);
    lua_remove(state, -2);
    return compiled;
}

// Raises failures as Lua errors, so it has to run inside a protected call, with the script's name
// as its argument; the chunk's results are dropped.
int RunAiScriptFile(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    if (!LoadAiScriptChunk(state, name)) {
        return lua_error(state);
    }
    lua_call(state, 0, 0);
    return 0;
}
