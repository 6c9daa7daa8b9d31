/*
 * Lets a map's Lua script adjust the steered effects placed on that map. LoadEffectTool derives
 * the map's base name, loads the script unless its data is already in the main Lua state, and
 * calls the Lua readers that fit the data version, each with the name of one table. The readers
 * tune effects through the native functions registered here, which find an effect by id and index
 * through g_EffectMgr and write one numbered parameter. The effects must therefore exist, and the
 * natives be registered, before the readers run.
 */
#include "effect/effecttool.h"

#include "effect/effect.h"
#include "effect/effecthost.h"
#include "effect/effectmgr.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "resource/floattoint.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>

namespace {

constexpr const char* kToolFolder = "Lua Files\\EffectTool\\";
constexpr int kEmitterId = 974;
constexpr int kMagicFloorId = 1025;
constexpr int kEvilsPawId = 1039;
constexpr int kAnimatedEmitterId = 1073;
constexpr int kClipId = 1412;
// The most Lua numbers a parameter takes after its number.
constexpr int kMaxValues = 4;

// An '@' cannot stand in a Lua identifier, so a map such as "1@tower" needs it removed before its
// name can be part of a global's name.
std::string WithoutFirstAt(std::string name)
{
    if (const auto at = std::find(name.begin(), name.end(), '@'); at != name.end()) {
        name.erase(at);
    }
    return name;
}

void CallReader(const char* reader, const std::string& table)
{
    if (CLuaBridge* lua = MainLuaBridge()) {
        lua->Call(reader, "s", table);
    }
}

// Drops the fraction, so 2.7 gives 2; a number for which the conversion yields no result becomes
// 0.
int ToInt(double value)
{
    return TruncToInt32(value).value_or(0);
}

// The effect a native addresses: its argument `first` is the index (after the id for
// SetOtherEffectInfo); null without a manager or past the live effects.
CEffect* Addressed(lua_State* lua, int effectId, int indexArg)
{
    if (!g_EffectMgr) {
        return nullptr;
    }
    const int index = ToInt(lua_tonumber(lua, indexArg));
    // A negative index is refused before the cast, which would turn -1 into the largest unsigned
    // value.
    return index < 0 ? nullptr : g_EffectMgr->FindGroupEffect(effectId, std::uint32_t(index));
}

// Writes a tool value: 16 and 42 as floats, 17, 19 and 20 as whole numbers, 18 and 21..41 as
// whole numbers kept as floats.
void SetToolValue(CEffect& effect, int number, double value)
{
    int index = 0;
    bool isFloat = true;
    bool whole = true;
    // These two keep their fraction and have fixed float slots, 0 for 16 and 1 for 42, so they
    // bypass ToolParamIndex. The other numbers get their slot and kind from it, and those it
    // refuses or that lie below 17 write nothing.
    if (number == 16 || number == 42) {
        index = number == 16 ? 0 : 1;
        whole = false;
    } else if (!CEffect::ToolParamIndex(number, index, isFloat) || number < 17) {
        return;
    }
    if (isFloat) {
        // A value of 2.7 is stored as 2.0 for number 18 but stays 2.7 for number 42.
        effect.m_toolFloats[std::size_t(index)] = whole ? float(ToInt(value)) : float(value);
    } else {
        effect.m_toolInts[std::size_t(index)] = ToInt(value);
    }
}

// A native's body with every C++ exception caught at the Lua edge; the body reads its
// arguments without raising Lua errors, so no longjmp crosses C++ frames.
template <class Body> int Guarded(lua_State* lua, Body body)
{
    try {
        body(lua);
    } catch (const std::exception&) {
    }
    // Tells Lua that the native leaves no results, also after a caught exception.
    return 0;
}

// The emitter and paw functions: number 0 restarts the effect, the rest goes to the class.
int ForwardToClass(lua_State* lua, const char* function, int effectId)
{
    return Guarded(lua, [function, effectId](lua_State* state) {
        CEffect* effect = Addressed(state, effectId, 1);
        if (!effect) {
            return;
        }
        const int number = ToInt(lua_tonumber(state, 2));
        if (number == 0) {
            effect->Reset();
            return;
        }
        std::array<double, kMaxValues> values {};
        // Reads arguments 3 to 6; those the script left out read as 0, so the class cannot tell a
        // missing value from a zero.
        for (int i = 0; i < kMaxValues; ++i) {
            values[std::size_t(i)] = lua_tonumber(state, 3 + i);
        }
        // lua_isstring accepts numbers too, and lua_tolstring then converts the argument in place.
        // The text belongs to Lua and is only sure to last while the argument is on the stack, so
        // a class that needs it longer must copy it.
        const char* text = lua_isstring(state, 3) ? lua_tolstring(state, 3, nullptr) : nullptr;
        effect->ApplyToolParam(function, number, values, text ? text : "");
    });
}

// The tool values of an effect: number 0 restarts it.
void ApplyToolValue(CEffect& effect, int number, double value)
{
    if (number == 0) {
        effect.Reset();
    } else {
        SetToolValue(effect, number, value);
    }
}

} // namespace

