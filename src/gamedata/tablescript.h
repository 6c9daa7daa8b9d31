#pragma once

#include "gamedata/luabridge.h"

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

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
    // Loaded only when `fileName` cannot be read or compiled; its error is then the one shown.
    std::string_view fallbackFileName = {};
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
    // The number as Lua holds it; 0 when it is none.
    double Number(int n) const;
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

// One argument test of a row: the argument's position, whether it must be a number
// (lua_isnumber) or a text (lua_isstring), and the message when it is not.
struct SRowCheck {
    int n;
    bool number;
    const char* failure;
};
// The message of the first failing check in the order given; null when every check passes.
const char* FirstFailedCheck(const SRowArgs& args, std::span<const SRowCheck> checks);

// The longest message a row function returns, as the buffer the scripts were written for.
inline constexpr std::size_t kRowMessageBytes = 2048;
inline constexpr const char* kRowGood = "good";

// Pushes a row function's two results (taken, message) and returns their count.
int PushRowResult(lua_State* state, bool taken, const char* message);

// Answers a row: with a null `failure` the row is taken by running `apply` and the message is
// "good"; otherwise nothing is taken and `failure` (cut to the row buffer) is the message. The
// texts are plain C values, because a Lua error may unwind past them, and `apply` runs inside
// a try, so a failed allocation answers false instead of crossing Lua's C frames. `apply` may
// return a failure text of its own (const char*, null for success).
template <class Apply> int TakeRow(lua_State* state, const char* failure, Apply apply)
{
    char message[kRowMessageBytes];
    std::snprintf(message, sizeof(message), "%s", failure ? failure : kRowGood);
    bool taken = failure == nullptr;
    if (taken) {
        try {
            if constexpr (std::is_same_v<decltype(apply()), void>) {
                apply();
            } else if (const char* refused = apply()) {
                taken = false;
                std::snprintf(message, sizeof(message), "%s", refused);
            }
        } catch (...) {
            taken = false;
            std::snprintf(message, sizeof(message), "out of memory");
        }
    }
    return PushRowResult(state, taken, message);
}

// What a manager operation behind a row answers: whether it took the row and why not.
struct STableAnswer {
    bool ok = true;
    std::string message = kRowGood;
};

// Takes a row through a manager operation that answers for itself; a refusal's message is
// put into `failureFormat` (one %s).
template <class Operation> int TakeAnsweredRow(lua_State* state, const char* failureFormat, Operation operation)
{
    char refused[kRowMessageBytes];
    return TakeRow(state, nullptr, [&]() -> const char* {
        const STableAnswer answer = operation();
        if (answer.ok) {
            return nullptr;
        }
        std::snprintf(refused, sizeof(refused), failureFormat, answer.message.c_str());
        return refused;
    });
}

// A refused row whose message is formatted first (printf rules; the values are the program's).
template <class... Values> int RefuseRow(lua_State* state, const char* format, Values... values)
{
    char failure[kRowMessageBytes];
    std::snprintf(failure, sizeof(failure), format, values...);
    return PushRowResult(state, false, failure);
}
