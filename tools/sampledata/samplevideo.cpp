/*
 * Computes a short test clip from formulas, so pictures and tone need no source files.
 * MakeSampleClip hands each frame's planes and then the sound samples to one writer, and
 * AddSampleVideo stores the built bytes in the archive. ClipLuma and ClipChroma feed both the
 * coded planes and the colours that SampleClipColour predicts, so a change to the pattern there
 * reaches both.
 */
#include "samplevideo.h"

#include "samplefiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr std::uint32_t kCell = 16;
// The colour wheel of the columns as (blue, red) differences, a sixth of a turn apart.
constexpr std::array<std::array<std::uint8_t, 2>, 6> kWheel { { { 176, 128 }, { 152, 170 }, { 104, 170 }, { 80, 128 },
    { 104, 86 }, { 152, 86 } } };
constexpr std::uint8_t kNoColour = 128;
constexpr std::uint32_t kStripesTop = 32;
constexpr std::uint32_t kStripesBottom = 64;
constexpr std::uint32_t kGreyRowTop = kSampleClipHeight - kCell;
constexpr std::uint32_t kCounterTop = kSampleClipHeight - 8;
constexpr std::uint8_t kPlainLuma = 128;
constexpr std::uint8_t kLightStripe = 176;
constexpr std::uint8_t kDarkStripe = 80;
constexpr std::uint8_t kWhite = 235;
constexpr std::uint8_t kBlack = 16;
constexpr double kToneRampSeconds = 0.01;

std::uint8_t ClipLuma(std::uint32_t frame, std::uint32_t x, std::uint32_t y)
{
    // The sum is constant along a diagonal and dividing by 4 makes each stripe 4 pixels wide. On
    // frame 0 at y = 32, x = 0 gives 8, even and light, while x = 4 gives 9, odd and dark.
    if (y >= kStripesTop && y < kStripesBottom) {
        return (x + y + 2 * frame) / 4 % 2 == 0 ? kLightStripe : kDarkStripe;
    }
    if (y >= kCounterTop) {
        const std::uint32_t bit = x / 8;
        // Frame 5 is binary 101, so blocks 0 and 2 are white. Blocks past the counter's bits stay
        // black.
        return bit < kSampleClipCounterBits && (frame >> bit & 1) != 0 ? kWhite : kBlack;
    }
    return kPlainLuma;
}

// The (blue, red) differences at luma pixel (x, y).
std::array<std::uint8_t, 2> ClipChroma(std::uint32_t frame, std::uint32_t x, std::uint32_t y)
{
    if (y >= kGreyRowTop) {
        return { kNoColour, kNoColour };
    }
    // On frame 2 column 0 takes the entry that column 1 had on frame 0, hence the step to the
    // left.
    return kWheel[(x / kCell + frame / 2) % kWheel.size()];
}

std::uint32_t Channel(double value)
{
    // Bright or dark stripes leave the byte range: luma 176 with blue difference 176 gives about
    // 283 for blue, which would spill into the green bits unclamped.
    return std::uint32_t(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

SVideoClipPicture SampleClipPicture(std::uint32_t frame)
{
    SVideoClipPicture picture;
    for (std::uint32_t y = 0; y < kSampleClipHeight; ++y) {
        for (std::uint32_t x = 0; x < kSampleClipWidth; ++x) {
            picture.luma.push_back(ClipLuma(frame, x, y));
        }
    }
    // One colour sample stands for 2 x 2 pixels. Nothing is lost, as the colours change only at
    // multiples of 16.
    for (std::uint32_t y = 0; y < kSampleClipHeight; y += 2) {
        for (std::uint32_t x = 0; x < kSampleClipWidth; x += 2) {
            const std::array<std::uint8_t, 2> chroma = ClipChroma(frame, x, y);
            picture.blueDiff.push_back(chroma[0]);
            picture.redDiff.push_back(chroma[1]);
        }
    }
    return picture;
}

std::uint32_t SampleClipColour(std::uint32_t frame, std::uint32_t x, std::uint32_t y)
{
    const double luma = 1.164383 * (ClipLuma(frame, x, y) - 16);
    const std::array<std::uint8_t, 2> chroma = ClipChroma(frame, x, y);
    const double blue = chroma[0] - 128.0;
    const double red = chroma[1] - 128.0;
    return 0xFF000000u | Channel(luma + 1.596027 * red) << 16 | Channel(luma - 0.391762 * blue - 0.812968 * red) << 8
        | Channel(luma + 2.017232 * blue);
}

float SampleClipSound(std::uint32_t index)
{
    const double seconds = double(index) / kSampleClipSoundRate;
    // Beyond the tone's end the falling ramp turns negative and would bring the tone back ever
    // louder, so this return must come first.
    if (seconds >= kSampleClipToneSeconds) {
        return 0.0f;
    }
    const double ramp
        = std::min({ 1.0, seconds / kToneRampSeconds, (kSampleClipToneSeconds - seconds) / kToneRampSeconds });
    return float(kSampleClipToneLevel * ramp * std::sin(2 * std::numbers::pi * kSampleClipToneHz * seconds));
}

std::vector<std::uint8_t> MakeSampleClip()
{
    CVideoClipWriter writer(kSampleClipWidth, kSampleClipHeight, kSampleClipFramesPerSecond);
    for (std::uint32_t frame = 0; frame < kSampleClipFrames; ++frame) {
        writer.AddFrame(SampleClipPicture(frame));
    }
    std::vector<float> samples;
    for (std::uint32_t i = 0; i < kSampleClipSoundSamples; ++i) {
        samples.push_back(SampleClipSound(i));
    }
    writer.SetSound(kSampleClipSoundRate, std::move(samples));
    return writer.Build();
}

void AddSampleVideo(CSampleFiles& files)
{
    files.AddArchive(kSampleClipArchiveName, MakeSampleClip());
}
