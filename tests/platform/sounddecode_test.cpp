#include "platform/sounddecode.h"

#include "platform/waveinfo.h"
#include "support/wavewriter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

using plat::SoundFileKind;

// The 16-bit samples of a PCM WAV image.
std::vector<std::int16_t> Samples(const std::vector<std::uint8_t>& image)
{
    const auto chunks = plat::FindWaveChunks(image);
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; chunks && i + 1 < chunks->data.size(); i += 2) {
        samples.push_back(static_cast<std::int16_t>(chunks->data[i] | chunks->data[i + 1] << 8));
    }
    return samples;
}

std::vector<std::uint8_t> Mp3InWave(int frames)
{
    return MakeWaveFile(0x55, 1, 44100, 16000, 1, 0, { 0, 0 }, Mp3SilenceFrames(frames));
}

TEST(SoundDecode, FilesAreIdentifiedByTheirHeader)
{
    const std::vector<std::uint8_t> id3 = { 'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0, 0xFF, 0xFB, 0x90, 0xC0 };
    const struct {
        std::vector<std::uint8_t> bytes;
        SoundFileKind kind;
    } cases[] = {
        { PcmWaveFile(10), SoundFileKind::PcmWave },
        { ImaAdpcmWaveFile(1, 0, 0, { 0, 0 }), SoundFileKind::AdpcmWave },
        { MakeWaveFile(2, 1, 8000, 4096, 256, 4, { 0, 0 }, { 1, 2 }), SoundFileKind::AdpcmWave },
        { Mp3InWave(1), SoundFileKind::Mpeg },
        { Mp3SilenceFrames(1), SoundFileKind::Mpeg },
        { id3, SoundFileKind::Mpeg },
        { MakeWaveFile(3, 1, 8000, 32000, 4, 32, {}, { 1, 2, 3, 4 }), SoundFileKind::Other }, // float samples
        { { 'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't' }, SoundFileKind::Other },
        { { 0xFF, 0xFF, 0xFF, 0xFF }, SoundFileKind::Other }, // a reserved MPEG version
        { { 'h', 'e', 'l', 'l', 'o' }, SoundFileKind::Other },
        { {}, SoundFileKind::Other },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::IdentifySoundFile(c.bytes), c.kind) << &c - cases;
    }
}

TEST(SoundDecode, ImaAdpcmBecomesPcm)
{
    // One block: first sample 1000, step index 0 and zero codes, so the sound stays at 1000.
    const auto image = plat::DecodeSoundFile(ImaAdpcmWaveFile(1, 1000, 0, { 0, 0 }));
    ASSERT_TRUE(image.has_value());
    const auto info = plat::ReadWaveInfo(*image);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->formatTag, 1);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->rateHz, 8000u);
    EXPECT_EQ(info->bytesPerSecond, 16000u);
    EXPECT_EQ(Samples(*image), std::vector<std::int16_t>(505, 1000));
}

TEST(SoundDecode, MpegFramesBecomePcmBareOrInsideAWave)
{
    for (const auto& file : { Mp3SilenceFrames(8), Mp3InWave(8) }) {
        const auto image = plat::DecodeSoundFile(file);
        ASSERT_TRUE(image.has_value());
        const auto info = plat::ReadWaveInfo(*image);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->channels, 1);
        EXPECT_EQ(info->rateHz, 44100u);
        const auto samples = Samples(*image);
        EXPECT_GE(samples.size(), 1152u * 4);
        EXPECT_LE(samples.size(), 1152u * 8);
        EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), static_cast<long>(samples.size()));
    }
}

TEST(SoundDecode, DamagedOrUncompressedFilesGiveNothing)
{
    auto tooManySamples = ImaAdpcmWaveFile(1, 0, 0, { 0, 0 });
    tooManySamples[38] = tooManySamples[39] = 0xFF; // more samples per block than a block holds
    auto noBlock = ImaAdpcmWaveFile(1, 0, 0, { 0, 0 });
    noBlock.resize(50); // the data chunk holds half a block header
    auto mp3Cut = Mp3SilenceFrames(1);
    mp3Cut.resize(40);
    const std::vector<std::uint8_t> files[] = {
        tooManySamples,
        noBlock,
        mp3Cut,
        { 0xFF, 0xFB, 0x90, 0xC0 },
        PcmWaveFile(10),
        { 1, 2, 3 },
    };
    for (const auto& file : files) {
        EXPECT_FALSE(plat::DecodeSoundFile(file).has_value()) << &file - files;
    }
}

// Decodes the file inside an address space that has room for the process and half a gigabyte
// more; exits 0 when it gives `samples`.
[[noreturn, maybe_unused]] void DecodeInNarrowAddressSpace(
    const std::vector<std::uint8_t>& file, const std::vector<std::int16_t>& samples)
{
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (512u << 20);
    const rlimit limit { room, room };
    setrlimit(RLIMIT_AS, &limit);
    const auto image = plat::DecodeSoundFile(file);
    std::exit(image && Samples(*image) == samples ? 0 : 1);
}

// A file whose data chunk claims nearly 3 GB but holds one block decodes that block, within a
// child whose address space has room for the file but not for what the chunk claims.
TEST(SoundDecode, ADataChunkThatClaimsMoreThanTheFileHoldsAsksForNoMoreMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's reserved shadow needs an unlimited address space";
#else
    auto file = ImaAdpcmWaveFile(1, 1000, 0, { 0, 0 });
    const std::size_t dataAt = plat::FindWaveChunks(file)->data.data() - file.data();
    for (const std::size_t at : { dataAt - 4, std::size_t(4) }) {
        file[at + 0] = 0x00;
        file[at + 1] = 0x02;
        file[at + 2] = 0x00;
        file[at + 3] = 0xAC;
    }
    EXPECT_EXIT(DecodeInNarrowAddressSpace(file, std::vector<std::int16_t>(505, 1000)), ::testing::ExitedWithCode(0), "");
#endif
}

} // namespace
