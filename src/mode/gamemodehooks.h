#pragma once

#include <functional>
#include <string_view>

// What the game mode reaches above its own library, set at start-up by the owners. An unset
// member means that part does not exist yet, as its comment says. Main thread only.
struct SGameModeHooks {
    // Sets the text of the wait window (window 6) with its two values. Unset: the wait window
    // keeps its own text.
    std::function<void(std::string_view text, int value1, int value2)> setWaitWndText;
};

void SetGameModeHooks(SGameModeHooks hooks);
const SGameModeHooks& GameModeHooks();
