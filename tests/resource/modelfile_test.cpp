// The model file readers over bytes: both generations, their minors, the checks that refuse a
// file, and mutated files that must neither crash nor allocate without bound.
#include "resource/modelfile.h"

#include "support/bytewriter.h"
#include "support/modelwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// All three corners use texture coordinate 0 and the two-sided value is 1. The texture number
// counts within the node's own texture list, not the file's.
SMeshFace Face(
    std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t texture, std::vector<std::int32_t> groups = { 5 })
{
    return SMeshFace { { a, b, c }, { 0, 0, 0 }, texture, 1, std::move(groups) };
}

// The texture is given both as an index into the file's table and as a name, because node layouts
// differ in which of the two they store. One texture coordinate is enough, since the faces from
// Face refer only to entry 0.
SRsmNode TriangleNode(std::string name, std::string parent = "")
{
    SRsmNode node;
    node.name = std::move(name);
    node.parentName = std::move(parent);
    node.textureIndexes = { 0 };
    node.textureNames = { "tex.bmp" };
    node.vertices = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
    node.texCoords = { { 0x11223344u, 0.25f, 0.75f } };
    node.faces = { Face(0, 1, 2, 0) };
    node.rotationKeys = { { 3, 0.1f, 0.2f, 0.3f, 0.4f } };
    return node;
}

// Fields that an older minor does not store are filled in anyway, so a test can tell a value read
// from the file (alpha 128) from the reader's default (255).
SRsmFile FirstGeneration(std::uint8_t minor)
{
    SRsmFile desc;
    desc.minor = minor;
    desc.animLength = 40;
    desc.shadeType = 2;
    desc.alpha = 128;
    desc.textures = { "tex.bmp" };
    desc.mainNode = "root";
    desc.nodes = { TriangleNode("root") };
    SVolumeBox box;
    box.values = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    desc.boxes = { box };
    return desc;
}

// The root list names "other" although there is no such node: the reader returns root names as
// stored and does not match them to nodes.
SRsmFile SecondGeneration(std::uint8_t minor)
{
    SRsmFile desc;
    desc.secondGeneration = true;
    desc.major = 2;
    desc.minor = minor;
    desc.animLength = 90;
    desc.framesPerSecond = 30;
    desc.alpha = 77;
    desc.textures = { "tex.bmp" };
    desc.rootNames = { "root", "other" };
    desc.nodes = { TriangleNode("root") };
    SVolumeBox box;
    box.values = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    // A nonzero fill shows that the block is really copied; the layout test looks at byte 191 of
    // it.
    box.extra.fill(0xAB);
    box.flag = 6;
    desc.boxes = { box };
    return desc;
}

// The generation flag picks the reader, not the major number, so a test can put any major into a
// second-generation file and still reach ReadModelV2.
ModelReadStatus Read(const SRsmFile& desc, SModelFile& out)
{
    const std::vector<std::uint8_t> bytes = WriteRsm(desc);
    return desc.secondGeneration ? ReadModelV2(bytes, out) : ReadModelV1(bytes, out);
}

} // namespace

// What one first-generation minor should yield from the same description. Where a minor lacks a
// field, the expected value is the reader's default instead of the one in FirstGeneration.
struct SMinorCase {
    std::uint8_t minor;
    std::uint32_t texCoordColour;
    std::int32_t smoothingGroup;
    std::size_t boxes;
    float firstBoxValue;
    std::uint8_t alpha;
};

class ModelV1Minor : public testing::TestWithParam<SMinorCase> { };

