#pragma once

#include "resource/bitmapres.h"
#include "resource/gifreader.h"

#include <cstdint>
#include <vector>

// CGifRes is the resource of a GIF picture (".gif" in "texture\"): a list of full frames, the
// bitmap's pixels always showing the current one. Every GIF answers IsAnimated, so the
// resource manager calls OnUpdate once a frame on the main thread; OnUpdate moves to the next
// frame when the current frame's delay has passed and raises the changed flag for that one
// update, which the windows showing the picture watch to redraw. It also decodes the other
// picture formats by extension (the emblem resource holds one).
class CGifRes : public CBitmapRes {
public:
    CGifRes() = default;
    ~CGifRes() override = default;

    std::unique_ptr<CRes> Clone() const override;
    void OnUpdate() override;
    bool IsAnimated() const override { return m_animated; }
    // Frees every frame and the pixels, clears the size, the alpha flag, the loop count and the
    // current index; the animated flag and the last switch time stay.
    void Reset() override;
    // Bytes starting with "GIF" decode as a GIF whatever the name; others by extension.
    bool LoadFromBuffer(std::string_view name, std::span<const std::uint8_t> bytes, bool exactSize) override;
    // One opaque white frame of the size with delay 0.
    void CreateBlank(std::int32_t width, std::int32_t height) override;

    // Moves to the next frame (after the last back to the first) when there are two frames or
    // more and ten times the current delay in milliseconds has passed since the last switch.
    // True when it moved; the changed flag is left alone.
    bool AdvanceFrame();

    bool IsChanged() const { return m_changed; }
    std::size_t FrameCount() const { return m_frames.size(); }
    std::uint16_t FrameDelay(std::size_t index) const { return m_frames.at(index).delay; }
    std::uint16_t CurrentFrame() const { return m_current; }
    std::uint16_t LoopCount() const { return m_loopCount; }

private:
    bool DecodeGif(std::span<const std::uint8_t> bytes, bool exactSize);
    void ShowFrame(std::size_t index);

    std::vector<SGifFrame> m_frames;
    std::uint16_t m_loopCount = 0;
    std::uint16_t m_current = 0;
    std::uint32_t m_lastSwitchMs = 0;
    bool m_animated = false;
    bool m_changed = false;
};
