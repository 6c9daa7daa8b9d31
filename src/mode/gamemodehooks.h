#pragma once

#include <functional>

class CGameMode;

// What the game mode reaches above its own library, set at start-up by the owners. An unset
// member means that part does not exist yet, as its comment says. Main thread only.
struct SGameModeHooks {
    // Dispatches every whole packet the map server sent to its handler. Unset: whole packets
    // are taken and dropped (each id logged once), so the link stays drained.
    std::function<void(CGameMode& mode)> processPackets;
};

void SetGameModeHooks(SGameModeHooks hooks);
const SGameModeHooks& GameModeHooks();
