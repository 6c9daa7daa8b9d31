// The video runtime over the decoding libraries: opening from memory and from the disk, the
// pace on the game clock, decoding, rewinding, pausing, the sound track on an output stream,
// and the refusals of bad files, on the sample set's clip (the game's video format) and on
// clips the libraries encode themselves (another container, a silent video, odd sizes).
#include "platform/video/videoruntime.h"

#include "platform/audio_null.h"
#include "platform/pcmstream.h"
#include "samplevideo.h"
#include "support/libavclipwriter.h"
#include "support/manualclock.h"
#include "support/nearargb.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace {

constexpr int kOutputRateHz = 22050;

// Gives each test a clock moved by hand, a silent audio output and a runtime on top of both.
// Members are destroyed in reverse order, so the runtime goes before the audio and the clock that
// it uses; streams are locals of the tests and go earlier still.
class VideoRuntimeTest : public ::testing::Test {
protected:
    // A failure is recorded with the runtime's message but does not end the test, so callers must
    // check the pointer before using it.
    std::unique_ptr<plat::VideoStream> OpenClip(const std::vector<std::uint8_t>& bytes)
    {
        std::string error;
        auto stream = runtime->OpenMemory(bytes, error);
        EXPECT_TRUE(stream) << error;
        return stream;
    }

    // The colour of the frame the stream holds, top left.
    static std::uint32_t Shown(plat::VideoStream& stream)
    {
        std::vector<std::uint32_t> pixels(std::size_t(stream.Width()) * stream.Height());
        stream.CopyToBuffer(pixels.data(), stream.Width(), stream.Height());
        return pixels[0];
    }

    ManualClock clock { 1000 };
    ScopedClock scopedClock { clock };
    plat::NullAudio audio { plat::AudioConfig { kOutputRateHz, 16, 2, 4 } };
    // Counts how often the runtime asks for an output stream, which shows that none is opened
    // before there is sound to play.
    int soundOpens = 0;
    std::unique_ptr<plat::VideoRuntime> runtime = plat::CreateLibavVideoRuntime([this] {
        ++soundOpens;
        return audio.OpenStream();
    });
    // The sound rate differs from the output's 22050, so playing this clip needs resampling.
    std::vector<std::uint8_t> clip = WriteLibavClip(SLibavClip { .soundRateHz = 8000 });
};

TEST_F(VideoRuntimeTest, OpensTheSampleClipFromMemoryAndFromTheDiskAndDecodesEveryFrame)
{
    const std::vector<std::uint8_t> sample = MakeSampleClip();
    TempInstallRoot root;
    root.WriteFile("clip.bik", std::string_view(reinterpret_cast<const char*>(sample.data()), sample.size()));
    std::string error;
    // The same bytes go through both ways of opening, and each stream must pass the same checks.
    std::unique_ptr<plat::VideoStream> streams[]
        = { runtime->OpenMemory(sample, error), runtime->OpenFile(root.Path() / "clip.bik", error) };
    for (auto& stream : streams) {
        ASSERT_TRUE(stream) << error;
        EXPECT_EQ(stream->Width(), kSampleClipWidth);
        EXPECT_EQ(stream->Height(), kSampleClipHeight);
        EXPECT_EQ(stream->FrameCount(), kSampleClipFrames);
        EXPECT_EQ(stream->CurrentFrame(), 1u);
        EXPECT_EQ(Shown(*stream), 0xFF000000u) << "black until a frame is decoded";
        std::vector<std::uint32_t> pixels(kSampleClipWidth * kSampleClipHeight);
        // Frames count from 1 in the stream but from 0 in the sample clip's colours, hence the
        // frame - 1 below. DoFrame decodes without changing the number; NextFrame moves on.
        for (std::uint32_t frame = 1; frame <= kSampleClipFrames; ++frame) {
            stream->DoFrame();
            EXPECT_EQ(stream->CurrentFrame(), frame);
            stream->CopyToBuffer(pixels.data(), kSampleClipWidth, kSampleClipHeight);
            // The middle of every 16 x 16 cell, and every bit of the frame counter.
            std::vector<std::pair<std::uint32_t, std::uint32_t>> points;
            for (std::uint32_t y = 8; y < kSampleClipHeight; y += 16) {
                for (std::uint32_t x = 8; x < kSampleClipWidth; x += 16) {
                    points.emplace_back(x, y);
                }
            }
            for (std::uint32_t bit = 0; bit < kSampleClipCounterBits; ++bit) {
                // The counter's bits are 8 pixels wide along the bottom edge, so their middles lie
                // at x = 4, 12, 20 and so on.
                points.emplace_back(bit * 8 + 4, kSampleClipHeight - 4);
            }
            for (const auto& [x, y] : points) {
                const std::uint32_t want = SampleClipColour(frame - 1, x, y);
                const std::uint32_t got = pixels[y * kSampleClipWidth + x];
                // Compares with a tolerance of 3, as the decoded colours need not match exactly.
                EXPECT_TRUE(NearArgb(got, want, 3))
                    << std::hex << got << " for " << want << std::dec << " at " << x << "," << y << " of " << frame;
            }
            stream->NextFrame();
        }
    }
}

