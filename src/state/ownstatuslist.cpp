/*
 * Keeps the own character's statuses in one vector, in the order they were added. Additions go to
 * the back and removals close the gap, so the order survives both.
 */
#include "state/ownstatuslist.h"

#include <algorithm>
#include <cstdio>

COwnStatusList g_ownStatusList;

bool COwnStatusList::Add(
    std::uint32_t id, std::uint32_t key, std::uint32_t totalMs, std::uint32_t remainingMs, std::uint32_t nowMs,
    std::int32_t value)
{
    // The flag is static, so the message appears once per run, even if the list empties and fills
    // again.
    if (m_entries.size() >= kMaxEntries) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "quenmark: the own-status list is full; further statuses are not kept\n");
        }
        return false;
    }
    SOwnStatusEntry entry { id, key, totalMs, remainingMs, {}, value };
    entry.timer.Start(nowMs, remainingMs);
    // Only the exact value 9999 marks a lasting status; 9998 is an ordinary duration.
    entry.timer.lasting = remainingMs == SOwnStatusEntry::kLastingMs;
    m_entries.push_back(entry);
    return true;
}

std::size_t COwnStatusList::Remove(std::uint32_t id, bool byKey, std::uint32_t key)
{
    return std::erase_if(m_entries,
        [id, byKey, key](const SOwnStatusEntry& entry) { return entry.id == id && (!byKey || entry.key == key); });
}

void COwnStatusList::SetIconShown(std::uint32_t id, bool shown, std::uint32_t nowMs)
{
    if (!shown) {
        Remove(id, false, 0);
    } else if (!IsActive(id) && Add(id, 0, 0, 0, nowMs)) {
        // Add has just appended the entry, so back() is this icon. When the list is full Add gives
        // false, and the last entry, another status, stays unmarked.
        m_entries.back().iconOnly = true;
    }
}

bool COwnStatusList::RemoveFirstOf(std::span<const std::uint32_t> ids)
{
    // The list order decides, not the order of ids: with entries 5, 3 and ids 3, 5, entry 5 goes.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [ids](const SOwnStatusEntry& entry) {
        return std::find(ids.begin(), ids.end(), entry.id) != ids.end();
    });
    if (it == m_entries.end()) {
        return false;
    }
    m_entries.erase(it);
    return true;
}

bool COwnStatusList::IsActive(std::uint32_t id) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [id](const SOwnStatusEntry& entry) { return entry.id == id; });
}
