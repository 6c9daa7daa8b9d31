/*
 * Tests ground files at three levels: whole files fetched through the resource manager, byte
 * ranges given straight to ParseGndFile, and the packed blocks and light maps of an SGndFile
 * filled by hand. GndWriter::Flat supplies a valid map, and most rejection tests alter one value
 * of it, so a failure points at that value. One file is spelled out byte by byte, which checks the
 * reader independently of the writer. The fixture registers the "gnd" type before any load and
 * unloads everything after each test.
 */
#include "resource/gndres.h"
#include "resource/resmgr.h"
#include "support/errorboxrecorder.h"
#include "support/bytewriter.h"
#include "support/gndwriter.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <random>
#include <string>
#include <vector>

namespace {


class GndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_mgr.RegisterType("gnd", "", PrototypeOf<CGndRes>());
    }
    void TearDown() override
    {
        m_mgr.UnloadAll();
    }

    // Writes the bytes below data/ but asks the manager for the name without that folder. Returns
    // null when the file is rejected. The tests never delete the result, because the manager holds
    // it until TearDown.
    CGndRes* LoadBytes(const std::vector<std::uint8_t>& bytes, const std::string& name = "map.gnd")
    {
        m_root.WriteFile("data/" + name, { reinterpret_cast<const char*>(bytes.data()), bytes.size() });
        return m_mgr.GetAs<CGndRes>(name);
    }

    ErrorBoxRecorder m_boxes;
    TempInstallRoot m_root;
    CResMgr m_mgr;
};

// Packs 64 values at five bits each, 320 bits or 40 bytes. The low three bits of each value are
// lost, so callers that compare exactly use multiples of 8.
SGndFile::Block BlockOf(const std::array<std::uint8_t, SGndFile::kBlockValues>& values)
{
    SGndFile::Block block {};
    SGndFile::PackBlock(block, values);
    return block;
}

} // namespace

TEST_F(GndTest, LoadsTheLiteralFileOfVersion17)
{
    // Two names in 80-byte fields, the second ending at its zero byte with rubbish behind it;
    // one whole light map; one surface; a 1 x 1 grid.
    ByteWriter file;
    // The magic takes 4 bytes and the version 2, so width is at 6, height at 10, tile size at 14,
    // texture count at 18 and name length at 22; the names start at 26.
    file.Bytes("VXGN").U8(1).U8(7).I32(1).I32(1).F32(20.0f).I32(2).I32(80);
    // This name fills its field with no zero byte, so the reader must stop at the field's length.
    file.Fixed(std::string(80, 'a'), 80);
    file.Bytes("abcdefghij").U8(0).Fixed(std::string(69, 'x'), 69);
    file.I32(1).I32(8).I32(8).I32(1);
    for (int i = 0; i < 256; ++i) {
        file.U8(static_cast<std::uint8_t>(i));
    }
    // Four u values, four v values, then the texture index. The colour is written little-endian,
    // so 0x11223344 is stored as 44 33 22 11 and colour[0] is 0x44.
    file.I32(1).F32(0.0f).F32(1.0f).F32(0.0f).F32(1.0f).F32(0.0f).F32(0.0f).F32(1.0f).F32(1.0f).I16(-2).U16(0).U32(
        0x11223344);
    // Four heights, then the top, front and right surface. Index 5 has no surface in this file,
    // yet it must be kept as read, like the texture index -2.
    file.F32(1.0f).F32(2.0f).F32(3.0f).F32(4.0f).I32(0).I32(-1).I32(5);

    const CGndRes* ground = LoadBytes(file.Data());
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->versionMinor, 7);
    EXPECT_EQ(ground->tileSize, 20.0f);
    ASSERT_EQ(ground->textureNames.size(), 2u);
    EXPECT_EQ(ground->textureNames[0], std::string(80, 'a'));
    EXPECT_EQ(ground->textureNames[1], "abcdefghij");
    ASSERT_EQ(ground->GetLightmapCount(), 1u);
    std::array<std::uint8_t, 256> lightmap {};
    ground->GetLightmap(0, lightmap);
    for (int i = 0; i < 256; ++i) {
        // A version 1.7 light map comes out in file order, without the transposing that
        // block-based maps go through.
        ASSERT_EQ(lightmap[i], i);
    }
    ASSERT_EQ(ground->surfaces.size(), 1u);
    EXPECT_EQ(ground->surfaces[0].u[1], 1.0f);
    EXPECT_EQ(ground->surfaces[0].v[3], 1.0f);
    EXPECT_EQ(ground->surfaces[0].textureIndex, -2);
    EXPECT_EQ(ground->surfaces[0].colour[0], 0x44);
    ASSERT_EQ(ground->cells.size(), 1u);
    EXPECT_EQ(ground->cells[0].heights[3], 4.0f);
    EXPECT_EQ(ground->cells[0].topSurface, 0);
    EXPECT_EQ(ground->cells[0].frontSurface, -1);
    EXPECT_EQ(ground->cells[0].rightSurface, 5);
}

