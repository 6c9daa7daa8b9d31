// Look-ups that the main Lua state answers.
#include "state/clientstate.h"

#include "gamedata/luabridge.h"

int CClientState::GetRealWeaponId(int id)
{
    int result = id;
    if (!m_luaBridge || !m_luaBridge->Call("GetRealWeaponId", "d>d", id, &result)) {
        return id;
    }
    return result;
}
