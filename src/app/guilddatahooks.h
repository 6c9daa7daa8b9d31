#pragma once

struct SClientStateHooks;

// Connects the guild and barter data with the client state and the emblem resource: the
// client state's construction makes the barter market manager and its guild look-ups read
// the own guild record and the guild manager; the guild data learn the player's character
// id from the client state; the emblem reader asks the guild manager about bad emblem names.
void SetGuildDataHooks(SClientStateHooks& hooks);
