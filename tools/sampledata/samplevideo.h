#pragma once

#include "videoclipwriter.h"

#include <cstdint>
#include <vector>

class CSampleFiles;

// The sample set's video clip, played by the world's video screens: "sample_screen.bik", a
// texture name that opens data\video\sample_screen.bik from the archive. 128 x 96 at 12 frames
// a second for 3 seconds. Colour columns 16 pixels wide cycle through a colour wheel and step
// one column to the left every second frame over its top five rows of 16 x 16 cells; light
// and dark diagonal stripes move two pixels a frame over the rows 32 to 63; the bottom cell
// row is grey, its last 8 pixel rows a frame counter (blocks 8 pixels wide from the left,
// white where the bit of the frame's index is set, black else, lowest bit first). The sound
// track: a tone for the first second, silence after.
inline constexpr const char* kSampleClipName = "sample_screen.bik";
inline constexpr const char* kSampleClipArchiveName = "data\\video\\sample_screen.bik";
inline constexpr std::uint32_t kSampleClipWidth = 128;
inline constexpr std::uint32_t kSampleClipHeight = 96;
inline constexpr std::uint32_t kSampleClipFrames = 36;
inline constexpr std::uint32_t kSampleClipFramesPerSecond = 12;
// The counter's bits at the start of its row: enough for every frame index.
inline constexpr std::uint32_t kSampleClipCounterBits = 6;
inline constexpr std::uint32_t kSampleClipSoundRate = 22050;
// The tone: one bin of the sound's transform (about 430.7 Hz), at a quarter of full scale,
// rising and falling in 10 ms at its ends.
inline constexpr double kSampleClipToneHz = kSampleClipSoundRate * 20.0 / 1024.0;
inline constexpr double kSampleClipToneSeconds = 1.0;
inline constexpr double kSampleClipToneLevel = 0.25;
// Samples of the sound track: the clip's length.
inline constexpr std::uint32_t kSampleClipSoundSamples
    = kSampleClipSoundRate * kSampleClipFrames / kSampleClipFramesPerSecond;

// The clip's file; the same bytes on every run.
std::vector<std::uint8_t> MakeSampleClip();

// Frame `frame` (0 to kSampleClipFrames - 1, the first frame 0) as the clip codes it: exactly
// the planes a decoder gives back.
SVideoClipPicture SampleClipPicture(std::uint32_t frame);
// The colour of pixel (x, y) of frame `frame` as 0xFFRRGGBB, converted from the clip's planes
// as limited-range BT.601. A converter may round a step or two apart, and may blend the colour
// differences of neighbouring 16 x 16 cells in the 2 pixels next to a cell edge.
std::uint32_t SampleClipColour(std::uint32_t frame, std::uint32_t x, std::uint32_t y);
// Sample `index` of the sound track, in [-1, 1].
float SampleClipSound(std::uint32_t index);

// Adds the clip to the sample set's archive.
void AddSampleVideo(CSampleFiles& files);
