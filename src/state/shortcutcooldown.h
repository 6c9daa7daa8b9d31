#pragma once

#include <algorithm>
#include <cstdint>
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

// The cooldown of one shortcut id: when it ends (milliseconds of the clock, which wraps), its
// total time (0 when unknown) and a pie gauge per icon place that shows it, kept apart for the
// shortcut bar and the quick-slot window. The skill cool-down packets make the record with
// the gauges of the places that show the skill then; those windows draw the gauges, add and
// move them as icons are dropped, and the client state removes a bar gauge when the entry
// it shows changes.
struct SShortcutCooldown {
    std::uint32_t id = 0;
    std::uint32_t endMs = 0;
    std::uint32_t totalMs = 0;
    std::vector<SCooldownGauge> shortcutGauges {};
    std::vector<SCooldownGauge> quickSlotGauges {};
};

// Takes the first gauge drawn at the visible slot index; false when there is none.
inline bool EraseGaugeAt(std::vector<SCooldownGauge>& gauges, int slot)
{
    const auto found
        = std::find_if(gauges.begin(), gauges.end(), [slot](const SCooldownGauge& g) { return g.place.slot == slot; });
    if (found == gauges.end()) {
        return false;
    }
    gauges.erase(found);
    return true;
}
