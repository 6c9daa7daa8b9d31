#pragma once

#include "gamedata/luabridge.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct lua_State;

// How a table manager words the text its script's "main" gives with a false result.
enum class ETableScriptMessage {
    ErrorFound, // "error found :" directly followed by the text
    ErrorColon, // "error : " followed by the text
};

// What one table manager loads: its script (a name relative to the install root, Windows
// form allowed), the caption of its boxes, the row functions the script calls (registered as
// globals in this order) and how the script's verdict is read.
struct STableScript {
    std::string_view fileName;
    std::string_view caption;
    std::span<const SLuaFunction> rows;
    ETableScriptMessage message = ETableScriptMessage::ErrorFound;
    // False for the managers that count any "main" that ran without a Lua error as success.
    bool testsMainResults = true;
};

// Runs a table script in a temporary Lua state with the standard libraries: the file is read
// from the disk (never the archives), a precompiled chunk of a 32-bit compiler is translated
// first, the chunk runs, then "main" is called with no arguments and two results. Every row
// function is registered with `owner` as its one upvalue, so it fills the manager that asked
// (SRowArgs::Owner). True when the table loaded; otherwise one box captioned with the
// manager's name says why (none when no state could be made). The state is closed on every
// path; what the rows delivered before a failure stays in the manager.
bool LoadTableScript(const STableScript& script, void* owner);

// The arguments of a row function in script order (1 = the first). A row function expects a
// fixed number of arguments and takes the last `expected` ones on the stack, so with more
// arguments the leading extra ones are ignored; a position below the function's own frame
// (fewer arguments than expected) reads as nil. Texts are views of the Lua values, valid
// while the function runs. Nothing here raises a Lua error except Text on a number, which
// converts it in place as Lua does.
class SRowArgs {
public:
    SRowArgs(lua_State* state, int expected);

    bool IsNumber(int n) const; // a number or a text that reads as one
    bool IsString(int n) const; // a text or a number
    bool IsBoolean(int n) const;
    // The number truncated toward zero and clamped to the int range; 0 when it is none.
    int Int(int n) const;
    std::string_view Text(int n) const;
    bool Bool(int n) const;
    // The manager the load was asked for.
    template <class T> T& Owner() const { return *static_cast<T*>(OwnerPointer()); }

private:
    int Index(int n) const; // 0 for a position outside the frame
    void* OwnerPointer() const;

    lua_State* m_state;
    int m_base;
};

// The longest message a row function returns, as the buffer the scripts were written for.
inline constexpr std::size_t kRowMessageBytes = 2048;
inline constexpr const char* kRowGood = "good";

// Pushes a row function's two results (taken, message) and returns their count.
int PushRowResult(lua_State* state, bool taken, const char* message);