TEST_F(VideoRuntimeTest, FramesFallDueAtTheVideosRateOnTheGameClockAndLateOnesAreSkipped)
{
    auto stream = OpenClip(clip);
    ASSERT_TRUE(stream);
    // 15 frames a second: frame n is due (n - 1) x 1000 / 15 ms (whole ms) after the first Wait.
    EXPECT_FALSE(stream->Wait()) << "the first frame is due at once";
    stream->DoFrame();
    EXPECT_FALSE(stream->ShouldSkip());
    stream->NextFrame();
    // Frame 2 is due at 1000 / 15 = 66 whole ms, so at 65 the stream still has to wait and 1 ms
    // later it does not.
    clock.AdvanceMs(65);
    EXPECT_TRUE(stream->Wait());
    clock.AdvanceMs(1);
    EXPECT_FALSE(stream->Wait());
    stream->DoFrame();
    stream->NextFrame();

    // 150 ms later frame 3 is late (frame 4 is due too) and frame 4 is not.
    clock.AdvanceMs(150);
    // The clock is now 216 ms past the first Wait. Frame 3 was due at 133 and frame 4 at 200,
    // while frame 5 is due only at 266.
    EXPECT_FALSE(stream->Wait());
    stream->DoFrame();
    EXPECT_TRUE(stream->ShouldSkip());
    stream->NextFrame();
    stream->DoFrame();
    EXPECT_FALSE(stream->ShouldSkip());
    EXPECT_EQ(Shown(*stream), LibavClipColourOf(4));
    stream->NextFrame();

    // A stall of the game does not make the video race: it takes up its pace from now.
    clock.AdvanceMs(5000);
    // Frame 5 is some 5000 ms late by the old schedule, yet it is not to be skipped. Frame 6 then
    // falls due 66 ms after it, counted from the new start.
    EXPECT_FALSE(stream->Wait());
    stream->DoFrame();
    EXPECT_FALSE(stream->ShouldSkip());
    stream->NextFrame();
    EXPECT_TRUE(stream->Wait());
    clock.AdvanceMs(66);
    EXPECT_FALSE(stream->Wait());
    // The last frame is never skipped, however late: decoding it ends or loops the video.
    clock.AdvanceMs(1000);
    // The stream still stands at frame 6, the clip's last, since no NextFrame followed the Wait
    // above.
    EXPECT_FALSE(stream->Wait());
    stream->DoFrame();
    EXPECT_EQ(stream->CurrentFrame(), stream->FrameCount());
    EXPECT_FALSE(stream->ShouldSkip());
}

