/*
 * Makes a coroutine on an owner's state; a failed Create drops the earlier pointer.
 */
#include "nlib/luathread.h"

#include "nlib/luastate.h"

#include <lua.hpp>

NLuaThread::NLuaThread(NLuaState& owner)
{
    Create(owner);
}

bool NLuaThread::Create(NLuaState& owner)
{
    m_thread = owner.Get() ? lua_newthread(owner.Get()) : nullptr;
    return m_thread != nullptr;
}
