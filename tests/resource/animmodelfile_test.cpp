// The animated model reader over bytes: header variants, frame and second arrays, markers and
// damaged files.
#include "resource/animmodelfile.h"

#include "support/animmodelwriter.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Two nodes that differ in each count: body has 3 vertices, 2 faces and one second array per
// frame, arm has 2 vertices, 1 face and a single shared array. The texture indexes 1, 0 are
// reversed, so they can't be mistaken for a plain numbering.
SRsxFile TwoNodeModel(std::int32_t frames = 2)
{
    SRsxFile desc;
    desc.frameCount = frames;
    desc.textures = { "a.bmp", "b.bmp" };
    desc.rootName = "body";
    desc.nodes.push_back(MakeRsxNode("body", "", 3, frames, 2, false));
    desc.nodes.push_back(MakeRsxNode("arm", "body", 2, frames, 1, true));
    desc.nodes[0].textureIndexes = { 1, 0 };
    return desc;
}

} // namespace

TEST(AnimModelFile, HeaderValuesByVersion)
{
    struct SCase {
        std::uint8_t major, minor;
        bool hasDE, hasF;
    };
    // 1.2 adds D and E, and 1.3 adds F. 2.3 has none of them, so a rule on the minor number alone
    // would be wrong.
    for (const SCase& c : { SCase { 2, 3, false, false }, SCase { 1, 1, false, false }, SCase { 1, 2, true, false },
             SCase { 1, 3, true, true } }) {
        SRsxFile desc = TwoNodeModel();
        desc.major = c.major;
        desc.minor = c.minor;
        SAnimModelFile model;
        ASSERT_TRUE(ReadAnimModel(WriteRsx(desc), model)) << int(c.major) << "." << int(c.minor);
        // D lies before this value in the file, so 7 comes back only if the optional bytes were
        // stepped over exactly when present.
        EXPECT_EQ(model.headerA, 7);
        EXPECT_EQ(model.frameCount, 2);
        EXPECT_EQ(model.headerC, 9);
        const SAnimModelFile fresh;
        EXPECT_EQ(model.headerD, c.hasDE ? desc.headerD : fresh.headerD);
        EXPECT_EQ(model.headerE, c.hasDE ? desc.headerE : fresh.headerE);
        EXPECT_EQ(model.headerF, c.hasF ? desc.headerF : fresh.headerF);
        EXPECT_EQ(model.rootName, "body");
        ASSERT_EQ(model.nodes.size(), 2u);
    }
}

TEST(AnimModelFile, FrameAndSecondArrays)
{
    SAnimModelFile model;
    ASSERT_TRUE(ReadAnimModel(WriteRsx(TwoNodeModel(3)), model));
    const SAnimModelFileNode& body = model.nodes[0];
    EXPECT_EQ(body.name, "body");
    EXPECT_EQ(body.textureIndexes, (std::vector<std::uint32_t> { 1, 0 }));
    ASSERT_EQ(body.frames.size(), 3u);
    ASSERT_EQ(body.frames[2].size(), 3u);
    // The writer stores vertex, frame, 0. This is frame 2, vertex 1; swapped loops would give 2,
    // 1, 0.
    EXPECT_EQ(body.frames[2][1], (std::array<float, 3> { 1, 2, 0 }));
    ASSERT_EQ(body.seconds.size(), 3u); // one per frame
    // Two faces at 12 bytes each, filled with the frame index plus one.
    EXPECT_EQ(body.seconds[2], std::vector<std::uint8_t>(24, 3));
    const SAnimModelFileNode& arm = model.nodes[1];
    EXPECT_EQ(arm.parentName, "body");
    ASSERT_EQ(arm.seconds.size(), 1u); // shared
    EXPECT_EQ(arm.seconds[0], std::vector<std::uint8_t>(12, 1));
    ASSERT_EQ(arm.faces.size(), 1u);
    EXPECT_EQ(arm.faces[0].smoothingGroups, std::vector<std::int32_t> { 3 });
    EXPECT_EQ(arm.faces[0].twoSided, 1);
}

TEST(AnimModelFile, NoFramesReadNoArraysUnlessShared)
{
    SAnimModelFile model;
    ASSERT_TRUE(ReadAnimModel(WriteRsx(TwoNodeModel(0)), model));
    EXPECT_TRUE(model.nodes[0].frames.empty());
    EXPECT_TRUE(model.nodes[0].seconds.empty());
    // The shared array does not depend on the frame count, so arm keeps its one.
    EXPECT_EQ(model.nodes[1].seconds.size(), 1u);
    EXPECT_EQ(model.nodes[1].faces.size(), 1u);
}

