#include "samplevideo.h"
#include "support/nearargb.h"
#include "videoclipdecode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class SampleClip : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        s_clip = DecodeClip(MakeSampleClip(), error);
        ASSERT_TRUE(s_clip) << error;
    }
    static void TearDownTestSuite() { s_clip.reset(); }

    static std::optional<SDecodedClip> s_clip;
};

std::optional<SDecodedClip> SampleClip::s_clip;

TEST_F(SampleClip, DecodesToEveryFrameExactlyAtItsSizeAndRate)
{
    ASSERT_TRUE(s_clip);
    EXPECT_EQ(s_clip->width, int(kSampleClipWidth));
    EXPECT_EQ(s_clip->height, int(kSampleClipHeight));
    EXPECT_EQ(s_clip->framesPerSecond, double(kSampleClipFramesPerSecond));
    ASSERT_EQ(s_clip->frames.size(), kSampleClipFrames);
    for (std::uint32_t frame = 0; frame < kSampleClipFrames; ++frame) {
        ExpectSamePlanes(s_clip->frames[frame], SampleClipPicture(frame), frame);
    }
}

// The colours a player shows, converted by libswscale, at points of the columns, the stripes,
// the grey row and the counter, away from the edges of the 16 x 16 colour cells.
TEST_F(SampleClip, ConvertedPixelsShowTheExpectedColours)
{
    ASSERT_TRUE(s_clip);
    ASSERT_EQ(s_clip->frames.size(), kSampleClipFrames);
    for (const std::uint32_t frame : { 0u, 1u, 2u, 7u, 20u, 35u }) {
        const std::vector<std::uint32_t> shown
            = ClipFrameToArgb(s_clip->frames[frame], int(kSampleClipWidth), int(kSampleClipHeight));
        for (std::uint32_t y = 4; y < kSampleClipHeight; y += 8) {
            for (std::uint32_t x = 5; x < kSampleClipWidth; x += 9) {
                if (x % 16 < 3 || x % 16 > 12 || y % 16 < 3 || y % 16 > 12) {
                    continue;
                }
                const std::uint32_t expected = SampleClipColour(frame, x, y);
                const std::uint32_t got = shown[y * kSampleClipWidth + x];
                EXPECT_TRUE(NearArgb(got, expected, 3)) << "frame " << frame << " at " << x << ", " << y << std::hex
                                                        << ": 0x" << got << " for 0x" << expected;
            }
        }
    }
}

// The track lasts as long as the pictures (to the end of its last block): the tone in the first
// second, at its frequency, then silence.
TEST_F(SampleClip, SoundIsTheToneThenSilence)
{
    ASSERT_TRUE(s_clip);
    EXPECT_EQ(s_clip->soundTracks, 1);
    EXPECT_EQ(s_clip->soundRate, int(kSampleClipSoundRate));
    const std::vector<float>& sound = s_clip->sound;
    ASSERT_GE(sound.size(), kSampleClipSoundSamples);
    EXPECT_LT(sound.size(), kSampleClipSoundSamples + kSampleClipSoundRate / 20);

    float worst = 0;
    for (std::uint32_t i = 0; i < sound.size(); ++i) {
        worst = std::max(worst, std::fabs(sound[i] - (i < kSampleClipSoundSamples ? SampleClipSound(i) : 0.0f)));
    }
    EXPECT_LT(worst, 1e-3f);

    // Rising zero crossings over 0.1 to 0.9 s count the tone's periods.
    const std::uint32_t from = kSampleClipSoundRate / 10;
    const std::uint32_t to = kSampleClipSoundRate * 9 / 10;
    int crossings = 0;
    float loudest = 0;
    for (std::uint32_t i = from; i < to; ++i) {
        crossings += sound[i - 1] < 0 && sound[i] >= 0 ? 1 : 0;
        loudest = std::max(loudest, std::fabs(sound[i]));
    }
    const double hz = crossings / (double(to - from) / kSampleClipSoundRate);
    EXPECT_NEAR(hz, kSampleClipToneHz, kSampleClipToneHz * 0.01);
    EXPECT_NEAR(loudest, kSampleClipToneLevel, 0.01);

    float afterTone = 0;
    for (std::size_t i = std::size_t(kSampleClipSoundRate * (kSampleClipToneSeconds + 0.05)); i < sound.size(); ++i) {
        afterTone = std::max(afterTone, std::fabs(sound[i]));
    }
    EXPECT_LT(afterTone, 1e-3f);
}

} // namespace
