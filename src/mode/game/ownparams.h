#pragma once

// The own character's numbered parameters as the map server sends them, kept in the client
// state: the six base statistics (13..18) and the fourteen combat values (41..54).
constexpr int kFirstStatParam = 13;
constexpr int kLastStatParam = 18;
constexpr int kFirstCombatParam = 41;
constexpr int kLastCombatParam = 54;

// The stored field of a base statistic or combat parameter (numbers inside their ranges).
int& OwnStatParam(int type);
int& OwnCombatParam(int type);
// Stores the value and refreshes the item windows.
void StoreOwnStat(int type, int value);
void StoreOwnCombat(int type, int value);
