/*
 * Creates and closes one Lua state; Close resets the pointer, so closing twice is harmless and
 * Open can follow.
 */
#include "nlib/luastate.h"

#include <lua.hpp>

NLuaState::NLuaState()
    : m_state(luaL_newstate())
{
}

NLuaState::~NLuaState()
{
    Close();
}

bool NLuaState::Open()
{
    if (m_state) {
        return false;
    }
    m_state = luaL_newstate();
    return m_state != nullptr;
}

void NLuaState::Close()
{
    if (m_state) {
        lua_close(m_state);
        m_state = nullptr;
    }
}