std::string GetMapBaseName(std::string_view worldFileName)
{
    std::string name(worldFileName);
    if (const std::size_t at = name.rfind('@'); at != std::string::npos && at >= 4) {
        name.erase(at - 4, 3);
    }
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    const bool unsafe = name.empty() || name.find_first_of("\\/") != std::string::npos
        || name.find("..") != std::string::npos;
    return unsafe ? std::string() : name;
}

// Map "1@tower" with key "Effect" gives "_1tower_Effect".
std::string MakeEffectToolName(std::string_view map, std::string_view key)
{
    return WithoutFirstAt("_" + std::string(map) + "_" + std::string(key));
}

std::string MakeEmitterTableName(std::string_view map)
{
    return MakeEffectToolName(map, "emitterInfo");
}

std::string MakeEffectTableName(std::string_view map)
{
    return MakeEffectToolName(map, "Effect");
}

bool IsEffectToolLoaded(std::string_view map)
{
    CLuaBridge* lua = MainLuaBridge();
    if (!lua) {
        return false;
    }
    bool exists = false;
    if (lua->Call("IsExistValue", "s>b", MakeEffectToolName(map, "effect_version"), &exists) && exists) {
        return true;
    }
    // Data without a version value still counts as loaded when its emitter table exists. The flag
    // is cleared first so that nothing left by the first query can pass for an answer.
    exists = false;
    return lua->Call("IsExistValue", "s>b", MakeEmitterTableName(map), &exists) && exists;
}

void ReadEffectToolV1(std::string_view map)
{
    CallReader("ReadEmitterInfoz_ver_1_0", MakeEmitterTableName(map));
    CallReader("ReadEffectInfoz", MakeEffectTableName(map));
}

// Uses the same emitter table name as version 1 but another reader for it, and a separate table
// for each steered kind.
void ReadEffectToolV2(std::string_view map)
{
    CallReader("ReadEmitterInfoz", MakeEffectToolName(map, "emitterInfo"));
    CallReader("ReadMagicFloorInfoz", MakeEffectToolName(map, "magicfloorInfo"));
    CallReader("ReadEvilsPawInfoz", MakeEffectToolName(map, "evilsPawInfo"));
    CallReader("ReadAnimatedEmitterInfoz", MakeEffectToolName(map, "animatedEmitterInfo"));
    CallReader("ReadEZ2STRInfoz", MakeEffectToolName(map, "ez2strInfo"));
}

