#pragma once

#include "3dlib/motion.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// The action file ("act"), little-endian, read front to back:
//   0   2  magic "AC"
//   2   2  version, at most 0x205
//   4   2  action count
//   6  10  unused
// per action: motion count (4), then per motion: two boxes of four 32-bit values, a clip count
// (4) and the clips in the version's layout, from 0x200 an event id (4; 0x200 files hold junk
// there, read as -1), from 0x203 an attach point count (4) and 16-byte attach points (an unused
// 32-bit value, x, y, attribute). After the actions: from 0x201 an event count (4) and 40-byte
// event names; from 0x202 one float delay per action.
//
// Clip layouts: below 0x200 16 bytes (x, y, image index, mirror); 0x200-0x203 32 bytes (then
// red, green, blue, alpha bytes, one zoom for both axes, angle, kind); 0x204 36 bytes (separate
// x and y zooms); 0x205 44 bytes (then the image's width and height). From 0x200 on the file
// stores the image's centre as the clip offset; the reader turns it into the left and top edge.
namespace actfile {
constexpr std::uint16_t kMaxVersion = 0x205;
constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kEventNameBytes = 40;
constexpr float kDefaultDelay = 4.0f;
} // namespace actfile

struct SActFile {
    std::uint16_t version = 0;
    std::vector<std::vector<CMotion>> actions;
    std::int32_t maxClipCount = 0; // the largest clip count any motion declares
    std::vector<std::string> eventNames;
    std::vector<float> delays; // one per action, 24-ms ticks per motion
};

enum class EActReadResult {
    Ok,
    IllegalFormat, // not "AC"
    UnsupportedVersion, // above 0x205
    Malformed, // too short, or a count that is negative or larger than the bytes left
};

// The drawn size of image `index` of `kind` in the action's sprite file (the stored size, doubled
// on a side stored at half length); false when the sprite file or the image is not there.
using ActImageSizeFn
    = std::function<bool(std::int32_t kind, std::int32_t index, std::int32_t& width, std::int32_t& height)>;

// Reads an action file. `imageSize` is asked only for clips of versions 0x200 to 0x204 that
// show an image; a clip whose size it cannot give keeps the offsets as read. Touches no global.
EActReadResult ReadActFile(std::span<const std::uint8_t> bytes, const ActImageSizeFn& imageSize, SActFile& out);

// Turns a clip offset that holds the image's centre into its left and top edge for an image
// of width x height: x = (x - ceil-half(width) * zoomX) / zoomX, likewise y, truncated. A zoom of
// 0, NaN or infinity, or a result outside 32 bits, leaves the clip as it is (false).
bool AdjustClipOffset(CSprClip& clip, std::int32_t width, std::int32_t height);
