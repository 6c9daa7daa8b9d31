#pragma once

#include "nlib/saturating.h"

#include <algorithm>
#include <cstddef>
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

// Whether a list of at most `bound` entries refuses a new one: it is full and no entry matches.
template <typename List, typename Match> bool RefusesNew(const List& list, std::size_t bound, Match match)
{
    return list.size() >= bound && FindIn(list, match) == list.end();
}
