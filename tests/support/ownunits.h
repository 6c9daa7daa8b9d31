#pragma once

#include "state/clientstate.h"

#include <cstddef>

// Makes ids the player's own units where their packets would put them: the pet, the
// homunculus, the mercenary and the elemental; -1 stands for a unit the player lacks.
inline void SetOwnUnit(std::size_t slot, int id, CClientState& state = g_clientState)
{
    switch (slot) {
    case 0: state.m_petAid = id == -1 ? 0 : id; break;
    case 1: state.m_homun.m_id = id; break;
    case 2: state.m_merc.m_id = id; break;
    default: state.m_elementalInfo.id = id; break;
    }
}

inline void SetOwnUnits(int pet, int homun, int merc, int elemental, CClientState& state = g_clientState)
{
    const int ids[] = { pet, homun, merc, elemental };
    for (std::size_t slot = 0; slot < 4; ++slot) {
        SetOwnUnit(slot, ids[slot], state);
    }
}
