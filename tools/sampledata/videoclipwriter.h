#pragma once

#include "videoclipsound.h"

#include <cstdint>
#include <optional>
#include <vector>

// One frame of a video clip as 4:2:0 planes, top row first: the luma at the clip's size, the
// blue and red colour differences at half its width and height.
struct SVideoClipPicture {
    std::vector<std::uint8_t> luma;
    std::vector<std::uint8_t> blueDiff;
    std::vector<std::uint8_t> redDiff;
};

// Writes a video clip of the game's video format: a ".bik" file of the format's first version
// (signature "BIK", revision 'i'). Every frame is a key frame coded from its own pixels without
// loss (WriteVideoClipPlane); an optional mono sound track (CVideoClipSound) is spread
// over the frames, each frame's sound packet before its picture. The header, the frame index and
// the packets are sized from what they hold; anything the format or the decoder cannot take
// throws (std::invalid_argument for the arguments, std::length_error for a clip too large),
// so no invalid file is written silently.
class CVideoClipWriter {
public:
    // Sizes are multiples of 16 (whole blocks in every plane) up to the largest frame decoders
    // take.
    static constexpr std::uint32_t kLargestWidth = 7680;
    static constexpr std::uint32_t kLargestHeight = 4800;
    static constexpr std::uint32_t kMostFrames = 1000000;

    CVideoClipWriter(std::uint32_t width, std::uint32_t height, std::uint32_t framesPerSecond);

    // Codes the next frame; its planes must have the clip's sizes.
    void AddFrame(const SVideoClipPicture& picture);
    // The sound track: mono samples in [-1, 1] at `sampleRate`, from the first frame on.
    void SetSound(std::uint32_t sampleRate, std::vector<float> samples);

    // The whole file; at least one frame must have been added.
    std::vector<std::uint8_t> Build() const;

private:
    // Each frame's sound packet (empty without sound) and the largest count of decoded bytes
    // one of them announces.
    std::vector<std::vector<std::uint8_t>> SoundPackets(std::uint32_t& largestDecodedBytes) const;

    std::uint32_t m_width;
    std::uint32_t m_height;
    std::uint32_t m_framesPerSecond;
    std::vector<std::vector<std::uint8_t>> m_frames;
    std::optional<CVideoClipSound> m_sound;
    std::vector<float> m_samples;
};
