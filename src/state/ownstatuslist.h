#pragma once

#include "nlib/mstimer.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One status of the own character as the server reported it: its id, the key that tells
// entries of one id apart (0 where the id has none), the whole and the remaining duration as
// sent, and the span from its start on the client clock. A status sent with 9999 ms remaining
// lasts until the server ends it.
struct SOwnStatusEntry {
    static constexpr std::uint32_t kLastingMs = 9999;

    std::uint32_t id = 0;
    std::uint32_t key = 0;
    std::uint32_t totalMs = 0;
    std::uint32_t remainingMs = 0;
    SMsTimer timer;
    std::int32_t value = 0; // the first value the status came with
    // An icon that no server status stands behind: it has no end time at all.
    bool iconOnly = false;

    bool IsLasting() const { return timer.lasting; }
    // What is left at `nowMs` on the client clock; 0 once it ran out, the sent value while
    // lasting.
    std::uint32_t RemainingMs(std::uint32_t nowMs) const
    {
        if (timer.lasting) {
            return remainingMs;
        }
        const std::uint32_t elapsed = nowMs - timer.startMs;
        return elapsed >= timer.lengthMs ? 0 : timer.lengthMs - elapsed;
    }
};

// The own character's statuses in the order they started, with the stamp and value of the
// last start of status 373. One instance lives for the whole run (g_ownStatusList); main
// thread only.
class COwnStatusList {
public:
    // The most entries the list keeps: a server that only ever starts statuses cannot grow it
    // without end (normal play holds a few dozen).
    static constexpr std::size_t kMaxEntries = 256;

    // A status that started at `nowMs`; entries of the same id (and key, for keyed ids that
    // the caller marks) must have been removed first. False (and logged once) when the list is
    // full.
    bool Add(std::uint32_t id, std::uint32_t key, std::uint32_t totalMs, std::uint32_t remainingMs, std::uint32_t nowMs,
        std::int32_t value = 0);
    // Removes every entry of the id (with `key` only when `byKey`); gives the number removed.
    std::size_t Remove(std::uint32_t id, bool byKey, std::uint32_t key);
    bool IsActive(std::uint32_t id) const;
    // Shows or hides an icon that no server status stands behind (the equipped ammunition):
    // shown adds one entry of the id with no duration unless one is there, hidden removes
    // every entry of the id.
    void SetIconShown(std::uint32_t id, bool shown, std::uint32_t nowMs);
    // Removes the first entry, in list order, whose id is one of `ids`; false when none is.
    bool RemoveFirstOf(std::span<const std::uint32_t> ids);
    const std::vector<SOwnStatusEntry>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

    std::uint32_t status373Stamp = 0;
    // Set once the own character started the effects of the list; whoever clears it makes the
    // next start show them again.
    bool effectsStarted = false;
    std::int32_t status373Value = 0;

private:
    std::vector<SOwnStatusEntry> m_entries;
};

extern COwnStatusList g_ownStatusList;
