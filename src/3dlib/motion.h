#pragma once

#include <array>
#include <cstdint>
#include <vector>

// One sprite image placed in an animation frame: the image of `kind` (0 the sprite's palette
// images, 1 its 32-bit images) and `imageIndex` (-1 draws nothing), its left and top edges
// relative to the drawing point in unzoomed pixels, mirrored left to right when bit 0 of
// `mirror` is set, tinted by the colour and scaled by the zooms.
struct CSprClip {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t imageIndex = -1;
    std::uint32_t mirror = 0;
    std::uint8_t red = 255, green = 255, blue = 255, alpha = 255;
    float zoomX = 1.0f;
    float zoomY = 1.0f;
    std::int32_t angle = 0; // degrees
    std::int32_t kind = 0;
};

// A point of a frame other layers attach to (a head on a body), with the kind both must share.
struct CAttachPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t attribute = 0;
};

// One frame of an action: its clips, the event it raises (-1 none) and its attach points.
// Users iterate clips up to the declared count, which may exceed the clips kept (at most
// kMaxClips); GetClip answers the rest with the empty clip.
class CMotion {
public:
    static constexpr std::uint32_t kMaxClips = 1000;

    // The stored clip, or the empty clip for an index outside the stored ones.
    const CSprClip& GetClip(int index) const
    {
        if (index < 0 || std::size_t(index) >= clips.size()) {
            return EmptyClip();
        }
        return clips[std::size_t(index)];
    }
    // Event id -1, declared count n, clips sized to n but at most kMaxClips (new clips zero),
    // no attach points.
    void SetClipCount(int n);

    // The shared fall-backs: a clip that draws nothing (white, zoom 1) and a motion without
    // clips. Never changed.
    static const CSprClip& EmptyClip();
    static const CMotion& EmptyMotion();

    // Two boxes the file gives, kept as they are; nothing here reads them.
    std::array<std::int32_t, 4> box1 {};
    std::array<std::int32_t, 4> box2 {};
    std::vector<CSprClip> clips;
    std::int32_t declaredClipCount = 0;
    std::int32_t eventId = 0;
    std::vector<CAttachPoint> attachPoints;
    std::int32_t attachPointCount = 0;
};
