#pragma once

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
