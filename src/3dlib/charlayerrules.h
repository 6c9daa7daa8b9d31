#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

class CActRes;
class CMotion;

// Small rules the three character layer drawers share.

// Action indexes 32 to 39 and 80 to 95, where weapons and shields are shown.
bool IsBattleAction(int action);
// The lua-free frame of an animated headgear: with h and k the motion counts of the action in
// the head's and the item's action file, nothing unless 0 < h < k and k is a multiple of h;
// else the item's motion shown = (time since clockMs / 24 / the item's whole delay, 4 when it
// is not positive) mod (k / h) + motion x (k / h), written to `shown`.
const CMotion* StartItemAnimation(
    const CActRes* head, const CActRes* item, int action, int motion, std::uint32_t clockMs, int& shown);
// When both motions have attach points and their first ones carry the same attribute, the
// distance from `to`'s first point to `from`'s (from - to) and true; else false.
bool AttachOffset(const CMotion& from, const CMotion& to, int& dx, int& dy);
// value / scale truncated, where the scale is a clip zoom from a file: a scale of 1 leaves the
// value, and a zero, NaN or infinite scale (or a quotient beyond 32 bits) leaves it too.
int DivideByClipScale(int value, float scale);

// The headgear layers that the scripts order, ascending by priority, at most one per
// priority. Entry is a record with a `quad` (SCharLayerQuad). A character files at most one
// entry per draw slot, so the entries live in place: no allocation in the frame loop.
template <class Entry> class CPriorityLayers {
public:
    static constexpr std::size_t kMaxEntries = 9;

    // Files the entry; false (and nothing filed) when the priority is taken already or every
    // place is.
    bool File(int priority, const Entry& entry)
    {
        std::size_t at = 0;
        while (at < m_count && m_entries[at].first < priority) {
            ++at;
        }
        if ((at < m_count && m_entries[at].first == priority) || m_count == kMaxEntries) {
            return false;
        }
        for (std::size_t i = m_count; i > at; --i) {
            m_entries[i] = m_entries[i - 1];
        }
        m_entries[at] = { priority, entry };
        ++m_count;
        return true;
    }
    // Gives every entry the largest depths of all entries, each later one 10^-6 above the one
    // before (the step added to a running float), then hands the entries over in order.
    template <class Fn> void Drain(Fn&& draw)
    {
        float maxBottom = 0;
        float maxTop = 0;
        for (std::size_t i = 0; i < m_count; ++i) {
            maxBottom = std::max(maxBottom, m_entries[i].second.quad.wBottom);
            maxTop = std::max(maxTop, m_entries[i].second.quad.wTop);
        }
        float step = 0;
        for (std::size_t i = 0; i < m_count; ++i) {
            Entry& entry = m_entries[i].second;
            entry.quad.wBottom = maxBottom + step;
            entry.quad.wTop = maxTop + step;
            step += 0.000001f;
            draw(entry);
        }
        m_count = 0;
    }
    void Clear() { m_count = 0; }

private:
    std::array<std::pair<int, Entry>, kMaxEntries> m_entries;
    std::size_t m_count = 0;
};
