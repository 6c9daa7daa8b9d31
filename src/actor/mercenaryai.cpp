/*
 * Hosts a Lua state for one companion and steps its script under limits on time, memory and
 * requests. LoadScript builds the state and runs the file's top level; Run then waits for blocking
 * motions and holds, keeps the minimum interval and calls the entry function. Both go through
 * ProtectedCall, which sets a fresh budget that CountHook and TakeRequest draw on. After a failure
 * ReportError must read the message before the state is closed, since the text lives on the Lua
 * stack.
 */
#include "actor/mercenaryai.h"

#include "actor/actorhost.h"
#include "actor/aiscriptsandbox.h"
#include "actor/gameactor.h"

#include "gamedata/luabridge.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr const char* kErrorCaption = "AI.lua error";
// The count hook runs every this many instructions; the cap ends a call that runs this many
// hooks even when the clock stands still (tests, or a stalled clock).
constexpr int kHookInstructions = 1000;
constexpr std::uint32_t kMaxHooksPerCall = 10000;
// The errors shown for one script file; a script that fails in more ways than this (an error
// text that names a changing value) shows no further box until the file changes.
constexpr std::size_t kShownErrorsPerFile = 8;

CMercenaryAI* s_running = nullptr;

// Calls the script's "AI" with the id; inside the protected call, since even reading a global
// may run a script's metamethod.
int CallEntry(lua_State* state)
{
    lua_getglobal(state, "AI");
    lua_pushvalue(state, 1);
    lua_call(state, 1, 0);
    return 0;
}

// The size and modification time of the file under a name; zeros when there is none.
void FileStamp(const std::string& path, std::int64_t& modified, std::uint64_t& size)
{
    modified = 0;
    size = 0;
    const auto resolved = plat::ResolvePath(path, plat::PathUse::Read);
    std::error_code error;
    // The error-code overloads are used so that a file system failure gives zeros instead of
    // throwing.
    if (!resolved || !std::filesystem::is_regular_file(*resolved, error)) {
        return;
    }
    size = std::filesystem::file_size(*resolved, error);
    modified = std::int64_t(std::filesystem::last_write_time(*resolved, error).time_since_epoch().count());
}

} // namespace

CMercenaryAI::CMercenaryAI(int kind) : m_kind(kind) { }

CMercenaryAI::~CMercenaryAI()
{
    CloseScript();
}

CMercenaryAI* CMercenaryAI::Running()
{
    return s_running;
}

void CMercenaryAI::CloseScript()
{
    if (m_luaState) {
        lua_close(m_luaState);
        m_luaState = nullptr;
        // Reset only after lua_close, which frees its blocks through Allocate and so still changes
        // the count.
        m_usedBytes = 0;
    }
}

// Follows Lua's allocator contract: size 0 frees, and null refuses a request.
void* CMercenaryAI::Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto* host = static_cast<CMercenaryAI*>(self);
    if (newSize == 0) {
        std::free(block);
        host->m_usedBytes -= block ? oldSize : 0;
        return nullptr;
    }
    const std::size_t before = block ? oldSize : 0;
    // Only growth is refused, since Lua assumes that shrinking a block cannot fail. With 60 MiB in
    // use, growing a 4 MiB block to 9 MiB would make 65 MiB and is turned down.
    if (newSize > before && host->m_usedBytes - before + newSize > kMemoryCapBytes) {
        return nullptr;
    }
    void* moved = std::realloc(block, newSize);
    if (moved) {
        host->m_usedBytes = host->m_usedBytes - before + newSize;
    }
    return moved;
}

void CMercenaryAI::CountHook(lua_State* state, lua_Debug* /*debug*/)
{
    void* self = nullptr;
    // The allocator's user pointer is the host itself, which is how this static hook finds its
    // counters.
    lua_getallocf(state, &self);
    auto* host = static_cast<CMercenaryAI*>(self);
    ++host->m_hooksThisCall;
    // The unsigned difference stays right when the millisecond clock wraps. The hook cap equals
    // about ten million instructions.
    if (plat::Ms32() - host->m_callStart > kCallBudgetMs || host->m_hooksThisCall > kMaxHooksPerCall) {
        // From now on every instruction fails, so a script that catches the error with pcall
        // or in a coroutine cannot go on looping.
        lua_sethook(state, &CountHook, LUA_MASKCOUNT, 1);
        luaL_error(state, "the script ran past its time budget");
    }
}

bool CMercenaryAI::ProtectedCall(int args)
{
    // The previous host is put back afterwards, so one host's call may run inside another's.
    CMercenaryAI* const outer = s_running;
    s_running = this;
    m_callStart = plat::Ms32();
    m_hooksThisCall = 0;
    m_requestsLeft.fill(kRequestsPerCall);
    // Set again for every call, because an overrun leaves the hook firing at each instruction.
    lua_sethook(m_luaState, &CountHook, LUA_MASKCOUNT, kHookInstructions);
    const int status = lua_pcall(m_luaState, args, 0, 0);
    s_running = outer;
    return status == 0;
}