TEST_P(ModelV1Minor, ReadsTheLayoutOfItsMinor)
{
    const SMinorCase& c = GetParam();
    SModelFile model;
    ASSERT_EQ(Read(FirstGeneration(c.minor), model), ModelReadStatus::Ok);
    EXPECT_EQ(model.version, 1);
    EXPECT_EQ(model.animLength, 40);
    EXPECT_EQ(model.shadeType, 2);
    EXPECT_EQ(model.alpha, c.alpha);
    ASSERT_EQ(model.nodes.size(), 1u);
    const SModelMesh& mesh = model.nodes[0].mesh;
    ASSERT_EQ(mesh.texCoords.size(), 1u);
    EXPECT_EQ(mesh.texCoords[0].color, c.texCoordColour);
    EXPECT_EQ(mesh.texCoords[0].u, 0.25f);
    EXPECT_EQ(mesh.texCoords[0].v, 0.75f);
    ASSERT_EQ(mesh.faces.size(), 1u);
    EXPECT_EQ(mesh.faces[0].smoothingGroups, std::vector<std::int32_t> { c.smoothingGroup });
    EXPECT_EQ(mesh.faces[0].twoSided, 1);
    ASSERT_EQ(model.nodes[0].v1.rotationKeys.size(), 1u);
    EXPECT_EQ(model.nodes[0].v1.rotationKeys[0].qw, 0.4f);
    ASSERT_EQ(model.volumeBoxes.size(), c.boxes);
    // The description's first three box values are 1, 2 and 3. Minor 2 returns them unchanged,
    // while minors 3 to 5 return 4, 2 and 6, so the first and third change and the second does
    // not.
    if (c.boxes) {
        EXPECT_EQ(model.volumeBoxes[0].values[0], c.firstBoxValue);
        EXPECT_EQ(model.volumeBoxes[0].values[1], 2.0f);
        EXPECT_EQ(model.volumeBoxes[0].values[2], c.firstBoxValue + 2.0f);
    }
    // The single main node name of this generation comes back as a list of one, the same form the
    // second generation uses.
    EXPECT_EQ(model.rootNames, std::vector<std::string> { "root" });
}

// Minor 1 alone falls back to colour 0xFFFFFFFF and smoothing group 0. Boxes appear from minor 2
// on, and alpha is taken from the file from minor 4 on, being 255 before that.
INSTANTIATE_TEST_SUITE_P(Minors, ModelV1Minor,
    testing::Values(SMinorCase { 0, 0x11223344u, 5, 0, 0, 255 }, SMinorCase { 1, 0xFFFFFFFFu, 0, 0, 0, 255 },
        SMinorCase { 2, 0x11223344u, 5, 1, 1, 255 }, SMinorCase { 3, 0x11223344u, 5, 1, 4, 255 },
        SMinorCase { 4, 0x11223344u, 5, 1, 4, 128 }, SMinorCase { 5, 0x11223344u, 5, 1, 4, 128 }));

TEST(ModelV1, BoxWithFlagSetKeepsItsFloats)
{
    SRsmFile desc = FirstGeneration(3);
    // With the flag at zero this minor would return 4 and 6 for the first and third values; a set
    // flag leaves them at 1 and 3.
    desc.boxes[0].flag = 1;
    SModelFile model;
    ASSERT_EQ(Read(desc, model), ModelReadStatus::Ok);
    EXPECT_EQ(model.volumeBoxes[0].values[0], 1.0f);
    EXPECT_EQ(model.volumeBoxes[0].values[2], 3.0f);
}

