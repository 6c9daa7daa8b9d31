#pragma once

class NLuaState;
struct lua_State;

// NLuaThread holds a Lua coroutine thread made from an NLuaState. It does not own the
// thread: the thread is pushed on the owner state's stack and lives while something there
// refers to it, and dies with the state at the latest. It must not outlive its owner.
class NLuaThread {
public:
    NLuaThread() = default;
    // As Create.
    explicit NLuaThread(NLuaState& owner);
    virtual ~NLuaThread() = default;

    bool IsOk() const { return m_thread != nullptr; }
    lua_State* Get() const { return m_thread; }

    // Makes a new thread on the owner's state. False, and no thread, when the owner has no
    // state.
    bool Create(NLuaState& owner);

private:
    lua_State* m_thread = nullptr;
};
