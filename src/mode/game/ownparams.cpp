/*
 * Turns parameter numbers into references to the client state's own values, by offset or slot
 * table, without checking ranges.
 */
#include "mode/game/ownparams.h"

#include "state/clientstate.h"

#include <array>
#include <cstddef>

namespace {

// Where each combat parameter 41..54 is kept among the own combat values.
constexpr std::array<std::size_t, 14> kCombatSlots { 1, 6, 7, 8, 4, 5, 2, 9, 10, 11, 13, 12, 0, 3 };

} // namespace

int& OwnStatParam(int type)
{
    return g_clientState.m_own.m_baseStats[static_cast<std::size_t>(type - kFirstStatParam)];
}

int& OwnCombatParam(int type)
{
    // The slot order is not the number order: 41 goes to slot 1, 53 to slot 0.
    return g_clientState.m_own.m_combatParams[kCombatSlots[static_cast<std::size_t>(type - kFirstCombatParam)]];
}

void StoreOwnStat(int type, int value)
{
    OwnStatParam(type) = value;
    g_clientState.RefreshItemWnd();
}

void StoreOwnCombat(int type, int value)
{
    OwnCombatParam(type) = value;
    g_clientState.RefreshItemWnd();
}
