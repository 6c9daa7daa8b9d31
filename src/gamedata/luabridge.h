#pragma once

#include "gamedata/luacallarg.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class NLuaState;
struct SLuaTableKey;
struct lua_State;
using lua_CFunction = int (*)(lua_State*);

// A C function that Open registers as a global of every bridge's state. Lua raises its
// errors with longjmp, which skips C++ destructors: such a function checks all its arguments
// (luaL_check*) before it creates any object with a destructor, and lets no exception out.
struct SLuaFunction {
    const char* name;
    lua_CFunction function;
};

// CLuaBridge owns one Lua 5.1 state and is the one road by which the program runs its data
// scripts and calls Lua functions by name. The client state owns the main instance. Every
// operation runs its Lua work inside a protected call, so a script error, an erroring
// metamethod or a failed allocation is reported and the state stays usable; the stack is
// empty between two operations. Main thread only.
class CLuaBridge {
public:
    CLuaBridge();
    ~CLuaBridge();
    CLuaBridge(const CLuaBridge&) = delete;
    CLuaBridge& operator=(const CLuaBridge&) = delete;

    // The functions every Open registers, in this order. The table is not copied; it must
    // stay alive (a constant table). Set at start-up by the owner of the functions.
    static void SetRegisteredFunctions(std::span<const SLuaFunction> functions);

    // Closes an open state, then makes a new one with the standard libraries (their chunk
    // loaders checked, gamedata/luachunkloaders.h) and the registered functions. False, and
    // no state, when that fails.
    bool Open();
    // Closes the state; harmless without one.
    void Close();
    bool IsOpen() const;
    // The state for the few callers that work on the stack themselves (IsTableEntryTable's
    // callers); null when none is open. Such a caller may change the scripts, so the script
    // generation moves on.
    lua_State* GetState() const;

    // A number, unique within the process, that changes whenever the scripts may have
    // changed: the state opened or closed, a script run, the raw state or a coroutine handed
    // out. Callers keep answers of script functions only while it stays the same (the data
    // scripts answer the same arguments the same way).
    std::uint64_t ScriptGeneration() const { return m_generation; }

    // Finds, reads and runs one script: "LuaFiles514\" + name unless diskOnly, then ".lub",
    // or ".lua" when no ".lub" exists. underDataFolder looks below "data\" (CFile), else the
    // name is used as it stands (CFileMgr); diskOnly searches the disk only. A precompiled
    // chunk under "SaveData\" is refused, since the program only ever writes source there.
    // Precompiled chunks of a 32-bit compiler are translated to this host's layout first.
    // False without a box when neither file exists; false with a box captioned with the name
    // when the chunk does not load or run.
    bool LoadFile(std::string_view name, bool underDataFolder, bool diskOnly);

    // Calls the global function `name`. The signature lists argument letters, optionally
    // followed by ">" and result letters: b (an integer whose low byte is pushed as a
    // boolean; result bool*), d (32-bit integer; result int*, truncated and clamped, 0 for a
    // value that is no number, or std::optional<int>*, empty for such a value), l
    // (double; result double*), s (text; result std::string* or std::optional<std::string>*,
    // copied). The values follow in the same order: the arguments, then the result places.
    // An unknown letter is shown as "invalid option (x)" and skipped, the call still runs; a
    // value that does not fit its letter refuses the whole call with that box. False when no
    // state is open, the call was refused or failed (a box captioned with the name shows
    // Lua's error, for each function only its first failure); the result places then keep
    // their values.
    template <class... Args> bool Call(const char* name, std::string_view signature, const Args&... args)
    {
        const SLuaCallArg values[] = { MakeLuaCallArg<std::decay_t<const Args>>(args)..., SLuaCallArg {} };
        return CallFunction(nullptr, name, signature, std::span(values, sizeof...(Args)));
    }
    // The same for the function stored under `name` in the global table `table`.
    template <class... Args>
    bool CallTableFunc(const char* table, const char* name, std::string_view signature, const Args&... args)
    {
        const SLuaCallArg values[] = { MakeLuaCallArg<std::decay_t<const Args>>(args)..., SLuaCallArg {} };
        return CallFunction(table, name, signature, std::span(values, sizeof...(Args)));
    }

    // The global as an int (truncated, clamped): 0 without a state, -1 when it is neither a
    // number nor a numeric text.
    int GetGlobalNumber(const char* name);
    // The global's text (a number as Lua writes it); empty without a state or another value.
    std::string GetGlobalString(const char* name);
    bool IsTable(const char* name);
    bool IsFunction(const char* name);
    // The number under an integer or text key of a global table: 0 without a state, -1 when
    // the global is no table or the value no number.
    int GetTableNumber(const char* table, int key);
    int GetTableNumber(const char* table, std::string_view key);
    // The text under a key of a global table; empty when nothing is found.
    std::string GetTableString(const char* table, int key);
    std::string GetTableString(const char* table, std::string_view key);

    // For callers walking nested tables: looks the key up (raw, without metamethods) in the
    // table on top of the stack and leaves the value found above it. True when that value is
    // a table; false without a state or when the top is no table (nothing pushed then).
    bool IsTableEntryTable(int key);
    bool IsTableEntryTable(std::string_view key);
    void ResetStack();

    // A new coroutine of the state, anchored in the registry; the reference is stored in
    // `reference`. Null without a state.
    lua_State* NewThread(int* reference);

private:
    bool CallFunction(
        const char* table, const char* name, std::string_view signature, std::span<const SLuaCallArg> values);
    bool LookUp(const char* table, const SLuaTableKey* key, char want, double* number, std::string* text);
    bool IsEntryTable(const SLuaTableKey& key);
    void ReportFailedCall(const char* table, const char* name, const std::string& error);
    bool RunChunk(std::string_view caption, const std::uint8_t* bytes, std::size_t size);
    // The state without moving the script generation on; null when none is open.
    lua_State* State() const;
    void NextGeneration() const;

    std::unique_ptr<NLuaState> m_state;
    mutable std::uint64_t m_generation = 0;
    // The functions whose failed call has been reported. A script function that fails fails
    // again on every frame that asks it; it is reported the first time only, so that a broken
    // script can neither stop play behind a wall of boxes nor flood the log.
    std::set<std::string, std::less<>> m_failedFunctions;
};

// The error sink of the bridge: an OK box without an owner window; once play has begun, a log
// line on standard error and the same line ("caption: text") through the line hook instead.
void LuaMessageBox(std::string_view caption, std::string_view text);

// Where the bridge's errors are shown during play without stopping it: the chat window. The
// application frame sets it for the time of play; unset, errors open a box as at start-up.
using LuaErrorLineFn = void (*)(const std::string& line);
void SetLuaErrorLine(LuaErrorLineFn show);
// Every distinct line shown through the line hook since the program started, so that a run
// can be checked afterwards for script errors that only reached the chat window and the log.
std::vector<std::string> ShownLuaErrorLines();

// While one exists, the bridge's error boxes are counted instead of shown: a loader that
// calls one Lua function thousands of times boxes only its first failure, so a broken script
// cannot stop start-up behind a wall of boxes. Main thread only; they nest.
class CLuaErrorBoxMute {
public:
    CLuaErrorBoxMute();
    ~CLuaErrorBoxMute();
    CLuaErrorBoxMute(const CLuaErrorBoxMute&) = delete;
    CLuaErrorBoxMute& operator=(const CLuaErrorBoxMute&) = delete;
    // The boxes held back since this one was made.
    int MutedBoxes() const;

private:
    int m_mutedBefore;
};
