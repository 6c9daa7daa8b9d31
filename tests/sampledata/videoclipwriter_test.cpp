/*
 * Checks the clip writer by decoding what it builds with the FFmpeg libraries and comparing the
 * result with the input. Pictures must come back byte for byte, while sound may differ by a small
 * tolerance and is padded with silence to whole blocks. A last test feeds the writer input it must
 * refuse with a std::logic_error. The tests make their pictures and sound from formulas, so the
 * expected data can be computed again instead of stored.
 */
#include "videoclipdecode.h"
#include "videoclipwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace {

// Three columns of 16 pixels, one for each block kind that EveryBlockKind draws.
constexpr std::uint32_t kWidth = 48;
constexpr std::uint32_t kHeight = 32;

// Columns of 16 pixels that need each block kind: one value (a fill), two values in a moving
// diagonal (a pattern), a different value at every pixel (raw); colour planes of many values.
SVideoClipPicture EveryBlockKind(std::uint32_t frame)
{
    SVideoClipPicture picture;
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            // In frame 0 the first row is 100 up to x = 15, then 50 for x = 16 to 19 and 200 for x
            // = 20 to 23, because bit 2 of x + y + frame flips every four pixels. The last column
            // exceeds 255 and wraps in the cast: x = 47, y = 31 gives 732, stored as 220.
            const std::uint32_t value = x < 16 ? 100 + frame
                : x < 32                       ? ((x + y + frame) & 4) != 0 ? 200 : 50
                                               : x * 7 + y * 13 + frame * 3;
            picture.luma.push_back(std::uint8_t(value));
        }
    }
    // Both colour planes are half as wide and half as high as luma: 48 * 32 / 4 = 384 values, or
    // 24x16. The blue plane changes with the frame, the red one is the same in each.
    for (std::uint32_t i = 0; i < kWidth * kHeight / 4; ++i) {
        picture.blueDiff.push_back(std::uint8_t(i * 3 + frame));
        picture.redDiff.push_back(std::uint8_t(255 - i / 2));
    }
    return picture;
}

TEST(VideoClipWriter, FramesOfEveryBlockKindDecodeToTheirExactPlanes)
{
    CVideoClipWriter writer(kWidth, kHeight, 15);
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        writer.AddFrame(EveryBlockKind(frame));
    }
    const std::vector<std::uint8_t> bytes = writer.Build();

    std::string error;
    const std::optional<SDecodedClip> clip = DecodeClip(bytes, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->width, int(kWidth));
    EXPECT_EQ(clip->height, int(kHeight));
    EXPECT_EQ(clip->framesPerSecond, 15.0);
    EXPECT_EQ(clip->soundTracks, 0);
    // ASSERT stops the test here, since the loop below indexes three frames.
    ASSERT_EQ(clip->frames.size(), 3u);
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        ExpectSamePlanes(clip->frames[frame], EveryBlockKind(frame), frame);
    }
}

