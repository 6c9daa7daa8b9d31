#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>

// An inclusive run of effect ids, the form in which the effect tables list their id sets.
struct SEffectIdRange {
    int first;
    int last;
};

inline bool InIdRanges(int effectId, std::span<const SEffectIdRange> ranges)
{
    return std::any_of(
        ranges.begin(), ranges.end(), [effectId](const SEffectIdRange& r) { return effectId >= r.first && effectId <= r.last; });
}

inline bool InIdRanges(int effectId, std::initializer_list<SEffectIdRange> ranges)
{
    return InIdRanges(effectId, std::span(ranges.begin(), ranges.size()));
}