TEST(ModelV1, RefusesOtherFilesAndVersions)
{
    struct SCase {
        std::uint8_t major, minor;
        const char* magic;
        ModelReadStatus status;
    };
    // The first three rows keep the magic right and vary the version; the last two keep version
    // 1.5 and spoil only the fourth byte, so each status is reached by one cause.
    for (const SCase& c : { SCase { 1, 6, "VXSM", ModelReadStatus::UnsupportedVersion },
             SCase { 2, 1, "VXSM", ModelReadStatus::UnsupportedVersion },
             SCase { 0, 5, "VXSM", ModelReadStatus::UnsupportedVersion },
             SCase { 1, 5, "VXSN", ModelReadStatus::NotModel }, SCase { 1, 5, "VXS\0", ModelReadStatus::NotModel } }) {
        SRsmFile desc = FirstGeneration(5);
        desc.major = c.major;
        desc.minor = c.minor;
        std::vector<std::uint8_t> bytes = WriteRsm(desc);
        // The magic is replaced after writing, and memcpy with a fixed length of 4 also carries
        // the zero byte of the last row.
        std::memcpy(bytes.data(), c.magic, 4);
        SModelFile model;
        EXPECT_EQ(ReadModelV1(bytes, model), c.status) << int(c.major) << "." << int(c.minor) << " " << c.magic;
    }
    SModelFile model;
    // Input too short to hold the magic counts as a foreign file, not as a corrupt model.
    EXPECT_EQ(ReadModelV1({}, model), ModelReadStatus::NotModel);
    EXPECT_EQ(ReadModelV2(std::vector<std::uint8_t> { 'V', 'X' }, model), ModelReadStatus::NotModel);
}

// A file written field by field from the format: version 1.2, one node whose offset matrix
// scales by 2 and moves by (10, 20, 30), faces stored out of texture order.
TEST(ModelV1, HandWrittenFileMovesVerticesAndSortsFaces)
{
    ByteWriter w;
    // Header: animation length 12, shade type 1 and 16 further bytes. There is no alpha byte,
    // because this minor comes before the ones that store it.
    w.Bytes("VXSM").U8(1).U8(2).I32(12).I32(1).Zeros(16);
    w.U32(3).Fixed("a.bmp", 40).Fixed("screen.bik", 40).Fixed("b.BIK", 40);
    w.Fixed("main", 40).U32(1);
    // Node name, empty parent, then three texture indexes 2, 0, 1. They reorder the file's table,
    // so the node's names come out as b.BIK, a.bmp, screen.bik.
    w.Fixed("main", 40).Fixed("", 40).U32(3).U32(2).U32(0).U32(1);
    for (const float m : { 2.f, 0.f, 0.f, 0.f, 2.f, 0.f, 0.f, 0.f, 2.f, 10.f, 20.f, 30.f }) {
        w.F32(m);
    }
    w.Zeros(40); // position, angle, axis, scale
    w.U32(3).F32(1).F32(2).F32(3).F32(0).F32(0).F32(0).F32(-1).F32(0).F32(0.5f);
    w.U32(1).U32(0xFF000000u).F32(0).F32(0);
    w.U32(3);
    // Each smoothing group is the texture number plus 10, which ties a face to its texture: stored
    // as 12, 10, 11, the faces must come back as 10, 11, 12.
    for (const std::uint16_t texture : { 2, 0, 1 }) {
        w.U16(0).U16(1).U16(2).U16(0).U16(0).U16(0).U16(texture).U16(0).I32(0).I32(int(texture) + 10);
    }
    w.U32(0); // rotation keys
    w.U32(1).Zeros(36); // one 36-byte box
    SModelFile model;
    ASSERT_EQ(ReadModelV1(w.Data(), model), ModelReadStatus::Ok);
    // Only screen.bik is listed. b.BIK is in the same table, but its upper-case extension does not
    // make it a video.
    EXPECT_EQ(model.videoNames, std::vector<std::string> { "screen.bik" });
    ASSERT_EQ(model.nodes.size(), 1u);
    const SModelFileNode& node = model.nodes[0];
    EXPECT_EQ(node.textureNames, (std::vector<std::string> { "b.BIK", "a.bmp", "screen.bik" }));
    const auto& v = node.mesh.vertices;
    ASSERT_EQ(v.size(), 3u);
    // Scaled first, then moved: (1, 2, 3) becomes (2, 4, 6) and then (12, 24, 36). In the same way
    // (-1, 0, 0.5) ends at (8, 20, 31).
    EXPECT_EQ(v[0], (std::array<float, 3> { 12, 24, 36 }));
    EXPECT_EQ(v[1], (std::array<float, 3> { 10, 20, 30 }));
    EXPECT_EQ(v[2], (std::array<float, 3> { 8, 20, 31 }));
    ASSERT_EQ(node.mesh.faces.size(), 3u);
    for (std::uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(node.mesh.faces[i].texture, i);
        EXPECT_EQ(node.mesh.faces[i].smoothingGroups[0], i + 10);
    }
    EXPECT_EQ(model.volumeBoxes.size(), 1u);
}