TEST_F(VideoRuntimeTest, SettingTheFrameBackToZeroPlaysTheVideoAgainFromItsFirstFrame)
{
    // Both containers rewind: the game's video format and the other one.
    const struct {
        std::vector<std::uint8_t> bytes;
        // A plain function pointer is enough because the lambdas below capture nothing. Both take
        // a frame number that counts from 1.
        std::uint32_t (*colour)(std::uint32_t frame);
    } clips[] = {
        { MakeSampleClip(), [](std::uint32_t frame) { return SampleClipColour(frame - 1, 8, 8); } },
        { clip, [](std::uint32_t frame) { return LibavClipColourOf(frame); } },
    };
    for (const auto& [bytes, colour] : clips) {
        auto stream = OpenClip(bytes);
        ASSERT_TRUE(stream);
        const std::uint32_t last = stream->FrameCount();
        // Plays through once without looking at the pictures, so that the rewinds below start from
        // a finished video.
        for (std::uint32_t frame = 1; frame <= last; ++frame) {
            stream->DoFrame();
            stream->NextFrame();
        }
        for (int round = 0; round < 2; ++round) {
            // Zero stands before the first frame, so the NextFrame that follows leads to frame 1.
            stream->SetCurrentFrame(0);
            stream->NextFrame();
            for (std::uint32_t frame = 1; frame <= last; ++frame) {
                stream->DoFrame();
                EXPECT_EQ(stream->CurrentFrame(), frame);
                EXPECT_TRUE(NearArgb(Shown(*stream), colour(frame), 3)) << round << ", frame " << frame;
                // Leaves out the step after the last frame. The second round thus rewinds from the
                // last frame itself, while the first one rewound after stepping past it.
                if (frame < last) {
                    stream->NextFrame();
                }
            }
            EXPECT_EQ(stream->FrameCount(), last) << "the data held every frame";
        }
    }
}

TEST_F(VideoRuntimeTest, APausedVideoWaitsAndKeepsItsPaceAndItsSound)
{
    auto stream = OpenClip(MakeSampleClip());
    ASSERT_TRUE(stream);
    // The first Wait starts the pace, so the times below count from here.
    ASSERT_FALSE(stream->Wait());
    stream->DoFrame();
    stream->NextFrame();
    ASSERT_EQ(audio.StreamVolumes().size(), 1u) << "the first frame's sound opened the stream";
    stream->Pause(true);
    EXPECT_TRUE(stream->IsPaused());
    // At 83 ms a frame, this would make many frames due if the clock still counted during the
    // pause.
    clock.AdvanceMs(1000);
    EXPECT_TRUE(stream->Wait());
    std::vector<std::int16_t> mix(64, 0);
    audio.MixStreams(mix);
    EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](std::int16_t s) { return s == 0; }))
        << "a paused track is silent";

    stream->Pause(false);
    EXPECT_FALSE(stream->IsPaused());
    // No time had passed between the first Wait and the pause, so the whole 83 ms are still to
    // come.
    EXPECT_TRUE(stream->Wait()) << "the pause does not count against the pace";
    clock.AdvanceMs(83); // 12 frames a second
    EXPECT_FALSE(stream->Wait());
    // The buffer is still all zeros from the silent mix, so any other value must come from the
    // resumed track.
    audio.MixStreams(mix);
    EXPECT_TRUE(std::any_of(mix.begin(), mix.end(), [](std::int16_t s) { return s != 0; }));
}

TEST_F(VideoRuntimeTest, TheSoundTrackIsResampledToTheOutputAndFollowsTheVolume)
{
    auto stream = OpenClip(clip);
    ASSERT_TRUE(stream);
    // Set before an output stream exists, so the value has to be kept and applied when the stream
    // opens. The 256 steps per output step make this 100.
    stream->SetVolume(0, 100 * 256);
    EXPECT_EQ(soundOpens, 0) << "no stream before the first sound";
    for (int frame = 1; frame <= 3; ++frame) {
        stream->DoFrame();
        stream->NextFrame();
    }
    EXPECT_EQ(soundOpens, 1);
    EXPECT_EQ(audio.StreamVolumes(), (std::vector<int> { 100 }));
    // 32768 / 256 would be 128, which is limited to the output's highest volume of 127.
    stream->SetVolume(0, 32768);
    EXPECT_EQ(audio.StreamVolumes(), (std::vector<int> { 127 }));
    stream->SetVolume(1, 0);
    EXPECT_EQ(audio.StreamVolumes(), (std::vector<int> { 127 })) << "only the first track plays";
    stream->SetVolume(0, 0);
    EXPECT_EQ(audio.StreamVolumes(), (std::vector<int> { 0 }));

    // Three frames of a 15-frame clip: a fifth of a second of sound at the output's rate, on
    // both channels, less what the resampler holds back.
    stream->SetVolume(0, 32768);
    // 22050 / 5 * 2 gives 8820 samples, 4410 for each channel.
    std::vector<std::int16_t> mix(kOutputRateHz / 5 * 2, 0);
    audio.MixStreams(mix);
    const auto loud = std::count_if(mix.begin(), mix.end(), [](std::int16_t s) { return std::abs(s) > 2000; });
    // More than 2940 of the 8820 samples must be loud, so a few stray clicks would not pass as a
    // sound track.
    EXPECT_GT(loud, std::ptrdiff_t(mix.size() / 3));
    // Searches from the end for the last sample that is not silent. Fewer than 200 silent samples
    // may follow it, which is under 100 for each channel.
    const auto ended = std::find_if(mix.rbegin(), mix.rend(), [](std::int16_t s) { return s != 0; });
    EXPECT_LT(std::distance(mix.rbegin(), ended), 200) << "nearly all of it was queued";

    stream.reset();
    EXPECT_TRUE(audio.StreamVolumes().empty()) << "the stream goes with the video";
}

