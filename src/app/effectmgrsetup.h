#pragma once

// The effect manager's row of the start-up chain: makes the manager and links it with the
// renderer's end-of-frame flush, the world and the actors. False when the manager cannot be
// made. DestroyEffectMgr unlinks it and destroys it.
bool CreateEffectMgr();
void DestroyEffectMgr();

struct SGameModeHooks;
// The game mode's registry-effect members, set when the game mode is installed and cleared
// when it is removed; the other members keep what their owners set.
void SetEffectModeHooks(SGameModeHooks& hooks);
void ClearEffectModeHooks(SGameModeHooks& hooks);