// The sound comes back within the coding's loss at each of the three transform sizes, also
// when it is shorter than the pictures and some frames carry no sound at all.
TEST(VideoClipWriter, SoundDecodesBackAtEveryTransformSize)
{
    struct SCase {
        std::uint32_t rate;
        std::uint32_t samples;
        std::uint32_t frames;
        // The number of samples the decoder gives for one sound block at this rate; the decoded
        // length must be a multiple of it.
        std::uint32_t blockSamples;
    };
    // At 12 frames a second three pictures last 0.25 s. The first two sounds run longer (5000 /
    // 11025 is about 0.45 s), the third is a little shorter, and the last, 0.05 s, ends within the
    // first of its four pictures.
    const SCase cases[] = {
        { 11025, 5000, 3, 480 },
        { 22050, 7000, 3, 960 },
        { 44100, 9000, 3, 1920 },
        { 8000, 400, 4, 480 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.rate);
        std::vector<float> sound;
        for (std::uint32_t i = 0; i < c.samples; ++i) {
            const double t = double(i) / c.rate;
            // The phase grows with t squared, so the tone climbs from 200 Hz by 3000 Hz per
            // second. Together the two tones peak at 0.8 at most, below full scale.
            const double sweep = std::sin(2 * std::numbers::pi * (200 + 1500 * t) * t);
            sound.push_back(float(0.5 * std::sin(2 * std::numbers::pi * 440 * t) + 0.3 * sweep));
        }
        CVideoClipWriter writer(16, 16, 12);
        for (std::uint32_t frame = 0; frame < c.frames; ++frame) {
            writer.AddFrame({ std::vector<std::uint8_t>(256, 90), std::vector<std::uint8_t>(64, 128),
                std::vector<std::uint8_t>(64, 128) });
        }
        writer.SetSound(c.rate, sound);

        std::string error;
        const std::optional<SDecodedClip> clip = DecodeClip(writer.Build(), error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->frames.size(), c.frames);
        EXPECT_EQ(clip->soundTracks, 1);
        EXPECT_EQ(clip->soundRate, int(c.rate));
        EXPECT_EQ(clip->soundChannels, 1);
        // Rounds up to whole blocks: 5000 samples in blocks of 480 make 11 blocks, so 5280 samples
        // are decoded.
        const std::uint32_t blocks = (c.samples + c.blockSamples - 1) / c.blockSamples;
        ASSERT_EQ(clip->sound.size(), blocks * c.blockSamples);
        double worst = 0;
        for (std::size_t i = 0; i < clip->sound.size(); ++i) {
            // Past the end of the input the padding is compared with zero, so noise after the
            // sound also counts as an error.
            worst = std::max(worst, std::fabs(clip->sound[i] - (i < sound.size() ? sound[i] : 0.0)));
        }
        EXPECT_LT(worst, 2e-3);
    }
}

TEST(VideoClipWriter, RefusesWhatTheFormatCannotHold)
{
    // Planes of the right sizes for a 16x16 clip, so each picture case below is wrong only in the
    // one thing it changes.
    const SVideoClipPicture small { std::vector<std::uint8_t>(256), std::vector<std::uint8_t>(64),
        std::vector<std::uint8_t>(64) };
    struct SCase {
        const char* what;
        std::function<void()> write;
    };
    // 7696 and 4816 are multiples of 16, so those two cases fail for their size and not for
    // falling between blocks.
    const SCase cases[] = {
        { "no width", [] { CVideoClipWriter(0, 16, 12); } },
        { "a width between blocks", [] { CVideoClipWriter(40, 16, 12); } },
        { "a height between blocks", [] { CVideoClipWriter(16, 24, 12); } },
        { "too wide", [] { CVideoClipWriter(7696, 16, 12); } },
        { "too high", [] { CVideoClipWriter(16, 4816, 12); } },
        { "no frame rate", [] { CVideoClipWriter(16, 16, 0); } },
        { "a luma plane of another size",
            [&] {
                SVideoClipPicture picture = small;
                // One byte too few here and one too many in the next case, so the size check has
                // to be exact in both directions.
                picture.luma.pop_back();
                CVideoClipWriter(16, 16, 12).AddFrame(picture);
            } },
        { "a colour plane of another size",
            [&] {
                SVideoClipPicture picture = small;
                picture.redDiff.push_back(0);
                CVideoClipWriter(16, 16, 12).AddFrame(picture);
            } },
        { "a frame for a larger clip", [&] { CVideoClipWriter(32, 16, 12).AddFrame(small); } },
        { "no sound rate", [] { CVideoClipWriter(16, 16, 12).SetSound(0, { 0.0f }); } },
        { "a sound rate above 16 bits", [] { CVideoClipWriter(16, 16, 12).SetSound(65536, { 0.0f }); } },
        { "a sample above full scale",
            [] {
                // The first sample is valid, so the check must look beyond it.
                CVideoClipWriter(16, 16, 12).SetSound(22050, { 0.5f, 1.01f });
            } },
        { "a sample that is no number",
            [] { CVideoClipWriter(16, 16, 12).SetSound(22050, { std::numeric_limits<float>::quiet_NaN() }); } },
        { "no frame", [] { CVideoClipWriter(16, 16, 12).Build(); } },
    };
    for (const SCase& c : cases) {
        // Exceptions derived from std::logic_error pass too; the case's text tells which one
        // failed.
        EXPECT_THROW(c.write(), std::logic_error) << c.what;
    }
}

} // namespace
