#pragma once

#include "ui/manager/uiwindowmgr.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

// Small helpers that several files of the window layer share.

// The window manager's hooks, or null before the manager exists.
inline const SWindowMgrHooks* CurrentWindowMgrHooks()
{
    return g_WindowMgr ? &g_WindowMgr->Hooks() : nullptr;
}

// Whether a key (a virtual key) is held now, as the window manager is told; false before the
// manager exists.
inline bool IsWindowKeyHeld(int virtualKey)
{
    const SWindowMgrHooks* hooks = CurrentWindowMgrHooks();
    return hooks && hooks->isKeyHeld && hooks->isKeyHeld(virtualKey);
}

// A coordinate computed in 64 bits from outside numbers, brought back into int range.
inline int ClampToInt(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

template <std::size_t N> bool IsIn(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}
