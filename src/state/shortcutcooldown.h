#pragma once

#include <cstdint>
#include <list>

// The cooldown of one shortcut id: when it ends (milliseconds of the clock, which wraps) and
// the shortcut entries that show it, each by its entry index. The shortcut windows add the
// display records; the client state removes them when the entry they show changes.
struct SShortcutCooldown {
    std::uint32_t id = 0;
    std::uint32_t endMs = 0;
    std::list<int> shownAt;
};
