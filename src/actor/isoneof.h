#pragma once

#include <algorithm>
#include <initializer_list>

// Whether value is one of the listed ones.
inline bool IsOneOf(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}
