#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Where a sprite layer of a character is drawn in one motion of one action.
struct SImfMotion {
    std::int32_t priority = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// An image-frame information file (".imf"), little-endian:
//   version (32-bit float, at least 1.01); a 32-bit value, not used; the highest layer index
//   L (i32); then layers 0 to L, each: action count (i32), and per action a motion count (i32)
//   followed by that many triples priority, x, y (i32 each).
// layers[l][a][m] is motion m of action a of layer l.
struct SImfFile {
    static constexpr float kMinVersion = 1.01f;
    static constexpr std::size_t kMaxLayers = 15;
    static constexpr std::size_t kMaxActions = 104;
    static constexpr std::size_t kMotionBytes = 12;

    std::vector<std::vector<std::vector<SImfMotion>>> layers;
};

// Null for a version below 1.01 (compared as a 32-bit float, so a file that stores 1.01 is
// taken), more than 15 layers or 104 actions in a layer, a negative count, or a file shorter
// than its counts say.
std::optional<SImfFile> ReadImfFile(std::span<const std::uint8_t> bytes);