TEST_F(VideoRuntimeTest, AVideoWithoutSoundOrWithoutAnOutputPlaysSilently)
{
    // No sound rate is set, so this clip has no sound track; setting a volume must then do nothing
    // and open no stream.
    auto silent = OpenClip(WriteLibavClip(SLibavClip {}));
    ASSERT_TRUE(silent);
    silent->DoFrame();
    silent->SetVolume(0, 1000);
    EXPECT_EQ(soundOpens, 0);
    EXPECT_EQ(Shown(*silent), LibavClipColourOf(1));

    // Here the clip does have sound, but the function that should supply an output returns a null
    // pointer. The video must still open and decode.
    auto noOutput = plat::CreateLibavVideoRuntime([] { return std::shared_ptr<plat::PcmStream>(); });
    std::string error;
    auto stream = noOutput->OpenMemory(clip, error);
    ASSERT_TRUE(stream) << error;
    stream->DoFrame();
    stream->SetVolume(0, 1000);
    EXPECT_EQ(Shown(*stream), LibavClipColourOf(1));
}

TEST_F(VideoRuntimeTest, CopiesIntoWiderRowsAndIntoFewerRows)
{
    auto stream = OpenClip(clip);
    ASSERT_TRUE(stream);
    stream->DoFrame();
    // The pitch counts pixels, not bytes. The clip is 8 x 4, so three columns on the right and the
    // whole fifth row must keep the fill value.
    constexpr std::uint32_t kPitch = 11;
    std::vector<std::uint32_t> pixels(kPitch * 5, 0x12345678u);
    stream->CopyToBuffer(pixels.data(), kPitch, 5);
    for (std::uint32_t y = 0; y < 5; ++y) {
        for (std::uint32_t x = 0; x < kPitch; ++x) {
            const bool inside = x < 8 && y < 4;
            EXPECT_EQ(pixels[y * kPitch + x], inside ? LibavClipColourOf(1) : 0x12345678u) << x << "," << y;
        }
    }
    // Two rows of 8 pixels and one more as a guard: index 15 is the last pixel of the second row
    // and index 16 must stay untouched.
    std::vector<std::uint32_t> twoRows(8 * 2 + 1, 0x12345678u);
    stream->CopyToBuffer(twoRows.data(), 8, 2);
    EXPECT_EQ(twoRows[15], LibavClipColourOf(1));
    EXPECT_EQ(twoRows[16], 0x12345678u) << "nothing beyond the rows asked for";
    // Four pixels a row are too few for a video 8 wide. The copy must write nothing at all instead
    // of cropping.
    std::vector<std::uint32_t> narrow(4 * 4, 0x12345678u);
    stream->CopyToBuffer(narrow.data(), 4, 4);
    EXPECT_EQ(narrow[0], 0x12345678u) << "rows narrower than the video are refused";
}

// A file that must be refused, with a name for the failure output and the exact message expected.
struct SBadVideo {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// The sample clip with a 32-bit header field changed.
std::vector<std::uint8_t> WithHeaderWord(std::size_t offset, std::uint32_t value)
{
    std::vector<std::uint8_t> bytes = MakeSampleClip();
    // Writes the lowest byte first, whatever the machine's own byte order: 6000 is 0x1770 and is
    // stored as 70 17 00 00.
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = std::uint8_t(value >> (8 * i));
    }
    return bytes;
}

