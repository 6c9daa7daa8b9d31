#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// What the game mode reaches above its own library, set at start-up by the owners. An unset
// member means that part does not exist yet, as its comment says. Main thread only.
struct SGameModeHooks {
    // Rebuilds the own character's status icons from the own-status list. Unset: there is no
    // status-icon display.
    std::function<void()> rebuildOwnStatusIcons;
    // The registry effects of the effect manager, by owner's server id. Unset: the effect
    // manager makes no effect (and so finds and removes none).
    std::function<void(std::uint32_t ownerId, int effectId)> createRegistryEffect;
    std::function<void(std::uint32_t ownerId, int effectId)> removeRegistryEffect;
};

void SetGameModeHooks(SGameModeHooks hooks);
const SGameModeHooks& GameModeHooks();