TEST_F(GndTest, VersionsAndMagicFailSilently)
{
    struct SCase {
        std::uint8_t major;
        std::uint8_t minor;
        bool loads;
    };
    // The major version must be exactly 1, while any minor from 7 up to the byte's limit of 255 is
    // accepted.
    const SCase cases[] = { { 1, 6, false }, { 1, 7, true }, { 1, 8, true }, { 1, 9, true }, { 1, 255, true },
        { 2, 8, false }, { 0, 8, false } };
    int n = 0;
    for (const SCase& c : cases) {
        GndWriter writer = GndWriter::Flat(3, 2);
        writer.ground.versionMajor = c.major;
        writer.ground.versionMinor = c.minor;
        // A new name for each case keeps one load from standing in for another.
        const CGndRes* ground = LoadBytes(writer.Build(), "v" + std::to_string(n++) + ".gnd");
        EXPECT_EQ(ground != nullptr, c.loads) << int(c.major) << "." << int(c.minor);
        if (ground) {
            EXPECT_EQ(ground->cells.size(), 6u);
            EXPECT_EQ(ground->textureNames, std::vector<std::string> { "ground\\grass.bmp" });
        }
    }
    GndWriter wrongMagic = GndWriter::Flat(1, 1);
    wrongMagic.magic = "VXGM";
    EXPECT_EQ(LoadBytes(wrongMagic.Build(), "magic.gnd"), nullptr);
    CGndRes direct;
    EXPECT_FALSE(direct.Load("missing.gnd"));
    // front() on an empty list is not reached: gtest evaluates the streamed message only when the
    // check fails.
    EXPECT_TRUE(m_boxes.Boxes().empty()) << m_boxes.Boxes().front();
}

TEST(GndBlock, UnpacksFiveBitValuesMostSignificantBitFirst)
{
    SGndFile::Block block {};
    block[0] = 0xF8;
    std::array<std::uint8_t, 64> values {};
    SGndFile::UnpackBlock(block, values);
    EXPECT_EQ(values[0], 0xF8);
    for (std::size_t i = 1; i < values.size(); ++i) {
        ASSERT_EQ(values[i], 0) << i;
    }

    block = {};
    // Value 1 covers bits 5 to 9: the low three bits of byte 0 and the top two of byte 1. Five set
    // bits come back shifted left by three, 31 * 8 = 0xF8.
    block[0] = 0x07;
    block[1] = 0xC0;
    EXPECT_EQ(SGndFile::GetBlockValue(block, 0), 0);
    EXPECT_EQ(SGndFile::GetBlockValue(block, 1), 0xF8);
    EXPECT_EQ(SGndFile::GetBlockValue(block, 2), 0);

    block = {};
    block[39] = 0x1F; // the last value ends in the last byte
    EXPECT_EQ(SGndFile::GetBlockValue(block, 63), 0xF8);
    EXPECT_EQ(SGndFile::GetBlockValue(block, 62), 0);
}

TEST(GndBlock, PackAndSetKeepTheTopFiveBitsAndTheNeighbours)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(3);
    std::array<std::uint8_t, 64> values {};
    for (std::uint8_t& value : values) {
        value = static_cast<std::uint8_t>(random());
    }
    SGndFile::Block block = BlockOf(values);
    std::array<std::uint8_t, 64> unpacked {};
    SGndFile::UnpackBlock(block, unpacked);
    for (std::size_t i = 0; i < 64; ++i) {
        ASSERT_EQ(unpacked[i], values[i] & 0xF8) << i;
    }
    // 0 and 63 are the ends of the block. Values 1 and 12 cross a byte border (12 covers bits 60
    // to 64), and 7 ends exactly on one.
    for (const std::size_t i : { 0u, 1u, 7u, 12u, 63u }) {
        SGndFile::SetBlockValue(block, i, 0xFF);
        values[i] = 0xFF;
        SGndFile::UnpackBlock(block, unpacked);
        for (std::size_t j = 0; j < 64; ++j) {
            ASSERT_EQ(unpacked[j], values[j] & 0xF8) << i << " " << j;
        }
    }
}

