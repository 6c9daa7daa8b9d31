// The effect animation reader, from files built by the writer and from bytes laid out by hand.
#include "resource/strfile.h"

#include "support/bytewriter.h"
#include "support/strwriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <utility>

TEST(StrFile, ReadsLayersNamesAndKeyFrames)
{
    const SStrKeyFrame key = StrWriter::SampleKeyFrame(7);
    const auto bytes = StrWriter()
                           .Header(11, 40)
                           .Layer({ "a", "b.tga", "c" }, { key, StrWriter::SampleKeyFrame(8) })
                           .Layer({ std::string(128, 'n') })
                           .Layer({}, { key })
                           .Build();
    const SStrReadResult read = ReadStrFile(bytes);
    ASSERT_TRUE(read.file);
    const SStrFile& file = *read.file;
    EXPECT_EQ(file.headerValue, 11);
    EXPECT_EQ(file.frameCount, 40);
    ASSERT_EQ(file.layers.size(), 3u);
    EXPECT_EQ(file.layers[0].textureNames, (std::vector<std::string> { "a", "b.tga", "c" }));
    ASSERT_EQ(file.layers[0].keyFrames.size(), 2u);
    EXPECT_EQ(file.layers[0].keyFrames[1].frame, 8);
    // A name filling its whole field has no terminator: it ends with the field.
    EXPECT_EQ(file.layers[1].textureNames[0], std::string(128, 'n'));
    // A layer without key frames is followed directly by the next layer's count.
    EXPECT_TRUE(file.layers[1].keyFrames.empty());
    ASSERT_EQ(file.layers[2].keyFrames.size(), 1u);
    EXPECT_EQ(file.layers[2].keyFrames[0].frame, 7);
}

TEST(StrFile, KeyFrameFieldsSitWhereTheFormatSays)
{
    // One layer, no names, one key frame written field by field from the format's table.
    ByteWriter w;
    w.Bytes("STRM").I32(0x94).I32(0).I32(10).I32(1).Zeros(16);
    w.I32(0).I32(1);
    w.I32(3).I32(0).F32(100.0f).F32(-50.0f); // frame, kind, x, y at 0..15
    for (int i = 0; i < 8; ++i) {
        w.F32(float(i)); // two sets of texture values at 16..47
    }
    for (int i = 0; i < 8; ++i) {
        w.F32(float(-i)); // corner x then y at 48..79
    }
    w.F32(0.5f).I32(2).F32(0.25f).F32(256.0f); // texture index, mode, speed, angle at 80..95
    w.F32(255.0f).F32(128.0f).F32(64.0f).F32(32.0f); // colour at 96..111
    w.I32(5).I32(2).I32(9); // blends and preset at 112..123
    ASSERT_EQ(w.Size(), 36u + 8u + 124u);
    const SStrReadResult read = ReadStrFile(w.Data());
    ASSERT_TRUE(read.file);
    const SStrKeyFrame& key = read.file->layers.at(0).keyFrames.at(0);
    EXPECT_EQ(key.frame, 3);
    EXPECT_EQ(key.kind, 0);
    EXPECT_EQ(key.x, 100.0f);
    EXPECT_EQ(key.y, -50.0f);
    EXPECT_EQ(key.uv[3], 3.0f);
    EXPECT_EQ(key.uv2[0], 4.0f);
    EXPECT_EQ(key.cornerX[1], -1.0f);
    EXPECT_EQ(key.cornerY[3], -7.0f);
    EXPECT_EQ(key.textureIndex, 0.5f);
    EXPECT_EQ(StrTextureSlot(key.textureIndex), 0); // below 1 is slot 0
    EXPECT_EQ(key.textureAnimMode, 2);
    EXPECT_EQ(key.textureAnimSpeed, 0.25f);
    EXPECT_EQ(key.angle, 256.0f);
    EXPECT_EQ(key.colour[0], 255.0f);
    EXPECT_EQ(key.colour[3], 32.0f);
    EXPECT_EQ(key.sourceBlend, 5);
    EXPECT_EQ(key.destinationBlend, 2);
    EXPECT_EQ(key.multiTexturePreset, 9);
}

// The index is used as an integer and nothing else: a slot past the layer's names is kept, so
// that the resource answers it with the default texture rather than the last name.
TEST(StrFile, TextureSlotIsTheIndexUsedAsAnInteger)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, int> cases[] = {
        { -5.0f, 0 },
        { 0.99f, 0 },
        { 1.0f, 1 },
        { 2.7f, 2 },
        { 4.0f, 4 },
        { 109.5f, 109 },
        { 1e30f, 0 },
        { nan, 0 },
        { INFINITY, 0 },
    };
    for (const auto& [index, slot] : cases) {
        EXPECT_EQ(StrTextureSlot(index), slot) << index;
    }
}

TEST(StrFile, NegativeKeyFrameCountMeansNone)
{
    ByteWriter w;
    w.Bytes("STRM").I32(0x94).I32(0).I32(0).I32(1).Zeros(16).I32(0).I32(-3);
    const SStrReadResult read = ReadStrFile(w.Data());
    ASSERT_TRUE(read.file);
    EXPECT_TRUE(read.file->layers.at(0).keyFrames.empty());
}

TEST(StrFile, RefusesBadVersionsAndLyingCounts)
{
    const SStrKeyFrame key = StrWriter::SampleKeyFrame(0);
    const std::vector<std::string> names111(111, "x");
    std::vector<std::uint8_t> truncatedKeys = StrWriter().Layer({ "a" }, { key, key }).Build();
    truncatedKeys.resize(truncatedKeys.size() - 1);
    std::vector<std::uint8_t> truncatedName = StrWriter().Layer({ "a", "b" }).Build();
    truncatedName.resize(36 + 4 + 128 + 60);
    ByteWriter negativeTextures;
    negativeTextures.Bytes("STRM").I32(0x94).I32(0).I32(0).I32(1).Zeros(16).I32(-1).I32(0);
    ByteWriter hugeKeys;
    hugeKeys.Bytes("STRM").I32(0x94).I32(0).I32(0).I32(1).Zeros(16).I32(0).I32(0x7FFFFFFF);

    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        StrError error;
    } cases[] = {
        { "version 0x93", StrWriter(0x93).Layer({ "a" }).Build(), StrError::BadVersion },
        { "empty", {}, StrError::Malformed },
        { "short header", std::vector<std::uint8_t>(35, 0), StrError::Malformed },
        { "61 layers", StrWriter().LayerCount(61).Build(), StrError::Malformed },
        { "negative layer count", StrWriter().LayerCount(INT32_MIN).Build(), StrError::Malformed },
        { "more layers than bytes", StrWriter().Layer({}).LayerCount(2).Build(), StrError::Malformed },
        { "111 textures", StrWriter().Layer(names111).Build(), StrError::Malformed },
        { "negative texture count", negativeTextures.Data(), StrError::Malformed },
        { "names past the end", truncatedName, StrError::Malformed },
        { "key frames past the end", truncatedKeys, StrError::Malformed },
        { "key frame count past the end", hugeKeys.Data(), StrError::Malformed },
    };
    for (const auto& c : cases) {
        const SStrReadResult read = ReadStrFile(c.bytes);
        EXPECT_FALSE(read.file) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
    }
    // The limits themselves load.
    std::vector<std::string> names110(110, "x");
    StrWriter limits;
    for (int i = 0; i < 60; ++i) {
        limits.Layer(i == 0 ? names110 : std::vector<std::string> {});
    }
    EXPECT_TRUE(ReadStrFile(limits.Build()).file);
}
