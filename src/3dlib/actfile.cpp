/*
 * Turns the bytes of an action file into an SActFile in one pass from front to back. ReadActFile
 * checks the header and calls ReadMotion for each motion, which calls ReadClip for the clips it
 * keeps; the version decides at each step which fields are present. They share one reader, so a
 * field has to be consumed even when its value is dropped, or whatever follows is read from the
 * wrong place. Counts are checked against the bytes left before a vector is sized from them.
 */
#include "3dlib/actfile.h"

#include "nlib/bytereader.h"
#include "resource/floattoint.h"

#include <array>
#include <cmath>

namespace {

constexpr std::size_t kBoxBytes = 16;
constexpr std::size_t kAttachPointBytes = 16;
// A motion is at least its two boxes and its clip count.
constexpr std::size_t kMinMotionBytes = 2 * kBoxBytes + 4;

// Must equal what ReadClip consumes for the same version, since ReadMotion uses it to bound the
// clip count and to skip clips. For 0x203 that is 16 + 4 colour bytes + 4 zoom + 4 angle + 4 kind
// = 32.
std::size_t ClipBytes(std::uint16_t version)
{
    if (version < 0x200) {
        return 16;
    }
    if (version < 0x204) {
        return 32;
    }
    return version == 0x204 ? 36 : 44;
}

// A count from the file of records of at least `recordBytes` each; false when negative or when
// the bytes left cannot hold that many.
bool ReadCount(NByteReader& reader, std::size_t recordBytes, std::int32_t& count)
{
    count = reader.ReadI32();
    // Dividing the bytes left avoids a product that could overflow: with 100 bytes left and
    // 32-byte records, 100 / 32 = 3, so a count of 4 is refused.
    return !reader.Failed() && count >= 0 && std::size_t(count) <= reader.Remaining() / recordBytes;
}

// Reads one clip in the version's layout and fills what the layout lacks. The offset conversion
// takes the image size stored in 0x205 clips, else the sprite file's.
void ReadClip(NByteReader& reader, std::uint16_t version, const ActImageSizeFn& imageSize, CSprClip& clip)
{
    clip.x = reader.ReadI32();
    clip.y = reader.ReadI32();
    clip.imageIndex = reader.ReadI32();
    clip.mirror = reader.ReadU32();
    if (version < 0x200) {
        clip.red = clip.green = clip.blue = clip.alpha = 255;
        clip.zoomX = clip.zoomY = 1.0f;
        clip.angle = 0;
        clip.kind = 0;
        return;
    }
    clip.red = reader.ReadU8();
    clip.green = reader.ReadU8();
    clip.blue = reader.ReadU8();
    clip.alpha = reader.ReadU8();
    clip.zoomX = reader.ReadF32();
    clip.zoomY = version >= 0x204 ? reader.ReadF32() : clip.zoomX;
    clip.angle = reader.ReadI32();
    clip.kind = reader.ReadI32();
    std::int32_t width = 0, height = 0;
    bool sized = false;
    if (version >= 0x205) {
        width = reader.ReadI32();
        height = reader.ReadI32();
        sized = true;
    }
    // Tested after the stored size is read, so that a clip without an image still uses up its 44
    // bytes in a 0x205 file.
    if (clip.imageIndex == -1 || reader.Failed()) {
        return;
    }
    if (!sized) {
        sized = imageSize && imageSize(clip.kind, clip.imageIndex, width, height);
    }
    if (sized) {
        AdjustClipOffset(clip, width, height);
    }
}

bool ReadMotion(
    NByteReader& reader, std::uint16_t version, const ActImageSizeFn& imageSize, SActFile& file, CMotion& motion)
{
    std::array<std::int32_t, 4> box1 {}, box2 {};
    for (std::int32_t& value : box1) {
        value = reader.ReadI32();
    }
    for (std::int32_t& value : box2) {
        value = reader.ReadI32();
    }
    const std::size_t clipBytes = ClipBytes(version);
    std::int32_t clipCount = 0;
    if (!ReadCount(reader, clipBytes, clipCount)) {
        return false;
    }
    motion.SetClipCount(clipCount);
    motion.box1 = box1;
    motion.box2 = box2;
    // Records the declared count, not the number of clips kept, so it can be larger than
    // motion.clips.
    if (clipCount > file.maxClipCount) {
        file.maxClipCount = clipCount;
    }
    for (CSprClip& clip : motion.clips) {
        ReadClip(reader, version, imageSize, clip);
    }
    // Clips past the thousandth are not kept, but the file goes on after them.
    reader.Skip((std::size_t(clipCount) - motion.clips.size()) * clipBytes);
    if (version >= 0x200) {
        motion.eventId = reader.ReadI32();
        // For 0x200 the id is still read, to move past its four bytes, before -1 replaces it.
        if (version == 0x200) {
            motion.eventId = -1;
        }
    }
    if (version >= 0x203) {
        std::int32_t pointCount = 0;
        if (!ReadCount(reader, kAttachPointBytes, pointCount)) {
            return false;
        }
        motion.attachPointCount = pointCount;
        motion.attachPoints.resize(std::size_t(pointCount));
        for (CAttachPoint& point : motion.attachPoints) {
            reader.Skip(4);
            point.x = reader.ReadI32();
            point.y = reader.ReadI32();
            point.attribute = reader.ReadI32();
        }
    }
    return !reader.Failed();
}

} // namespace