void CMercenaryAI::ReportError()
{
    const char* text = lua_tostring(m_luaState, -1);
    // Copied before the pop, after which Lua may collect the string.
    const std::string message = std::string(text ? text : "(error object is not a string)") + "\n";
    lua_pop(m_luaState, 1);
    // A different path, time or size counts as a new file and starts with an empty list of shown
    // errors.
    if (m_path != m_shownPath || m_loadedModified != m_shownModified || m_loadedSize != m_shownSize) {
        m_shownPath = m_path;
        m_shownModified = m_loadedModified;
        m_shownSize = m_loadedSize;
        m_shownErrors.clear();
        m_moreErrorsLogged = false;
    }
    if (std::find(m_shownErrors.begin(), m_shownErrors.end(), message) != m_shownErrors.end()) {
        return;
    }
    if (m_shownErrors.size() == kShownErrorsPerFile) {
        if (!m_moreErrorsLogged) {
            m_moreErrorsLogged = true;
            std::fprintf(stderr, "%s: %s fails in more ways; the further errors are not shown\n", kErrorCaption,
                m_path.c_str());
        }
        return;
    }
    m_shownErrors.push_back(message);
    LuaMessageBox(kErrorCaption, message);
}

int CMercenaryAI::LoadScript(const char* path)
{
    if (!path || !*path) {
        return 1;
    }
    CloseScript();
    m_path = path;
    // Stamped before the script runs, so an error is matched with the file as it was loaded.
    FileStamp(m_path, m_loadedModified, m_loadedSize);
    // The state keeps this pointer for its allocator, so the host must stay at the same address
    // while the state is open.
    m_luaState = lua_newstate(&Allocate, this);
    if (!m_luaState) {
        return 2;
    }
    OpenAiSandbox(m_luaState);
    // The functions are registered before the file runs, since its top-level code may already call
    // them.
    RegisterFunctions();
    lua_pushcfunction(m_luaState, &RunAiScriptFile);
    lua_pushstring(m_luaState, m_path.c_str());
    if (!ProtectedCall(1)) {
        ReportError();
        return 3;
    }
    return 0;
}

int CMercenaryAI::Run(std::uint32_t id)
{
    IActorHost* host = ActorHost();
    const CWorld* world = host ? host->World() : nullptr;
    auto* actor = world ? dynamic_cast<CGameActor*>(world->GetGameActorByAID(id)) : nullptr;
    if (!actor) {
        return 0;
    }
    // Action kinds 2 and 7 must finish their motion before anything else happens; then the
    // companion goes to action 0.
    if (actor->m_actionKind == 2 || actor->m_actionKind == 7) {
        if (!actor->m_motionDone) {
            return 0;
        }
        actor->SetAction(0, 1);
    }
    const std::uint32_t now = plat::Ms32();
    int& pending = g_clientState.m_companionAi.homunPendingAction;
    if (m_holding) {
        if (now - m_holdStart > m_holdDuration) {
            actor->SetAction(0, 1);
            if (m_kind == 0) {
                pending = 0;
            }
            m_holding = false;
            m_holdStart = 0;
            m_holdDuration = 0;
        }
    } else if (m_kind == 0 && pending != 0) {
        m_holding = true;
        m_holdStart = now;
        // Only the rest action sets a duration. Any other pending action holds for 0 ms, so it
        // ends at the first step at which the clock has moved on.
        if (pending == kRestAction) {
            actor->SetMotionDelay(CClientState::IsJob6048To6052(g_clientState.m_homunInfo.job) ? 48 : 56, 4, 0);
            m_holdDuration = kRestMotionMs;
        }
        return 0;
    }
    // m_hasRun lets the first call through whatever the clock reads.
    if (m_hasRun && now - m_lastRunTime < kRunIntervalMs) {
        return 0;
    }
    m_hasRun = true;
    m_lastRunTime = now;
    if (!m_luaState) {
        return 0;
    }
    lua_pushcfunction(m_luaState, &CallEntry);
    // A double holds every 32-bit id exactly.
    lua_pushnumber(m_luaState, double(id));
    if (!ProtectedCall(1)) {
        ReportError();
        CloseScript();
        return 1;
    }
    return 0;
}

bool CMercenaryAI::TakeRequest(AiRequest kind)
{
    int& left = m_requestsLeft[std::size_t(kind)];
    // With 4 requests allowed, the fifth logs a line and sets -1, and later ones are dropped
    // silently until ProtectedCall refills the count.
    if (left == 0) {
        std::fprintf(stderr, "AI: the script sent more than %d requests of one kind in one call; the rest are dropped\n",
            kRequestsPerCall);
        left = -1;
    }
    if (left < 0) {
        return false;
    }
    --left;
    return true;
}