TEST(AnimModelFile, TextureIndicesOutsideTheTableAreLeftOut)
{
    SRsxFile desc = TwoNodeModel();
    // The table has two names, so 2 is the first index outside it. The file still loads, and the
    // remaining indexes keep their order.
    desc.nodes[0].textureIndexes = { 2, 1, 0xFFFFFFFFu, 0 };
    SAnimModelFile model;
    ASSERT_TRUE(ReadAnimModel(WriteRsx(desc), model));
    EXPECT_EQ(model.nodes[0].textureIndexes, (std::vector<std::uint32_t> { 1, 0 }));
}

TEST(AnimModelFile, WrongMarkersFail)
{
    for (const bool end : { false, true }) {
        // A node lies between two markers of 0x12345678. Changing the last node's means that all
        // before it reads well.
        SRsxFile desc = TwoNodeModel();
        (end ? desc.nodes[1].endMarker : desc.nodes[1].marker) = 0x12345679;
        SAnimModelFile model;
        EXPECT_FALSE(ReadAnimModel(WriteRsx(desc), model)) << end;
    }
}

// Cut files fail; counts that lie (frames x vertices beyond the file, up to overflowing
// products) fail without a huge allocation.
TEST(AnimModelFile, CutAndMutatedFilesFailCleanly)
{
    const std::vector<std::uint8_t> file = WriteRsx(TwoNodeModel(2));
    for (std::size_t length = 0; length < file.size(); ++length) {
        SAnimModelFile model;
        EXPECT_FALSE(ReadAnimModel(std::span(file).first(length), model)) << length;
    }
    // Starts after the magic and the version, then overwrites four bytes at each offset, aligned
    // or not. 0x40000000 * 4 and 0x10000 * 0x10000 both wrap to 0 in 32 bits. The result is not
    // checked, since a change inside a name or a coordinate can leave a valid file.
    for (std::size_t at = 6; at + 4 <= file.size(); ++at) {
        for (const std::uint32_t lie : { 0x7FFFFFFFu, 0xFFFFFFFFu, 0x10000u, 0x40000000u }) {
            std::vector<std::uint8_t> mutated = file;
            std::memcpy(mutated.data() + at, &lie, 4);
            SAnimModelFile model;
            ReadAnimModel(mutated, model);
        }
    }
}

// A file written field by field: version 1.2, one frame, one node of one vertex.
TEST(AnimModelFile, HandWrittenFile)
{
    ByteWriter w;
    // The float 2.0 is stored as the bytes 0, 0, 0, 0x40, which headerD must return unchanged.
    w.Bytes("GRSX").U8(1).U8(2).F32(2.0f).Zeros(12);
    w.I32(4).I32(1).I32(6).Zeros(16);
    w.U32(1).Fixed("skin.bmp", 40).Fixed("core", 40).U32(1);
    w.U32(0x12345678).Fixed("core", 40).Fixed("", 40).U32(1).U32(0);
    w.U32(1).F32(1.5f).F32(2.5f).F32(3.5f);
    w.U32(1).U32(0).Zeros(12);
    w.U32(1).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).I32(0).I32(2);
    w.U32(0x12345678);
    SAnimModelFile model;
    ASSERT_TRUE(ReadAnimModel(w.Data(), model));
    EXPECT_EQ(model.headerA, 4);
    EXPECT_EQ(model.frameCount, 1);
    EXPECT_EQ(model.headerC, 6);
    EXPECT_EQ(model.headerD, (std::array<std::uint8_t, 4> { 0, 0, 0, 0x40 }));
    EXPECT_EQ(model.headerF[0], 255); // not in 1.2
    EXPECT_EQ(model.textureNames, std::vector<std::string> { "skin.bmp" });
    EXPECT_EQ(model.rootName, "core");
    ASSERT_EQ(model.nodes.size(), 1u);
    EXPECT_EQ(model.nodes[0].textureIndexes, std::vector<std::uint32_t> { 0 });
    EXPECT_EQ(model.nodes[0].frames.at(0).at(0), (std::array<float, 3> { 1.5f, 2.5f, 3.5f }));
    EXPECT_EQ(model.nodes[0].seconds.size(), 1u);
    EXPECT_EQ(model.nodes[0].faces.at(0).smoothingGroups, std::vector<std::int32_t> { 2 });
}
