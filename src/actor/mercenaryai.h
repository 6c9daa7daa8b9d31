#pragma once

#include "actor/companionai.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct lua_Debug;
struct lua_State;

// The requests a script sends the server, each limited per call of the script.
enum class AiRequest { Move, MoveToOwner, Attack, Skill, Count };

// The AI script host of one own companion: kind 0 the homunculus, 1 the mercenary. Owns one
// Lua 5.1 state that runs the companion's script file, with the script functions registered
// as globals, and calls its entry function "AI" with the companion's id at most every 140 ms.
// The scripts are the player's own files, so the state is a sandbox: no file, process or
// module access beyond reading scripts inside "AI", text chunks only, and a time and memory
// budget on every call. A script error shows an "AI.lua error" box and closes the state; the
// owner loads the script again on a later frame. The box is modal and holds the game, so an
// error already shown for the file as it was loaded is not shown again: a script that keeps
// failing shows each of its errors once until the file (or the chosen file) changes.
// Owned by the companion actor; main thread only.
class CMercenaryAI final : public ICompanionAi {
public:
    static constexpr std::uint32_t kRunIntervalMs = 140;
    static constexpr std::uint32_t kRestMotionMs = 3000;
    static constexpr int kRestAction = 29;
    // The budget of one load or call of the script.
    static constexpr std::uint32_t kCallBudgetMs = 100;
    static constexpr std::size_t kMemoryCapBytes = 64u << 20;
    // A script may send at most this many requests of each kind per call; a loop that sends
    // more floods the server.
    static constexpr int kRequestsPerCall = 4;

    explicit CMercenaryAI(int kind);
    ~CMercenaryAI() override;
    CMercenaryAI(const CMercenaryAI&) = delete;
    CMercenaryAI& operator=(const CMercenaryAI&) = delete;

    // 0 loaded and run, 1 no path given (the old state stays), 2 no state could be made, 3 the
    // file failed to load or its top level failed (the box is shown; the state stays open).
    int LoadScript(const char* path);
    // One step of the companion of that id: 1 when the script failed this time (the box is
    // shown and the state closed), else 0.
    int Run(std::uint32_t id);
    void CloseScript();
    // Registers the script functions of the host's kind in the state.
    void RegisterFunctions();

    bool HasState() const { return m_luaState != nullptr; }
    int Kind() const { return m_kind; }
    // Uses up one request of that kind for the running call; false when none is left.
    bool TakeRequest(AiRequest kind);

    // The host whose script is running now; null outside a call. The script functions read
    // their companion kind from it.
    static CMercenaryAI* Running();

private:
    // The state's allocator with the cap, and the instruction hook with the time budget.
    static void* Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);
    static void CountHook(lua_State* state, lua_Debug* debug);
    // Runs the function on top of the stack with `args` arguments under the budget; false
    // with the error text on top of the stack.
    bool ProtectedCall(int args);
    // Shows the error on top of the stack in the box, unless it was shown for the script file
    // as it was loaded, and pops it.
    void ReportError();

    lua_State* m_luaState = nullptr;
    std::uint32_t m_holdStart = 0;
    bool m_holding = false;
    std::uint32_t m_holdDuration = 0;
    int m_kind;
    std::uint32_t m_lastRunTime = 0;
    bool m_hasRun = false;
    std::size_t m_usedBytes = 0;
    std::uint32_t m_callStart = 0;
    std::uint32_t m_hooksThisCall = 0;
    std::array<int, std::size_t(AiRequest::Count)> m_requestsLeft {};
    std::string m_path;
    // The size and modification time of the script file when it was loaded.
    std::int64_t m_loadedModified = 0;
    std::uint64_t m_loadedSize = 0;
    // The script file whose errors were shown, as it was when loaded, and those errors.
    std::string m_shownPath;
    std::int64_t m_shownModified = 0;
    std::uint64_t m_shownSize = 0;
    std::vector<std::string> m_shownErrors;
    bool m_moreErrorsLogged = false;
};