TEST(ModelV1, FacesOfOneTextureKeepTheirOrder)
{
    SRsmFile desc = FirstGeneration(5);
    desc.textures = { "a.bmp", "b.bmp" };
    desc.nodes[0].textureIndexes = { 0, 1 };
    // The groups number the faces in stored order while the textures alternate 1, 0, 1, 0. Sorting
    // by texture must be stable, giving 2, 4 for texture 0 and then 1, 3 for texture 1.
    desc.nodes[0].faces
        = { Face(0, 1, 2, 1, { 1 }), Face(0, 1, 2, 0, { 2 }), Face(0, 1, 2, 1, { 3 }), Face(0, 1, 2, 0, { 4 }) };
    SModelFile model;
    ASSERT_EQ(Read(desc, model), ModelReadStatus::Ok);
    std::vector<std::int32_t> order;
    for (const SMeshFace& face : model.nodes[0].mesh.faces) {
        order.push_back(face.smoothingGroups[0]);
    }
    EXPECT_EQ(order, (std::vector<std::int32_t> { 2, 4, 1, 3 }));
}

TEST(ModelV1, NameFieldsWithoutZeroKeepForty)
{
    SRsmFile desc = FirstGeneration(5);
    // The name fills its 40-byte field and leaves no room for a terminator, so the reader has to
    // stop at the field's end. The main node is still "root", which now matches no node, and the
    // file is accepted all the same.
    desc.nodes[0].name = std::string(40, 'n');
    SModelFile model;
    ASSERT_EQ(Read(desc, model), ModelReadStatus::Ok);
    EXPECT_EQ(model.nodes[0].name, std::string(40, 'n'));
}

TEST(ModelV2, FaceLayoutsOfTheMinors)
{
    for (const std::uint8_t minor : { 1, 2, 3 }) {
        SRsmFile desc = SecondGeneration(minor);
        desc.nodes[0].faces = { Face(0, 1, 2, 0, { 7, 8, 9 }) };
        SModelFile model;
        ASSERT_EQ(Read(desc, model), ModelReadStatus::Ok) << int(minor);
        EXPECT_EQ(model.version, 2);
        EXPECT_EQ(model.animLength, 90);
        EXPECT_EQ(model.framesPerSecond, 30.0f);
        EXPECT_EQ(model.alpha, 77);
        EXPECT_EQ(model.rootNames, (std::vector<std::string> { "root", "other" }));
        ASSERT_EQ(model.nodes.size(), 1u);
        EXPECT_EQ(model.nodes[0].textureNames, std::vector<std::string> { "tex.bmp" });
        // Minor 1 has room for one smoothing group per face, so 8 and 9 are lost; minors 2 and 3
        // keep all three.
        const std::vector<std::int32_t> groups
            = minor == 1 ? std::vector<std::int32_t> { 7 } : std::vector<std::int32_t> { 7, 8, 9 };
        EXPECT_EQ(model.nodes[0].mesh.faces.at(0).smoothingGroups, groups);
        ASSERT_EQ(model.volumeBoxes.size(), 1u);
        EXPECT_EQ(model.volumeBoxes[0].values[8], 9.0f);
        EXPECT_EQ(model.volumeBoxes[0].extra[191], 0xAB);
        EXPECT_EQ(model.volumeBoxes[0].flag, 6u);
    }
}