bool AdjustClipOffset(CSprClip& clip, std::int32_t width, std::int32_t height)
{
    const float zoomX = clip.zoomX, zoomY = clip.zoomY;
    if (!std::isfinite(zoomX) || !std::isfinite(zoomY) || zoomX == 0.0f || zoomY == 0.0f) {
        return false;
    }
    // Half is rounded up: 33 gives 16 + 1 = 17. With x = 10, width 32 and zoom 2 the new x is (10
    // - 16 * 2) / 2 = -11.
    const std::int32_t halfWidth = width / 2 + width % 2, halfHeight = height / 2 + height % 2;
    const auto x = TruncToInt32((float(clip.x) - float(halfWidth) * zoomX) / zoomX);
    const auto y = TruncToInt32((float(clip.y) - float(halfHeight) * zoomY) / zoomY);
    // Both axes are checked before either is stored, so a failure does not leave a clip with one
    // axis converted.
    if (!x || !y) {
        return false;
    }
    clip.x = *x;
    clip.y = *y;
    return true;
}

EActReadResult ReadActFile(std::span<const std::uint8_t> bytes, const ActImageSizeFn& imageSize, SActFile& out)
{
    NByteReader reader(bytes);
    const std::uint8_t magic0 = reader.ReadU8(), magic1 = reader.ReadU8();
    if (reader.Failed() || magic0 != 'A' || magic1 != 'C') {
        return EActReadResult::IllegalFormat;
    }
    const std::uint16_t version = reader.ReadU16();
    if (version > actfile::kMaxVersion) {
        return EActReadResult::UnsupportedVersion;
    }
    const std::uint16_t actionCount = reader.ReadU16();
    // Six header bytes are already read, and an action needs at least its 4-byte motion count, so
    // 40 bytes left allow at most 10 actions.
    if (!reader.Skip(actfile::kHeaderBytes - 6) || actionCount > reader.Remaining() / 4) {
        return EActReadResult::Malformed;
    }
    SActFile file;
    file.version = version;
    file.actions.resize(actionCount);
    // Files below 0x202 keep these values, as no delays are read for them.
    file.delays.assign(actionCount, actfile::kDefaultDelay);
    for (std::vector<CMotion>& action : file.actions) {
        std::int32_t motionCount = 0;
        if (!ReadCount(reader, kMinMotionBytes, motionCount)) {
            return EActReadResult::Malformed;
        }
        action.resize(std::size_t(motionCount));
        for (CMotion& motion : action) {
            if (!ReadMotion(reader, version, imageSize, file, motion)) {
                return EActReadResult::Malformed;
            }
        }
    }
    if (version >= 0x201) {
        std::int32_t eventCount = 0;
        if (!ReadCount(reader, actfile::kEventNameBytes, eventCount)) {
            return EActReadResult::Malformed;
        }
        file.eventNames.resize(std::size_t(eventCount));
        for (std::string& name : file.eventNames) {
            name = reader.ReadFixedString(actfile::kEventNameBytes);
        }
    }
    if (version >= 0x202) {
        for (float& delay : file.delays) {
            delay = reader.ReadF32();
        }
    }
    if (reader.Failed()) {
        return EActReadResult::Malformed;
    }
    // `out` is assigned only here, so a failed read leaves the caller's value as it was.
    out = std::move(file);
    return EActReadResult::Ok;
}
