#pragma once

#include <cstdint>
#include <list>
#include <vector>

// Where a skill's icon is drawn in the shortcut bar or the quick-slot window: its slot index
// and its x and y within the window. The windows rebuild their lists whenever they draw.
struct SIconPlace {
    std::int32_t skillId = 0;
    std::int32_t slot = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A darkening pie over one icon place: it runs `totalMs` from `startMs` on the client clock
// (which wraps), `elapsedMs` of it already gone at the start.
struct SCooldownGauge {
    static constexpr std::uint32_t kColor = 0xAA000000u;
    SIconPlace place;
    std::uint32_t totalMs = 0;
    std::uint32_t startMs = 0;
    std::uint32_t elapsedMs = 0;
    std::uint32_t color = kColor;
};

// The cooldown of one shortcut id: when it ends (milliseconds of the clock, which wraps) and
// the shortcut entries that show it, each by its entry index. The shortcut windows add the
// display records; the client state removes them when the entry they show changes.
//
// The skill cool-down packets also give the record its total time (0 when unknown) and a pie
// gauge per icon place that shows the skill when the record is made, kept apart for the
// shortcut bar and the quick-slot window; those windows draw them.
struct SShortcutCooldown {
    std::uint32_t id = 0;
    std::uint32_t endMs = 0;
    std::list<int> shownAt;
    std::uint32_t totalMs = 0;
    std::vector<SCooldownGauge> shortcutGauges {};
    std::vector<SCooldownGauge> quickSlotGauges {};
};