TEST(ModelV2, VariableFaceRecordLengths)
{
    struct SCase {
        std::uint32_t length;
        std::size_t groups;
        ModelReadStatus status;
    };
    // A record has 20 fixed bytes and then 4 for each group, with any remainder skipped: 23 leaves
    // 3 bytes and no group, 27 leaves 7 and so one group. Anything below 20 cannot hold the fixed
    // part and is refused.
    for (const SCase& c : { SCase { 20, 0, ModelReadStatus::Ok }, SCase { 23, 0, ModelReadStatus::Ok },
             SCase { 27, 1, ModelReadStatus::Ok }, SCase { 19, 0, ModelReadStatus::Corrupt },
             SCase { 4, 0, ModelReadStatus::Corrupt } }) {
        SRsmFile desc = SecondGeneration(2);
        desc.nodes[0].faces = { Face(0, 1, 2, 0, {}) };
        desc.nodes[0].faceRecordBytes = c.length;
        const std::vector<std::uint8_t> bytes = WriteRsm(desc);
        SModelFile model;
        ASSERT_EQ(ReadModelV2(bytes, model), c.status) << c.length;
        if (c.status == ModelReadStatus::Ok) {
            EXPECT_EQ(model.nodes[0].mesh.faces.at(0).smoothingGroups.size(), c.groups) << c.length;
            // The box follows the faces, so finding it shows that the odd bytes were stepped over
            // and the reader is still aligned.
            EXPECT_EQ(model.volumeBoxes.size(), 1u) << c.length;
        }
    }
}

TEST(ModelV2, Minor3MergesTextureAnimations)
{
    SRsmFile desc = SecondGeneration(3);
    desc.nodes[0].textureNames = { "x.tga", "y.tga" };
    // Each entry is a texture, its channels, and their keys as frame and value. Texture 0 appears
    // in two entries and channel 2 appears twice inside one entry, because the two kinds of repeat
    // are merged differently.
    desc.nodes[0].texAnims = {
        { 0, { { 1, { { 0, 1.f } } } } },
        { 1, { { 2, { { 0, 2.f } } }, { 2, { { 5, 3.f } } }, { 4, { { 1, 4.f } } } } },
        { 0, { { 3, { { 9, 5.f } } } } },
    };
    SModelFile model;
    ASSERT_EQ(Read(desc, model), ModelReadStatus::Ok);
    const SModelFileNode& node = model.nodes[0];
    // These names come from the node itself; the file-wide table still holds only "tex.bmp".
    EXPECT_EQ(node.textureNames, (std::vector<std::string> { "x.tga", "y.tga" }));
    const TexAnimMap& anims = node.v2.texAnims;
    ASSERT_EQ(anims.size(), 2u);
    // Texture 0 again: its channel 1 was replaced by channel 3.
    ASSERT_EQ(anims.at(0).size(), 1u);
    EXPECT_EQ(anims.at(0).at(3).at(0).value, 5.0f);
    // Channel 2 repeated within the entry: its keys are joined.
    ASSERT_EQ(anims.at(1).at(2).size(), 2u);
    EXPECT_EQ(anims.at(1).at(2)[1].frame, 5);
    EXPECT_EQ(anims.at(1).at(4).at(0).value, 4.0f);
}

TEST(ModelV2, UnknownMinorGivesAnEmptyModel)
{
    // An unknown minor is not an error: the status is Ok and the version is filled in, but there
    // are no nodes or roots. A caller that needs geometry must look at the nodes as well as the
    // status.
    for (const std::uint8_t minor : { 0, 4, 9 }) {
        SRsmFile desc = SecondGeneration(minor);
        desc.major = 3;
        SModelFile model;
        ASSERT_EQ(Read(desc, model), ModelReadStatus::Ok);
        EXPECT_EQ(model.version, 3);
        EXPECT_TRUE(model.nodes.empty());
        EXPECT_TRUE(model.rootNames.empty());
    }
}