std::vector<SBadVideo> BadVideos()
{
    const std::vector<std::uint8_t> sample = MakeSampleClip();
    std::vector<std::uint8_t> sampleHalf(sample.begin(), sample.begin() + std::ptrdiff_t(sample.size() / 2));
    std::vector<std::uint8_t> sampleIndexCut(sample.begin(), sample.begin() + 100);
    // The format's second version: its signature, and a revision of that version.
    std::vector<std::uint8_t> secondVersion = sample;
    std::copy_n("KB2g", 4, secondVersion.begin());
    const std::vector<std::uint8_t> good = WriteLibavClip(SLibavClip { .soundRateHz = 8000 });
    // Only the end is missing, so the header can still be read and the loss has to be noticed in
    // the frame data.
    std::vector<std::uint8_t> cutShort(good.begin(), good.begin() + std::ptrdiff_t(good.size() - 200));
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 40);
    std::vector<std::uint8_t> noise(4000);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        // A fixed formula instead of random numbers, so each run tests the same bytes: 0, 138, 25
        // and so on.
        noise[i] = std::uint8_t(i * 7919 % 251);
    }
    std::vector<std::uint8_t> scrambled = good;
    for (std::size_t i = 0; i < 64; ++i) {
        scrambled[i] ^= 0x5A;
    }
    const std::string damaged = plat::kVideoDamagedText;
    // Where the library itself rejects the data, its own reason is appended to the general text.
    const std::string invalid = damaged + " (Invalid data found when processing input)";
    // The two oversized encoded clips exceed the limit in one direction only, so width and height
    // must each be checked. The changed frame counts claim far more than the data holds and must
    // be refused as cut short.
    return {
        { "empty", {}, invalid },
        { "noise", noise, invalid },
        { "scrambled header", scrambled, invalid },
        { "cut inside the header", headerOnly, damaged },
        { "cut inside the pictures", cutShort, plat::kVideoCutShortText },
        { "wider than a texture", WriteLibavClip(SLibavClip { .width = 4100, .height = 2, .frames = 1 }),
            plat::kVideoTooLargeText },
        { "taller than a texture", WriteLibavClip(SLibavClip { .width = 2, .height = 4100, .frames = 1 }),
            plat::kVideoTooLargeText },
        { "the clip cut in half", sampleHalf, plat::kVideoCutShortText },
        { "the clip cut inside its frame index", sampleIndexCut, plat::kVideoCutShortText },
        { "the clip's second version", secondVersion, plat::kNoVideoDecoderText },
        { "a clip claiming a million frames", WithHeaderWord(8, 1'000'000), plat::kVideoCutShortText },
        { "a clip claiming 4 billion frames", WithHeaderWord(8, 0xFFFFFFF0u), plat::kVideoCutShortText },
        { "a clip 6000 pixels wide", WithHeaderWord(20, 6000), plat::kVideoTooLargeText },
        { "a clip 0 pixels high", WithHeaderWord(24, 0), invalid },
        { "a clip of 0 frames a second", WithHeaderWord(28, 0), invalid },
    };
}

TEST_F(VideoRuntimeTest, DamagedCutAndOversizedFilesAreRefusedWithWhy)
{
    for (const SBadVideo& bad : BadVideos()) {
        // A fresh string for each file, so a message left by the one before cannot satisfy the
        // check.
        std::string error;
        EXPECT_EQ(runtime->OpenMemory(bad.bytes, error), nullptr) << bad.name;
        EXPECT_EQ(error, bad.error) << bad.name;
    }
    // A pipe without a writer would hold the opening thread if the open waited for one.
    TempInstallRoot root;
    root.MakeFolder("folder.mov");
    ASSERT_EQ(mkfifo((root.Path() / "pipe.mov").c_str(), 0600), 0);
    // A missing file, a folder and a pipe must all be refused with the same message, and without
    // blocking.
    for (const char* name : { "missing.mov", "folder.mov", "pipe.mov" }) {
        std::string error;
        EXPECT_EQ(runtime->OpenFile(root.Path() / name, error), nullptr) << name;
        EXPECT_EQ(error, plat::kVideoUnreadableText) << name;
    }
}

} // namespace
