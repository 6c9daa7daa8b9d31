#pragma once

struct lua_State;

// NLuaState owns one private Lua state for as long as the holder lives. A table loader
// keeps it on its stack, so every return path closes the state. No library is opened; the
// user opens what it needs. Main thread only.
class NLuaState {
public:
    // Creates a state; IsOk tells whether it could be made.
    NLuaState();
    virtual ~NLuaState();
    NLuaState(const NLuaState&) = delete;
    NLuaState& operator=(const NLuaState&) = delete;

    bool IsOk() const { return m_state != nullptr; }
    lua_State* Get() const { return m_state; }

    // Creates a state in a holder that has none. False when the state could not be made,
    // or when the holder already has one (which stays untouched).
    bool Open();
    // Closes the state when there is one.
    void Close();

private:
    lua_State* m_state = nullptr;
};