TEST(ModelV2, KeyTracksAndTransformAreKept)
{
    SRsmFile desc = SecondGeneration(2);
    // Twelve distinct values show that the matrix is stored in order. Unlike in the first
    // generation, it is not applied to the vertices, which is checked below.
    desc.nodes[0].matrix = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    // A key is a frame, three coordinates and a spare float, so the 5 must land in spare and the
    // 14 of the second position key in z.
    desc.nodes[0].scaleKeys = { { 1, 2, 3, 4, 5 } };
    desc.nodes[0].positionKeys = { { 6, 7, 8, 9, 10 }, { 11, 12, 13, 14, 15 } };
    SModelFile model;
    ASSERT_EQ(Read(desc, model), ModelReadStatus::Ok);
    const SModelFileNode& node = model.nodes[0];
    EXPECT_EQ(node.v2.transform[11], 12.0f);
    EXPECT_EQ(node.mesh.vertices[1], (std::array<float, 3> { 1, 0, 0 })); // not transformed
    ASSERT_EQ(node.v2.scaleKeys.size(), 1u);
    EXPECT_EQ(node.v2.scaleKeys[0].spare, 5.0f);
    ASSERT_EQ(node.v2.positionKeys.size(), 2u);
    EXPECT_EQ(node.v2.positionKeys[1].z, 14.0f);
    EXPECT_EQ(node.v2.rotationKeys.at(0).frame, 3);
}

TEST(ModelV2, LongNamesAreCutTo39Bytes)
{
    // Lengths of 300, 45 and 40 are all over the limit, with 40 the shortest that loses a byte.
    // The parent name is not cut and keeps its 60 bytes. A cut shortens only the result: the
    // reader still has to consume the full stored length.
    SRsmFile desc = SecondGeneration(3);
    desc.nodes[0].name = std::string(300, 'q');
    desc.nodes[0].parentName = std::string(60, 'p');
    desc.nodes[0].textureNames = { std::string(45, 't') };
    desc.rootNames = { std::string(40, 'r') };
    SModelFile model;
    ASSERT_EQ(Read(desc, model), ModelReadStatus::Ok);
    EXPECT_EQ(model.nodes[0].name, std::string(39, 'q'));
    EXPECT_EQ(model.nodes[0].textureNames[0], std::string(39, 't'));
    EXPECT_EQ(model.rootNames[0], std::string(39, 'r'));
    EXPECT_EQ(model.nodes[0].parentName, std::string(60, 'p'));
    EXPECT_EQ(model.volumeBoxes.size(), 1u); // the rest of the file still lines up
}

TEST(ModelFile, IndicesOutsideTheirTablesRefuseTheFile)
{
    // Each change uses the first index past its table: vertex 3 of three, and entry 1 where there
    // is one texture coordinate, one node texture or one file texture.
    const std::function<void(SRsmNode&)> breaks[] = {
        [](SRsmNode& n) { n.faces[0].vertex[2] = 3; },
        [](SRsmNode& n) { n.faces[0].texCoord[1] = 1; },
        [](SRsmNode& n) { n.faces[0].texture = 1; },
        [](SRsmNode& n) { n.textureIndexes = { 1 }; },
    };
    int row = 0;
    for (const auto& breakNode : breaks) {
        for (const bool second : { false, true }) {
            // Minor 1 is used for the second generation because its nodes refer to textures by
            // index, which the last change needs; minor 3 nodes carry names instead.
            SRsmFile desc = second ? SecondGeneration(1) : FirstGeneration(5);
            breakNode(desc.nodes[0]);
            SModelFile model;
            EXPECT_EQ(Read(desc, model), ModelReadStatus::Corrupt) << row << " " << second;
        }
        ++row;
    }
}