TEST(GndLightmap, BlocksAreTransposedIntoShadeAndColour)
{
    std::array<std::uint8_t, 64> shade {};
    std::array<std::uint8_t, 64> red {};
    shade[0] = 0x08;
    shade[8] = 0x10; // value 8 goes to position 1
    shade[1] = 0x18; // value 1 goes to position 8
    red[8] = 0xF8;
    SGndFile ground;
    ground.versionMajor = 1;
    ground.versionMinor = 8;
    ground.channelBlocks = { BlockOf(shade), BlockOf(red) };
    // Each record names the shade block and then three colour blocks. The second record has a
    // valid shade only; its other indexes are negative, past the two blocks, and the largest int.
    ground.lightmapBlocks = { { 0, 1, 1, 1 }, { 0, -1, 7, INT_MAX } };

    std::array<std::uint8_t, 256> out {};
    ground.GetLightmap(0, out);
    EXPECT_EQ(out[0], 0x08);
    EXPECT_EQ(out[1], 0x10);
    EXPECT_EQ(out[8], 0x18);
    // Colours follow the 64 shade bytes, three bytes per position, so position 1 starts at 64 + 3
    // = 67. Value 8 of the block lands there through the same transposing as the shade.
    EXPECT_EQ(out[64 + 1 * 3 + 0], 0xF8);
    EXPECT_EQ(out[64 + 1 * 3 + 1], 0xF8);
    EXPECT_EQ(out[64 + 1 * 3 + 2], 0xF8);
    EXPECT_EQ(out[64 + 8 * 3], 0);

    // Block indexes outside the table leave their channel zero.
    out.fill(0xAA);
    // The 0xAA fill proves that GetLightmap writes zeros itself and does not rely on a cleared
    // array.
    ground.GetLightmap(1, out);
    EXPECT_EQ(out[1], 0x10);
    EXPECT_EQ(out[64 + 1 * 3 + 0], 0);
    EXPECT_EQ(out[64 + 1 * 3 + 2], 0);
    // So does a light map index outside the list.
    out.fill(0xAA);
    ground.GetLightmap(2, out);
    EXPECT_EQ(out, (std::array<std::uint8_t, 256> {}));
    ground.GetLightmap(SIZE_MAX, out);
    EXPECT_EQ(out, (std::array<std::uint8_t, 256> {}));
}

TEST(GndFile, CutFilesAndCountsBeyondTheFileAreRejected)
{
    GndWriter writer = GndWriter::Flat(2, 2);
    writer.ground.lightmapBlocks.push_back({ 0, 0, 0, 0 });
    const std::vector<std::uint8_t> whole = writer.Build();
    ASSERT_TRUE(ParseGndFile(whole));
    // Every shorter prefix, the empty one included, must be refused.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_FALSE(ParseGndFile({ whole.data(), size })) << size;
    }

    // The offsets of the counts in the flat map's file: textures at 18, name length at 22,
    // light maps after one 80-byte name, blocks after the two index records, surfaces after
    // the one block, width and height at 6 and 10.
    const std::size_t lightmaps = 26 + 80;
    // 16 bytes are the map count and three more integers; each index record is four 4-byte
    // integers. That gives 106 + 16 + 32 = 154, and 198 for the surfaces.
    const std::size_t blocks = lightmaps + 16 + 2 * 16;
    const std::size_t surfaces = blocks + 4 + 40;
    struct SCase {
        std::size_t offset;
        std::uint32_t value;
    };
    // The huge values would overflow a 32-bit size or turn negative. The small ones pass such a
    // test and must fail against the bytes left: height 3 needs 2 * 3 = 6 cells where the file has
    // 4.
    const SCase cases[] = {
        { 18, 0x7FFFFFFF },
        { 18, 0xFFFFFFFF },
        { 18, 5 },
        { 22, 0xFFFFFFFF },
        { 22, 0x7FFFFFFF },
        { 22, 0 },
        { lightmaps, 0x7FFFFFFF },
        { lightmaps, 0xFFFFFFFF },
        { lightmaps, 20 },
        { blocks, 0x7FFFFFFF },
        { blocks, 0xFFFFFFFF },
        { blocks, 5 },
        { surfaces, 0x7FFFFFFF },
        { surfaces, 0xFFFFFFFF },
        { surfaces, 4 },
        { 6, 0x7FFFFFFF },
        { 6, 0xFFFFFFFF },
        { 10, 3 },
        { 10, 0x80000000 },
    };
    for (const SCase& c : cases) {
        ByteWriter patched;
        patched.Bytes({ reinterpret_cast<const char*>(whole.data()), whole.size() }).PatchU32(c.offset, c.value);
        EXPECT_FALSE(ParseGndFile(patched.Data())) << c.offset << " " << c.value;
    }

    // Version 1.7 with a light map count beyond the file.
    GndWriter old = GndWriter::Flat(1, 1);
    old.ground.versionMinor = 7;
    old.ground.lightmaps.resize(2);
    std::vector<std::uint8_t> bytes = old.Build();
    ASSERT_TRUE(ParseGndFile(bytes));
    // Raises the low byte of the count from 2 to 3. The offset still fits, as this map also has a
    // single 80-byte name.
    bytes[lightmaps] = 3;
    EXPECT_FALSE(ParseGndFile(bytes));
}
