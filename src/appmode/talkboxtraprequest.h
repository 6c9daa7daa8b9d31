#pragma once

#include <cstdint>

// Game-mode message 131: the talk-box trap's pending skill request and the message it is to
// hold. The text points to the typed message (zero-terminated) and, like the record, is valid
// only during the call; the game mode copies what it sends.
struct STalkboxTrapRequest {
    std::int32_t skillId = 0;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::int32_t skillLevel = 0;
    const char* text = "";
};