TEST(ModelFile, FileCutShortKeepsWhatWasRead)
{
    SRsmFile desc = FirstGeneration(5);
    desc.nodes.push_back(TriangleNode("second", "root"));
    // Counted back from the end: the box with its count is 4 + 40 bytes, the rotation key 4 + 20,
    // the face 4 + 24 and the texture coordinate 4 + 12. Taking 12 more removes the last of the
    // three vertices.
    const std::vector<std::uint8_t> bytes = WriteRsm(desc);
    // Cut inside the second node's vertices (before 12 of their bytes, its texture coordinates,
    // faces, keys and the box): the first node is whole, the second keeps its names.
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 44 - 24 - 28 - 16 - 12);
    SModelFile model;
    // Running out of bytes is not corruption: the reader stops and reports Ok with what it has,
    // whereas an index outside its table refuses the file.
    ASSERT_EQ(ReadModelV1(cut, model), ModelReadStatus::Ok);
    ASSERT_EQ(model.nodes.size(), 2u);
    EXPECT_EQ(model.nodes[0].mesh.faces.size(), 1u);
    EXPECT_EQ(model.nodes[1].name, "second");
    EXPECT_TRUE(model.nodes[1].mesh.faces.empty());
    EXPECT_TRUE(model.volumeBoxes.empty());
}

// Every prefix of a file, and every 32-bit field overwritten with a lying count, reads
// without a crash, an overread or a huge allocation (the sanitizer builds watch).
TEST(ModelFile, CutAndMutatedFilesAreHandled)
{
    std::vector<std::vector<std::uint8_t>> files;
    for (const std::uint8_t minor : { 1, 3, 5 }) {
        files.push_back(WriteRsm(FirstGeneration(minor)));
    }
    // These must follow the three first-generation files, because the lambda below picks the
    // reader by position in the list.
    for (const std::uint8_t minor : { 1, 2, 3 }) {
        SRsmFile desc = SecondGeneration(minor);
        desc.nodes[0].texAnims = { { 0, { { 1, { { 0, 1.f } } } } } };
        files.push_back(WriteRsm(desc));
    }
    for (std::size_t f = 0; f < files.size(); ++f) {
        const auto read = [&](std::span<const std::uint8_t> bytes) {
            SModelFile model;
            return f < 3 ? ReadModelV1(bytes, model) : ReadModelV2(bytes, model);
        };
        const std::vector<std::uint8_t>& file = files[f];
        for (std::size_t length = 0; length < file.size(); ++length) {
            const ModelReadStatus status = read(std::span(file).first(length));
            EXPECT_NE(status, ModelReadStatus::Corrupt) << f << " cut at " << length;
        }
        // Starting at 6 leaves the four magic bytes and the two version bytes alone, so the damage
        // falls in the body and not at the first check. Moving one byte at a time also hits fields
        // that are not aligned, as after names of odd length.
        for (std::size_t at = 6; at + 4 <= file.size(); ++at) {
            // As signed numbers these are the largest positive value, -1 and 65536, so sign
            // errors, overflowing size products and merely oversized counts are all tried.
            for (const std::uint32_t lie : { 0x7FFFFFFFu, 0xFFFFFFFFu, 0x10000u }) {
                std::vector<std::uint8_t> mutated = file;
                std::memcpy(mutated.data() + at, &lie, 4);
                // The status is ignored because some changes leave a valid file, for example one
                // that only alters a coordinate; what counts is that the call returns.
                read(mutated);
            }
        }
    }
}

