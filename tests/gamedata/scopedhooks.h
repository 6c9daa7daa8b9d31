#pragma once

#include "gamedata/gamedatahooks.h"

// Sets the game data hooks for one test and removes them after it.
class ScopedGameDataHooks {
public:
    explicit ScopedGameDataHooks(const SGameDataHooks& hooks) { SetGameDataHooks(hooks); }
    ~ScopedGameDataHooks() { SetGameDataHooks({}); }
    ScopedGameDataHooks(const ScopedGameDataHooks&) = delete;
    ScopedGameDataHooks& operator=(const ScopedGameDataHooks&) = delete;
};
