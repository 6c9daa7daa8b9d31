/*
 * Builds small wave files in memory and checks what the reader makes of them: the format fields,
 * the sound's length, and the files it turns down. One builder lays out the chunks; the tests vary
 * its data sizes or patch its bytes.
 */
#include "platform/waveinfo.h"

#include "support/bytewriter.h"

#include <gtest/gtest.h>

namespace {

// "RIFF" header, an odd-sized "LIST" chunk with its pad byte, "fmt " and a "data" chunk that
// declares `declaredDataBytes` but carries `presentDataBytes`.
std::vector<std::uint8_t> WaveWithExtraChunk(std::uint32_t declaredDataBytes, std::uint32_t presentDataBytes)
{
    ByteWriter w;
    w.Bytes("RIFF").U32(0).Bytes("WAVE");
    w.Bytes("LIST").U32(3).Bytes("abc").U8(0);
    // 22050 frames of 4 bytes make 88200 bytes a second, so 8820 data bytes last 100 ms and 4410
    // last 50 ms.
    w.Bytes("fmt ").U32(16).U16(1).U16(2).U32(22050).U32(88200).U16(4).U16(16);
    w.Bytes("data").U32(declaredDataBytes).Zeros(presentDataBytes);
    return w.Data();
}

TEST(WaveInfo, ChunksAreWalkedAndAShortDataChunkCountsWhatIsThere)
{
    const auto whole = plat::ReadWaveInfo(WaveWithExtraChunk(8820, 8820));
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->formatTag, 1);
    EXPECT_EQ(whole->channels, 2);
    EXPECT_EQ(whole->rateHz, 22050u);
    EXPECT_EQ(whole->dataBytes, 8820u);
    EXPECT_EQ(whole->DurationMs(), 100u);

    const auto cut = plat::ReadWaveInfo(WaveWithExtraChunk(0xFFFFFFF0u, 4410));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->dataBytes, 4410u);
    EXPECT_EQ(cut->DurationMs(), 50u);
}

TEST(WaveInfo, DataBeforeFormatOrAChunkPastTheEndIsRefused)
{
    ByteWriter dataFirst;
    dataFirst.Bytes("RIFF").U32(0).Bytes("WAVE").Bytes("data").U32(4).U32(0);
    dataFirst.Bytes("fmt ").U32(16).U16(1).U16(1).U32(8000).U32(16000).U16(2).U16(16);
    EXPECT_FALSE(plat::ReadWaveInfo(dataFirst.Data()).has_value());

    // The 12-byte header and the 4-byte chunk name put the LIST size at bytes 16 to 19, low byte
    // first, so it becomes 0xFF0000F0.
    std::vector<std::uint8_t> lyingList = WaveWithExtraChunk(100, 100);
    lyingList[16] = 0xF0; // the LIST chunk claims more than the file
    lyingList[19] = 0xFF;
    EXPECT_FALSE(plat::ReadWaveInfo(lyingList).has_value());

    std::vector<std::uint8_t> emptyData = WaveWithExtraChunk(0, 0);
    EXPECT_FALSE(plat::ReadWaveInfo(emptyData).has_value());
}

} // namespace
