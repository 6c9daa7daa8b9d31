#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

class CActRes;
class CMotion;

// Small rules the three character layer drawers share.

// Action indexes 32 to 39 and 80 to 95, where weapons and shields are shown.
bool IsBattleAction(int action);
// The bottom headgear views 331 and 1931 cover the head, which is then not drawn.
bool IsHeadHiddenByHeadgear(int bottomGear);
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
// priority. Entry is a record with a `quad` (SCharLayerQuad).
template <class Entry> class CPriorityLayers {
public:
    // Files the entry; false (and nothing filed) when the priority is taken already.
    bool File(int priority, const Entry& entry)
    {
        auto at = m_entries.begin();
        while (at != m_entries.end() && at->first < priority) {
            ++at;
        }
        if (at != m_entries.end() && at->first == priority) {
            return false;
        }
        m_entries.insert(at, { priority, entry });
        return true;
    }
    // Gives every entry the largest depths of all entries, each later one 10^-6 above the one
    // before (the step added to a running float), then hands the entries over in order.
    template <class Fn> void Drain(Fn&& draw)
    {
        float maxBottom = 0;
        float maxTop = 0;
        for (const auto& entry : m_entries) {
            maxBottom = std::max(maxBottom, entry.second.quad.wBottom);
            maxTop = std::max(maxTop, entry.second.quad.wTop);
        }
        float step = 0;
        for (auto& entry : m_entries) {
            entry.second.quad.wBottom = maxBottom + step;
            entry.second.quad.wTop = maxTop + step;
            step += 0.000001f;
            draw(entry.second);
        }
        m_entries.clear();
    }
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::pair<int, Entry>> m_entries;
};
