#pragma once

#include <cstdint>

// The guard that the NPC conversation's next button and choice OK share: a press within
// 300 ms of the last accepted one is dropped, so a double click never answers two pages.
// "Never pressed" is a flag, not a zero stamp, so the first press after start is accepted
// and the clock may wrap. One process-wide instance; main thread only.
struct SNpcPressGuard {
    static constexpr std::uint32_t kMinGapMs = 300;

    bool pressed = false;
    std::uint32_t stampMs = 0;

    // True, and `nowMs` becomes the stamp, when the press is accepted.
    bool TryPress(std::uint32_t nowMs);
};

SNpcPressGuard& NpcPressGuard();

// The NPC windows refuse every input while the mail compose window is open: true after the
// chat line that asks the player to close it has been shown.
bool RefuseWhileComposingMail();