// A second-generation file written field by field: version 2.2 with one node, a face record of
// 28 bytes (two smoothing groups) and one volume box.
TEST(ModelV2, HandWrittenFile)
{
    ByteWriter w;
    // Animation length 100, shade type 3, alpha 200, then frames per second as a float.
    w.Bytes("VXSM").U8(2).U8(2).I32(100).I32(3).U8(200).F32(25.0f);
    w.U32(1).U32(5).Bytes("t.tga");
    w.U32(1).U32(4).Bytes("base");
    w.U32(1);
    // Strings here are a length followed by that many bytes, so the missing parent is simply a
    // length of 0.
    w.U32(4).Bytes("base").U32(0);
    w.U32(1).U32(0);
    for (int i = 0; i < 12; ++i) {
        w.F32(float(i));
    }
    w.U32(3).F32(1).F32(1).F32(1).F32(2).F32(2).F32(2).F32(3).F32(3).F32(3);
    w.U32(1).U32(0xFFFFFFFFu).F32(0.5f).F32(0.5f);
    // One face in a record of 28 bytes: corners 2, 1, 0, zero texture coordinates and texture, the
    // two-sided value 1, then groups 4 and 8. The length gives the number of groups: (28 - 20) / 4
    // = 2.
    w.U32(1).U32(28).U16(2).U16(1).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0).I32(1).I32(4).I32(8);
    // Three key tracks, each with its own count; only the middle one, the rotations, has a key, at
    // frame 7.
    w.U32(0).U32(1).I32(7).F32(0).F32(0).F32(0).F32(1).U32(0);
    // 228 bytes are nine floats (36) and the 192-byte extra block; the flag comes after them.
    w.U32(1).Zeros(228).U32(9);
    SModelFile model;
    ASSERT_EQ(ReadModelV2(w.Data(), model), ModelReadStatus::Ok);
    EXPECT_EQ(model.animLength, 100);
    EXPECT_EQ(model.shadeType, 3);
    EXPECT_EQ(model.alpha, 200);
    EXPECT_EQ(model.framesPerSecond, 25.0f);
    EXPECT_EQ(model.rootNames, std::vector<std::string> { "base" });
    ASSERT_EQ(model.nodes.size(), 1u);
    const SModelFileNode& node = model.nodes[0];
    EXPECT_EQ(node.name, "base");
    EXPECT_EQ(node.parentName, "");
    EXPECT_EQ(node.textureNames, std::vector<std::string> { "t.tga" });
    EXPECT_EQ(node.v2.transform[9], 9.0f);
    EXPECT_EQ(node.mesh.vertices[2], (std::array<float, 3> { 3, 3, 3 }));
    ASSERT_EQ(node.mesh.faces.size(), 1u);
    EXPECT_EQ(node.mesh.faces[0].vertex, (std::array<std::uint16_t, 3> { 2, 1, 0 }));
    EXPECT_EQ(node.mesh.faces[0].smoothingGroups, (std::vector<std::int32_t> { 4, 8 }));
    EXPECT_EQ(node.v2.rotationKeys.at(0).frame, 7);
    ASSERT_EQ(model.volumeBoxes.size(), 1u);
    EXPECT_EQ(model.volumeBoxes[0].flag, 9u);
}

TEST(ModelMesh, InitEmptiesAndFreeReleasesEveryArrayAndList)
{
    SModelMesh mesh;
    auto fill = [&] {
        mesh.vertices.assign(3, { 1, 2, 3 });
        mesh.texCoords.resize(2);
        mesh.faces.resize(1);
        mesh.faceNormals.resize(1);
        mesh.cornerNormals.resize(3);
        for (auto& list : mesh.lists) {
            list.assign(4, 7);
        }
        mesh.extra.assign(5, 1);
    };
    // Every container that fill touches must be listed here as well, or a new array that Init or
    // Free forgets would go unnoticed.
    auto isEmpty = [&] {
        bool empty = mesh.vertices.empty() && mesh.texCoords.empty() && mesh.faces.empty()
            && mesh.faceNormals.empty() && mesh.cornerNormals.empty() && mesh.extra.empty();
        for (const auto& list : mesh.lists) {
            empty = empty && list.empty();
        }
        return empty;
    };
    fill();
    mesh.Init();
    EXPECT_TRUE(isEmpty());
    // Filled again because Init has just emptied the mesh, and Free would otherwise have nothing
    // to release.
    fill();
    mesh.Free();
    EXPECT_TRUE(isEmpty());
    // Clearing a vector keeps its memory, so a capacity of zero shows that Free gives the storage
    // back. For Init only emptiness is checked.
    EXPECT_EQ(mesh.vertices.capacity(), 0u);
    EXPECT_EQ(mesh.lists[31].capacity(), 0u);
    EXPECT_EQ(mesh.extra.capacity(), 0u);
}
