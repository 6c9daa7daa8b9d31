#include "gamedata/tablescript.h"

#include "gamedata/luachunk.h"
#include "gamedata/luachunkloaders.h"
#include "gamedata/luanumber.h"
#include "nlib/luastate.h"
#include "platform/fs.h"

#include <lua.hpp>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Handed to the protected set-up through a light userdata, so the set-up keeps no object
// with a destructor on its frame when Lua raises an error.
struct SSetUp {
    std::span<const SLuaFunction> rows;
    void* owner;
};

int SetUpProtected(lua_State* state)
{
    const SSetUp& setUp = *static_cast<const SSetUp*>(lua_touserdata(state, 1));
    luaL_openlibs(state);
    ReplaceChunkLoaders(state);
    for (const SLuaFunction& row : setUp.rows) {
        lua_pushlightuserdata(state, setUp.owner);
        lua_pushcclosure(state, row.function, 1);
        lua_setfield(state, LUA_GLOBALSINDEX, row.name);
    }
    return 0;
}

int CallMainProtected(lua_State* state)
{
    lua_getfield(state, LUA_GLOBALSINDEX, "main");
    lua_call(state, 0, 2);
    return 2;
}

// A value on the stack as text without converting it in place: a number is written the way
// Lua writes it, so nothing here can raise an error outside protection.
std::string ValueText(lua_State* state, int index)
{
    if (lua_type(state, index) == LUA_TNUMBER) {
        char text[64];
        std::snprintf(text, sizeof(text), LUA_NUMBER_FMT, lua_tonumber(state, index));
        return text;
    }
    if (lua_type(state, index) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        return std::string(text, length);
    }
    return "(error object is not a string)";
}

// The script's bytes ready for this host's Lua: every precompiled chunk, one of this host's
// width too, passes the checked reader. Nullopt, with the reason in `error`, when it cannot
// be read or translated.
std::optional<std::vector<std::uint8_t>> ReadScript(std::string_view fileName, std::string& error)
{
    auto bytes = plat::ReadWholeFile(fileName);
    if (!bytes) {
        error = "cannot open " + std::string(fileName);
        return std::nullopt;
    }
    if (!IsLuaChunk(*bytes)) {
        return bytes;
    }
    auto translated = TranslateLuaChunk(*bytes, sizeof(std::size_t));
    if (!translated) {
        error = std::string(fileName) + ": malformed precompiled chunk";
    }
    return translated;
}

// Reads and compiles a script, leaving its chunk on the stack; false with the reason in
// `error` (the stack as it was) when either fails.
bool LoadScript(lua_State* state, std::string_view fileName, std::string& error)
{
    const auto bytes = ReadScript(fileName, error);
    if (!bytes) {
        return false;
    }
    const std::string chunkName = "@" + std::string(fileName);
    const char* text = reinterpret_cast<const char*>(bytes->data());
    if (luaL_loadbuffer(state, text, bytes->size(), chunkName.c_str()) != 0) {
        error = ValueText(state, -1);
        lua_pop(state, 1);
        return false;
    }
    return true;
}

// Steps 4 to 6 of a load: empty when the table loaded, else the text of the box.
std::optional<std::string> RunScript(lua_State* state, const STableScript& script)
{
    std::string error;
    if (!LoadScript(state, script.fileName, error)
        && (script.fallbackFileName.empty() || !LoadScript(state, script.fallbackFileName, error))) {
        return error;
    }
    if (lua_pcall(state, 0, 0, 0) != 0) {
        return ValueText(state, -1);
    }
    lua_pushcfunction(state, CallMainProtected);
    if (lua_pcall(state, 0, 2, 0) != 0) {
        return ValueText(state, -1);
    }
    if (!script.testsMainResults) {
        return std::nullopt;
    }
    if (!lua_isstring(state, -1)) {
        return std::string("second return value is not string...");
    }
    if (lua_toboolean(state, -2)) {
        return std::nullopt;
    }
    const std::string reason = ValueText(state, -1);
    return script.message == ETableScriptMessage::ErrorFound ? "error found :" + reason : "error : " + reason;
}

} // namespace

bool LoadTableScript(const STableScript& script, void* owner)
{
    NLuaState lua;
    if (!lua.IsOk()) {
        return false;
    }
    lua_State* state = lua.Get();
    SSetUp setUp { script.rows, owner };
    std::optional<std::string> error;
    if (lua_cpcall(state, SetUpProtected, &setUp) != 0) {
        error = ValueText(state, -1);
    } else {
        error = RunScript(state, script);
    }
    if (!error) {
        return true;
    }
    LuaMessageBox(script.caption, *error);
    return false;
}

SRowArgs::SRowArgs(lua_State* state, int expected)
    : m_state(state)
    , m_base(lua_gettop(state) - expected)
{
}

int SRowArgs::Index(int n) const
{
    const int index = m_base + n;
    return index >= 1 && index <= lua_gettop(m_state) ? index : 0;
}

bool SRowArgs::IsNumber(int n) const
{
    const int index = Index(n);
    return index != 0 && lua_isnumber(m_state, index);
}

bool SRowArgs::IsString(int n) const
{
    const int index = Index(n);
    return index != 0 && lua_isstring(m_state, index);
}

bool SRowArgs::IsBoolean(int n) const
{
    const int index = Index(n);
    return index != 0 && lua_type(m_state, index) == LUA_TBOOLEAN;
}

int SRowArgs::Int(int n) const
{
    return LuaNumberToInt(Number(n));
}

double SRowArgs::Number(int n) const
{
    const int index = Index(n);
    return index != 0 ? lua_tonumber(m_state, index) : 0;
}

std::string_view SRowArgs::Text(int n) const
{
    const int index = Index(n);
    std::size_t length = 0;
    const char* text = index != 0 ? lua_tolstring(m_state, index, &length) : nullptr;
    return text ? std::string_view(text, length) : std::string_view();
}

bool SRowArgs::Bool(int n) const
{
    const int index = Index(n);
    return index != 0 && lua_toboolean(m_state, index);
}

void* SRowArgs::OwnerPointer() const
{
    return lua_touserdata(m_state, lua_upvalueindex(1));
}

const char* FirstFailedCheck(const SRowArgs& args, std::span<const SRowCheck> checks)
{
    for (const SRowCheck& check : checks) {
        if (!(check.number ? args.IsNumber(check.n) : args.IsString(check.n))) {
            return check.failure;
        }
    }
    return nullptr;
}

int PushRowResult(lua_State* state, bool taken, const char* message)
{
    lua_pushboolean(state, taken);
    lua_pushstring(state, message);
    return 2;
}
