#pragma once

struct SClientStateHooks;

// Points the client state's item hooks at the game data tables: the item information script
// and the item text tables it loads at start-up, the item names, colours and look-ups it
// answers from, and the player-name dictionary; also gives the text wrapping its item names.
void SetItemDataHooks(SClientStateHooks& hooks);
