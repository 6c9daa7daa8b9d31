#pragma once

#include <cstdint>
#include <vector>

// A short clip made with the decoding libraries' own encoders, for the video runtime's tests
// before and beside the game's own video files: lossless PNG pictures in a QuickTime container
// whose index stands before the pictures (so a cut file is seen at once), and a 440 Hz tone as
// 16-bit PCM when asked. Frame n (counted from 1) is one flat colour, LibavClipColourOf(n).
struct SLibavClip {
    int width = 8;
    int height = 4;
    int frames = 6;
    int framesPerSecond = 15;
    int soundRateHz = 0; // 0: no sound track
    int soundChannels = 1;
};

constexpr std::uint32_t LibavClipColourOf(std::uint32_t frame)
{
    return 0xFF000000u | ((frame * 40u) & 0xFFu) << 16 | ((255u - frame * 30u) & 0xFFu) << 8 | 0x60u;
}

// The clip's bytes; empty when the libraries could not encode it.
std::vector<std::uint8_t> WriteLibavClip(const SLibavClip& clip);
