#pragma once

#include "videoclipwriter.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What libavformat and libavcodec read from a video clip in memory, with no part of the
// program in between: the check that a clip the sample tools write is a valid file.
struct SDecodedClip {
    int width = 0;
    int height = 0;
    double framesPerSecond = 0;
    // Every frame's planes, cut to the clip's size (4:2:0, as the clip stores them).
    std::vector<SVideoClipPicture> frames;
    int soundTracks = 0;
    int soundRate = 0;
    int soundChannels = 0;
    // The samples of the sound track (a clip of ours has one at most).
    std::vector<float> sound;
};

// Nothing, with the library's complaint in `error`, when the clip cannot be opened or a packet
// does not decode.
std::optional<SDecodedClip> DecodeClip(std::span<const std::uint8_t> bytes, std::string& error);

// Checks that a decoded frame holds exactly the planes written for it.
void ExpectSamePlanes(const SVideoClipPicture& decoded, const SVideoClipPicture& written, std::uint32_t frame);

// A frame converted to 0xAARRGGBB pixels by libswscale, the way a player shows it.
std::vector<std::uint32_t> ClipFrameToArgb(const SVideoClipPicture& picture, int width, int height);
