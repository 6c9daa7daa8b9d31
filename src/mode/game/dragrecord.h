#pragma once

#include "ui/controls/itemdragrecord.h"

#include <cstdint>

// The five extra values of a barter-market entry, carried by a barter drag in this order.
struct SBarterDragValues {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::int32_t third = 0;
    std::uint8_t flag = 0;
    std::int32_t fifth = 0;
};

// What the mouse carries, as the game mode keeps it: the record the windows read at a drop,
// plus the barter values. Kind 29 means a window is dragged (the window manager's drag window
// follows the mouse); m_resName is the icon's sprite path without ".act" / ".spr".
struct SDragRecord : SItemDragRecord {
    static constexpr int kNone = 0;
    static constexpr int kWindow = 29;

    SBarterDragValues barterValues;
};
