#pragma once

#include "ui/controls/itemdragrecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The replay record of a drop on a window (pseudo packet 2222, sub-kind 901, 401 bytes): the
// target window, the drop point and the drag record field by field, little-endian.
//
//   6 window id, 10 x, 14 y, 18 kind, 22 index, 26 location, 30 wear state, 34 count,
//   38 slot, 42 item type, 46 refine, 50 identified (u8), 51 resource name, 151 item name,
//   251 skill name (100 bytes each, zero-filled), 351 skill level, 355 four cards,
//   371 is-skill (u8), 372 option count, 376 five options {u16 id, u16 value, u8 param}.
//
// The drop target the window manager sets is not stored.
struct SReplayDrop {
    std::int32_t windowId = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    SItemDragRecord drag;
};

inline constexpr std::size_t kReplayDropBytes = 401;

std::vector<std::uint8_t> EncodeReplayDrop(const SReplayDrop& drop);
// None for a record whose length field is not its length, that is shorter than its fixed
// part or whose options run past it. An option count above 5 restores no options.
std::optional<SReplayDrop> DecodeReplayDrop(std::span<const std::uint8_t> record);
