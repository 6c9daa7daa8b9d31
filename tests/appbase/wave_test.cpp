/*
 * Loads sound files from a temporary install folder and checks what CWave holds afterwards: the
 * file's own bytes for plain PCM and unrecognised data, or a PCM image decoded from a compressed
 * file. A recording sink stands in for message boxes, which lets the tests tell a missing file,
 * reported by a box, from a damaged one, which yields null without one. The second test loads
 * through the resource manager, so it also covers caching.
 */
#include "appbase/wave.h"

#include "platform/waveinfo.h"
#include "resource/resmgr.h"
#include "support/bytestext.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "support/wavewriter.h"

#include <gtest/gtest.h>

namespace {

class WaveTest : public ::testing::Test {
protected:
    TempInstallRoot root;
    // Declared before scopedBoxes, which refers to it, and so destroyed after it.
    RecordingMessageSink boxes;
    ScopedMessageSink scopedBoxes { boxes };
};

TEST_F(WaveTest, PlainFilesAreKeptAndCompressedOnesDecodedOnce)
{
    const std::vector<std::uint8_t> unknown = { 'n', 'o', 't', ' ', 's', 'o', 'u', 'n', 'd' };
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool decoded;
        // 44 is the size of the header, and 505 * 2 stands for 505 decoded samples of two bytes
        // each. 0 leaves the size unchecked.
        std::size_t dataBytes; // of the image held, the header included
    } cases[] = {
        { "pcm.wav", PcmWaveFile(20), false, 44 + 320 },
        { "ima.wav", ImaAdpcmWaveFile(1, 1000, 0, { 0, 0 }), true, 44 + 505 * 2 },
        { "mp3.wav", Mp3SilenceFrames(6), true, 0 },
        { "unknown.wav", unknown, false, unknown.size() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root.WriteFile(std::string("data/wav/") + c.name, AsText(c.bytes));
        CWave wave;
        ASSERT_TRUE(wave.Load(std::string("wav\\") + c.name));
        EXPECT_EQ(wave.IsDecoded(), c.decoded);
        const std::vector<std::uint8_t> held(wave.GetData().begin(), wave.GetData().end());
        if (!c.decoded) {
            EXPECT_EQ(held, c.bytes) << "kept byte for byte";
        } else {
            const auto info = plat::ReadWaveInfo(held);
            ASSERT_TRUE(info.has_value());
            // Format tag 1 is PCM.
            EXPECT_EQ(info->formatTag, 1);
        }
        if (c.dataBytes != 0) {
            EXPECT_EQ(held.size(), c.dataBytes);
        }
        wave.Reset();
        EXPECT_TRUE(wave.GetData().empty());
        EXPECT_FALSE(wave.IsDecoded());
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(WaveTest, MissingFilesShowTheirBoxAndDamagedOnesFailQuietly)
{
    CResMgr manager;
    manager.RegisterType("wav", "wav\\", PrototypeOf<CWave>());
    EXPECT_EQ(manager.GetAs<CWave>("missing.wav"), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.Boxes()[0].text, "Wave :: Cannot find File : wav\\missing.wav");

    auto tooManySamples = ImaAdpcmWaveFile(2, 0, 0, { 0, 0 });
    // Both bytes of the 16-bit field are set, which makes it 65535.
    tooManySamples[38] = tooManySamples[39] = 0xFF; // more samples per block than a block holds
    auto cutMp3 = Mp3SilenceFrames(1);
    cutMp3.resize(40);
    root.WriteFile("data/wav/badstep.wav", AsText(tooManySamples));
    root.WriteFile("data/wav/cut.wav", AsText(cutMp3));
    EXPECT_EQ(manager.GetAs<CWave>("badstep.wav"), nullptr);
    EXPECT_EQ(manager.GetAs<CWave>("cut.wav"), nullptr);
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    root.WriteFile("data/wav/good.wav", AsText(PcmWaveFile(10)));
    // The file was written as good.wav, so this finds it regardless of case, and the next lookup
    // returns the same object.
    const CWave* good = manager.GetAs<CWave>("GOOD.wav");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(manager.GetAs<CWave>("good.wav"), good) << "loaded once, then cached";
}

} // namespace
