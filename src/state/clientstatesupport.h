#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

// Small helpers that several of the client state's files share.

// Whether value lies in low..high, both included.
constexpr bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// The text a settable builder makes, or an empty text while it is unset.
template <class Builder, class... Args> std::string Build(Builder builder, Args... args)
{
    return builder ? builder(args...) : std::string();
}

// Runs a settable step, or nothing while it is unset.
inline void RunIfSet(void (*step)())
{
    if (step) {
        step();
    }
}

// The first entry of a list that matches.
template <typename List, typename Match> auto FindIn(List& list, Match match)
{
    return std::find_if(list.begin(), list.end(), match);
}

// Counts and amounts come from the server: a sum or difference past the int range stays at its
// end.
inline int ClampedCount(std::int64_t count)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