void CEffectMgr::LoadEffectTool()
{
    const IEffectHost* host = EffectHost();
    CLuaBridge* lua = MainLuaBridge();
    // A group's entry can remain with an empty list, so the lists are tested and not the map's
    // size.
    const bool anySteered = std::any_of(
        m_groupEffects.begin(), m_groupEffects.end(), [](const auto& group) { return !group.second.empty(); });
    if (!anySteered || !host || !lua) {
        return;
    }
    const std::string map = GetMapBaseName(host->MapFileName());
    if (map.empty()) {
        return;
    }
    // The file name keeps the '@' that the table names lose. Data already present skips the load,
    // but the readers below still run, so newly made effects get their values.
    if (!IsEffectToolLoaded(map) && !lua->LoadFile(kToolFolder + map, true, false)) {
        return;
    }
    // Stays 0 when the script states no version, which selects the version 1 readers; versions
    // other than 0, 1 and 2 run no reader.
    int version = 0;
    lua->Call("GetValue", "s>d", MakeEffectToolName(map, "effect_version"), &version);
    if (version == 0 || version == 1) {
        ReadEffectToolV1(map);
    } else if (version == 2) {
        ReadEffectToolV2(map);
    }
}

int LuaSetEmitterInfo(lua_State* lua)
{
    return ForwardToClass(lua, "SetEmitterInfo", kEmitterId);
}

int LuaSetAnimatedEmitterInfo(lua_State* lua)
{
    return ForwardToClass(lua, "SetAnimatedEmitterInfo", kAnimatedEmitterId);
}

int LuaSetEvilsPawInfo(lua_State* lua)
{
    return ForwardToClass(lua, "SetEvilsPawInfo", kEvilsPawId);
}

int LuaSetMagicFloorInfo(lua_State* lua)
{
    return Guarded(lua, [](lua_State* state) {
        if (CEffect* effect = Addressed(state, kMagicFloorId, 1)) {
            ApplyToolValue(*effect, ToInt(lua_tonumber(state, 2)), lua_tonumber(state, 3));
        }
    });
}

// The script passes the effect id first, so index, number and value each stand one place later
// than in the other natives.
int LuaSetOtherEffectInfo(lua_State* lua)
{
    return Guarded(lua, [](lua_State* state) {
        if (CEffect* effect = Addressed(state, ToInt(lua_tonumber(state, 1)), 2)) {
            ApplyToolValue(*effect, ToInt(lua_tonumber(state, 3)), lua_tonumber(state, 4));
        }
    });
}

int LuaSetEZ2STRInfo(lua_State* lua)
{
    return Guarded(lua, [](lua_State* state) {
        CEffect* effect = Addressed(state, kClipId, 1);
        if (!effect) {
            return;
        }
        const double value = lua_tonumber(state, 3);
        // Number 0 has no restart here: like every number outside 47 to 50, it is ignored.
        switch (ToInt(lua_tonumber(state, 2))) {
        case 47:
            if (const char* text = lua_isstring(state, 3) ? lua_tolstring(state, 3, nullptr) : nullptr) {
                effect->SetFileName(text);
            }
            break;
        case 48: effect->SetRenderFlags(ToInt(value)); break;
        case 49: effect->SetScale(float(value)); break;
        // Limits the value to 0..1; a NaN fails both comparisons and gives 0.
        case 50: effect->SetAlpha(value >= 1 ? 1.0f : value > 0 ? float(value) : 0.0f); break;
        default: break;
        }
    });
}

void RegisterEffectToolLuaFunctions()
{
    SetMainLuaFunction("SetEmitterInfo", &LuaSetEmitterInfo);
    SetMainLuaFunction("SetAnimatedEmitterInfo", &LuaSetAnimatedEmitterInfo);
    SetMainLuaFunction("SetMagicFloorInfo", &LuaSetMagicFloorInfo);
    SetMainLuaFunction("SetEvilsPawInfo", &LuaSetEvilsPawInfo);
    SetMainLuaFunction("SetOtherEffectInfo", &LuaSetOtherEffectInfo);
    SetMainLuaFunction("SetEZ2STRInfo", &LuaSetEZ2STRInfo);
}
