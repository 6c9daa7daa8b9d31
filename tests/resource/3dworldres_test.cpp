/*
 * Tests the reader of .rsw world files, both through the resource manager and by direct calls to
 * ParseWorldFile. The bytes come from a WorldWriter, which builds a file from an SWorldFile, or
 * from a ByteWriter that spells out the layout by hand. The fixture writes them into a temporary
 * install root and loads them by name, while a recorder collects error boxes. The tests cover what
 * the versions hold, the defaults for what they lack, refused files, odd object lists and cut
 * files.
 */
#include "resource/3dworldres.h"
#include "resource/resmgr.h"
#include "support/errorboxrecorder.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "support/worldwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {


class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_mgr.RegisterType("rsw", "", PrototypeOf<C3dWorldRes>());
    }
    void TearDown() override
    {
        m_mgr.UnloadAll();
    }

    // Writes the bytes as a file and loads it through the manager, which keeps the world: the
    // tests don't delete the pointer, and it must not be used after UnloadAll. Tests with several
    // files give each its own name.
    C3dWorldRes* LoadBytes(const std::vector<std::uint8_t>& bytes, const std::string& name = "map.rsw")
    {
        m_root.WriteFile("data/" + name, { reinterpret_cast<const char*>(bytes.data()), bytes.size() });
        return m_mgr.GetAs<C3dWorldRes>(name);
    }

    // Members are destroyed in reverse order, so the manager goes first, while the root and the
    // recorder still exist.
    ErrorBoxRecorder m_boxes;
    TempInstallRoot m_root;
    CResMgr m_mgr;
};

// Sets a different index in position, rotation and scale, so a reader that swaps the vectors or
// shifts by one float fails the comparison. The speed of 2 differs from the fallback of 1.
SWorldModel Model(const std::string& file, float animSpeed = 2.0f)
{
    SWorldModel model;
    model.name = "tree";
    model.modelName = file;
    model.nodeName = "root";
    model.position[0] = 1.0f;
    model.rotation[1] = 90.0f;
    model.scale[2] = 3.0f;
    model.animType = 2;
    model.blockType = 1;
    model.animSpeed = animSpeed;
    return model;
}

// A world whose every value differs from the defaults.
WorldWriter Everything(std::uint8_t major, std::uint8_t minor)
{
    WorldWriter writer;
    SWorldFile& w = writer.world;
    w.versionMajor = major;
    w.versionMinor = minor;
    w.rendererFlag = 7;
    w.groundFileName = "field.gnd";
    w.attrFileName = "field.gat";
    w.sourceFileName = "field.src";
    w.waterLevel = -2.0f;
    w.waterType = 4;
    w.waveHeight = 5.0f;
    w.waveSpeed = 6.0f;
    w.wavePitch = 7.0f;
    w.waterAnimSpeed = 8;
    w.lightLongitude = 90;
    w.lightLatitude = 30;
    w.diffuse[0] = 0.5f;
    w.ambient[2] = 0.9f;
    w.bounds[0] = -100;
    w.models = { Model("a.rsm"), Model("b.rsm2") };
    SWorldSound sound;
    sound.name = "river";
    sound.waveName = "river.wav";
    sound.value = 0xABCDEF01;
    sound.width = 3;
    sound.height = 4;
    sound.range = 50.0f;
    sound.intervalSeconds = 9.0f;
    w.sounds = { sound };
    SWorldEffect effect;
    effect.name = "fire";
    effect.effectType = 47;
    effect.params[4] = 2.5f;
    w.effects = { effect };
    // The full tree has 1365 nodes, 1 + 4 + 16 + 64 + 256 + 1024. The value below is the last
    // float of the last node, so it comes back only if the nodes before it were read at the right
    // size.
    w.quadTree.resize(SWorldFile::kQuadTreeNodes);
    w.quadTree.back().centre[2] = 11.0f;
    // The order of the object records: 1 is a model, 2 a light, 3 a sound and 4 an effect. They
    // are mixed, so the reader must sort them by type and step over the light before the sound.
    writer.objectTypes = { 1, 2, 3, 1, 4, 2 };
    return writer;
}

// Any 2.x version ranks above the 1.x ones, and 0.x does not qualify: (2, 0, 9) gives true, (0, 9,
// 3) false.
bool AtLeast(int major, int minor, int wantMinor)
{
    return (major == 1 && minor >= wantMinor) || major == 2;
}

} // namespace

// Each version reads its fields; the ones it lacks keep their defaults.
TEST_F(WorldTest, VersionsReadTheirFields)
{
    // Has versions on both sides of each change from 1.3 to 2.2. Minor 200 does not fit a signed
    // byte, and 2.0 has a lower minor than the 1.x fields it must still read.
    const std::pair<int, int> versions[] = { { 0, 0 }, { 0, 9 }, { 1, 0 }, { 1, 2 }, { 1, 3 }, { 1, 4 }, { 1, 5 },
        { 1, 6 }, { 1, 7 }, { 1, 8 }, { 1, 9 }, { 1, 200 }, { 2, 0 }, { 2, 1 }, { 2, 2 } };
    int n = 0;
    for (const auto& [major, minor] : versions) {
        SCOPED_TRACE(std::to_string(major) + "." + std::to_string(minor));
        const SWorldFile written = Everything(static_cast<std::uint8_t>(major), static_cast<std::uint8_t>(minor)).world;
        const SWorldFile defaults;
        const C3dWorldRes* world
            = LoadBytes(Everything(static_cast<std::uint8_t>(major), static_cast<std::uint8_t>(minor)).Build(),
                "v" + std::to_string(n++) + ".rsw");
        ASSERT_NE(world, nullptr);
        // Returns a copy, so temporaries such as the std::string values below may be passed. Both
        // values need a common type.
        const auto pick = [](bool inFile, const auto& file, const auto& fallback) { return inFile ? file : fallback; };
        EXPECT_EQ(world->versionMajor, major);
        EXPECT_EQ(world->versionMinor, minor);
        EXPECT_EQ(world->rendererFlag, pick(major == 2 && minor >= 2, written.rendererFlag, defaults.rendererFlag));
        EXPECT_EQ(world->groundFileName, "field.gnd");
        EXPECT_EQ(world->attrFileName, pick(AtLeast(major, minor, 4), written.attrFileName, defaults.attrFileName));
        EXPECT_EQ(world->sourceFileName, "field.src");
        EXPECT_EQ(world->waterLevel, pick(AtLeast(major, minor, 3), written.waterLevel, defaults.waterLevel));
        const bool water = AtLeast(major, minor, 8);
        EXPECT_EQ(world->waterType, pick(water, written.waterType, defaults.waterType));
        EXPECT_EQ(world->waveHeight, pick(water, written.waveHeight, defaults.waveHeight));
        EXPECT_EQ(world->waveSpeed, pick(water, written.waveSpeed, defaults.waveSpeed));
        EXPECT_EQ(world->wavePitch, pick(water, written.wavePitch, defaults.wavePitch));
        EXPECT_EQ(world->waterAnimSpeed, pick(AtLeast(major, minor, 9), written.waterAnimSpeed, 3));
        const bool light = AtLeast(major, minor, 5);
        // Literals pin the default values themselves; a comparison with the members of defaults
        // would follow a change made in SWorldFile.
        EXPECT_EQ(world->lightLongitude, pick(light, 90, 45));
        EXPECT_EQ(world->lightLatitude, pick(light, 30, 45));
        EXPECT_EQ(world->diffuse[0], pick(light, 0.5f, 1.0f));
        EXPECT_EQ(world->ambient[2], pick(light, 0.9f, 0.3f));
        EXPECT_EQ(world->bounds[0], pick(AtLeast(major, minor, 6), -100, -500));
        EXPECT_EQ(world->bounds[3], 500);

        ASSERT_EQ(world->models.size(), 2u);
        // The second model is found in the right place only if the first record was read at its
        // full length.
        const SWorldModel& model = world->models[1];
        const bool named = AtLeast(major, minor, 3);
        EXPECT_EQ(model.name, pick(named, std::string("tree"), std::string()));
        EXPECT_EQ(model.animType, pick(named, 2, 0));
        EXPECT_EQ(model.blockType, pick(named, 1, 0));
        EXPECT_EQ(model.animSpeed, pick(named, 2.0f, 1.0f));
        EXPECT_EQ(model.modelName, "b.rsm2");
        EXPECT_EQ(model.nodeName, "root");
        EXPECT_EQ(model.position[0], 1.0f);
        EXPECT_EQ(model.rotation[1], 90.0f);
        EXPECT_EQ(model.scale[2], 3.0f);

        ASSERT_EQ(world->sounds.size(), 1u);
        EXPECT_EQ(world->sounds[0].waveName, "river.wav");
        EXPECT_EQ(world->sounds[0].value, 0xABCDEF01u);
        EXPECT_EQ(world->sounds[0].height, 4);
        EXPECT_EQ(world->sounds[0].range, 50.0f);
        EXPECT_EQ(world->sounds[0].intervalSeconds, major == 2 ? 9.0f : 4.0f);
        ASSERT_EQ(world->effects.size(), 1u);
        EXPECT_EQ(world->effects[0].name, "fire");
        EXPECT_EQ(world->effects[0].effectType, 47);
        EXPECT_EQ(world->effects[0].params[4], 2.5f);

        if (major == 2 && minor >= 1) {
            ASSERT_EQ(world->quadTree.size(), 1365u);
            EXPECT_EQ(world->quadTree.back().centre[2], 11.0f);
        } else {
            EXPECT_TRUE(world->quadTree.empty());
        }
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// These files are spelled out by hand, so a layout error shared by WorldWriter and the reader
// cannot cancel itself out here.
TEST_F(WorldTest, LiteralFilesOfVersions12And22)
{
    // 1.2: no attribute name, no water, no light, no bounds; a model without its header.
    ByteWriter old;
    old.Bytes("VXSW").U8(1).U8(2).Fixed("x", 40).Fixed("old.gnd", 40).Fixed("old.src", 40).U32(1).I32(1);
    old.Fixed("house.rsm", 80).Fixed("", 80);
    for (int i = 0; i < 9; ++i) {
        old.F32(static_cast<float>(i));
    }
    const C3dWorldRes* world = LoadBytes(old.Data(), "old.rsw");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->groundFileName, "old.gnd");
    EXPECT_EQ(world->attrFileName, "");
    EXPECT_EQ(world->waterLevel, 0.0f);
    EXPECT_EQ(world->waveHeight, 1.0f);
    EXPECT_EQ(world->waveSpeed, 2.0f);
    EXPECT_EQ(world->wavePitch, 50.0f);
    EXPECT_EQ(world->waterAnimSpeed, 3);
    EXPECT_EQ(world->ambient[0], 0.3f);
    EXPECT_EQ(world->bounds[1], 500);
    ASSERT_EQ(world->models.size(), 1u);
    EXPECT_EQ(world->models[0].modelName, "house.rsm");
    EXPECT_EQ(world->models[0].animSpeed, 1.0f);
    EXPECT_EQ(world->models[0].scale[2], 8.0f);
    // The default light: 45 degrees about X, then 45 about Y.
    EXPECT_NEAR(world->lightDirection[0], 0.5f, 1e-5f);
    // The y part is cos(45) = 0.7071. The horizontal part, sin(45) = 0.7071, is split by the
    // longitude into 0.7071 * 0.7071 = 0.5 on x and the same on z, so the vector has length 1.
    EXPECT_NEAR(world->lightDirection[1], 0.70710678f, 1e-5f);
    EXPECT_NEAR(world->lightDirection[2], 0.5f, 1e-5f);

    // 2.2 with every header field, one effect and a quad tree of two boxes before the end.
    ByteWriter now;
    now.Bytes("VXSW").U8(2).U8(2).U8(1).Fixed("x", 40).Fixed("new.gnd", 40).Fixed("new.gat", 40).Fixed("", 40);
    now.F32(3.0f).I32(1).F32(1.5f).F32(2.5f).F32(3.5f).I32(6).I32(0).I32(90);
    // After the diffuse and ambient colours comes one more 32-bit value. If it were not stepped
    // over, bounds[3] would be -3 and not 4.
    now.F32(1.0f).F32(0.0f).F32(0.0f).F32(0.1f).F32(0.2f).F32(0.3f).U32(0).I32(-1).I32(2).I32(-3).I32(4);
    now.U32(1).I32(4).Fixed(std::string(80, 'e'), 80).F32(1.0f).F32(2.0f).F32(3.0f).I32(9).Zeros(20);
    // Twelve floats make one node. Numbered through, the first node holds 0 to 11 and the second
    // 12 to 23.
    for (int i = 0; i < 24; ++i) {
        now.F32(static_cast<float>(i));
    }
    world = LoadBytes(now.Data(), "new.rsw");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->rendererFlag, 1);
    EXPECT_EQ(world->attrFileName, "new.gat");
    EXPECT_EQ(world->waterLevel, 3.0f);
    EXPECT_EQ(world->wavePitch, 3.5f);
    EXPECT_EQ(world->waterAnimSpeed, 6);
    EXPECT_EQ(world->ambient[2], 0.3f);
    EXPECT_EQ(world->bounds[3], 4);
    // Latitude 90: the light lies in the horizontal plane, turned to x by longitude 0.
    EXPECT_NEAR(world->lightDirection[0], 0.0f, 1e-5f);
    EXPECT_NEAR(world->lightDirection[1], 0.0f, 1e-5f);
    EXPECT_NEAR(world->lightDirection[2], 1.0f, 1e-5f);
    ASSERT_EQ(world->effects.size(), 1u);
    EXPECT_EQ(world->effects[0].name, std::string(80, 'e'));
    EXPECT_EQ(world->effects[0].position[2], 3.0f);
    ASSERT_EQ(world->quadTree.size(), 1365u);
    EXPECT_EQ(world->quadTree[0].maximum[0], 0.0f);
    EXPECT_EQ(world->quadTree[1].centre[2], 23.0f);
    // The nodes the file is too short for are empty with the whole y range.
    EXPECT_EQ(world->quadTree[2].maximum[1], 1000000.0f);
    EXPECT_EQ(world->quadTree[2].minimum[1], -1000000.0f);
    EXPECT_EQ(world->quadTree[2].centre[0], 0.0f);
}

TEST_F(WorldTest, RejectedVersionsAndMagic)
{
    const std::pair<int, int> rejected[] = { { 2, 3 }, { 2, 255 }, { 3, 0 }, { 255, 1 } };
    int n = 0;
    for (const auto& [major, minor] : rejected) {
        WorldWriter writer;
        writer.world.versionMajor = static_cast<std::uint8_t>(major);
        writer.world.versionMinor = static_cast<std::uint8_t>(minor);
        EXPECT_EQ(LoadBytes(writer.Build(), "r" + std::to_string(n++) + ".rsw"), nullptr) << major << "." << minor;
    }
    EXPECT_EQ(m_boxes.Boxes(), std::vector<std::string>(4, "C3dWorldRes :: Unsupported Version"));

    // Take empties the recorder; otherwise the four boxes above would count below.
    m_boxes.Take();
    WorldWriter wrongMagic;
    wrongMagic.magic = "VXSX";
    EXPECT_EQ(LoadBytes(wrongMagic.Build(), "magic.rsw"), nullptr);
    EXPECT_EQ(LoadBytes({ 'V', 'X', 'S' }, "short.rsw"), nullptr);
    EXPECT_EQ(m_boxes.Boxes(), std::vector<std::string>(2, "Invalid Format"));

    m_boxes.Take();
    C3dWorldRes direct;
    EXPECT_FALSE(direct.Load("missing.rsw"));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST(WorldFile, AnimationSpeedOutsideItsRangeBecomesOne)
{
    // The accepted range is above 0 up to and including 100: 100 and 0.25 stay, 100.5 and 0 become
    // 1. Ordered comparisons with NaN are false, so a check that asks only for too small or too
    // large would let it through.
    const std::pair<float, float> cases[]
        = { { 150.0f, 1.0f }, { 100.0f, 100.0f }, { 100.5f, 1.0f }, { 0.0f, 1.0f }, { -1.0f, 1.0f }, { 0.25f, 0.25f },
              { std::numeric_limits<float>::quiet_NaN(), 1.0f }, { std::numeric_limits<float>::infinity(), 1.0f } };
    for (const auto& [written, read] : cases) {
        WorldWriter writer;
        writer.world.models = { Model("m.rsm", written) };
        const SWorldParse parsed = ParseWorldFile(writer.Build());
        ASSERT_EQ(parsed.world.models.size(), 1u);
        EXPECT_EQ(parsed.world.models[0].animSpeed, read) << written;
    }
}

TEST(WorldFile, ObjectListsSkipLightsAndUnknownTypes)
{
    WorldWriter lights;
    lights.objectTypes = { 2, 2, 2 };
    const SWorldParse onlyLights = ParseWorldFile(lights.Build());
    EXPECT_EQ(onlyLights.status, SWorldParse::Status::Ok);
    EXPECT_TRUE(onlyLights.world.models.empty());
    EXPECT_TRUE(onlyLights.world.sounds.empty());
    EXPECT_TRUE(onlyLights.world.effects.empty());
    EXPECT_EQ(onlyLights.world.quadTree.size(), 1365u);

    // An unknown type reads no record: the model after it is read whole.
    WorldWriter unknown;
    unknown.world.models = { Model("after.rsm") };
    // The types 7, 0 and -1 take up nothing but their own type number. Skipping an assumed record
    // length would swallow part of the model behind them.
    unknown.objectTypes = { 7, 0, -1, 1 };
    const SWorldParse parsed = ParseWorldFile(unknown.Build());
    ASSERT_EQ(parsed.world.models.size(), 1u);
    EXPECT_EQ(parsed.world.models[0].modelName, "after.rsm");
}

TEST(WorldFile, OldSoundNamesKeepRoomForTheirTerminator)
{
    for (const std::uint8_t major : { 1, 2 }) {
        WorldWriter writer;
        writer.world.versionMajor = major;
        writer.world.versionMinor = major == 2 ? 0 : 9;
        SWorldSound sound;
        sound.name = std::string(80, 'n');
        sound.waveName = std::string(80, 'w');
        writer.world.sounds = { sound };
        const SWorldParse parsed = ParseWorldFile(writer.Build());
        ASSERT_EQ(parsed.world.sounds.size(), 1u);
        // Both names fill their 80-byte fields. Before 2.0 the last byte is given up for the
        // terminator, which leaves 79 characters, yet the field still takes 80 bytes: otherwise
        // the wave name would start with a stray n.
        const std::size_t length = major == 2 ? 80 : 79;
        EXPECT_EQ(parsed.world.sounds[0].name, std::string(length, 'n'));
        EXPECT_EQ(parsed.world.sounds[0].waveName, std::string(length, 'w'));
    }
}

TEST(WorldFile, ObjectCountsBeyondTheFileStopAtItsEnd)
{
    // 3 is one more than the records present, and 0xFFFFFFFF is -1 if taken as signed. The loop
    // has to end with the data and not with the count, and the two complete models stay.
    for (const std::uint32_t count : { 3u, 0x7FFFFFFFu, 0xFFFFFFFFu }) {
        WorldWriter writer;
        writer.world.versionMinor = 0; // no quad tree, so the objects end the file
        writer.world.models = { Model("a.rsm"), Model("b.rsm") };
        writer.objectCount = count;
        const SWorldParse parsed = ParseWorldFile(writer.Build());
        EXPECT_EQ(parsed.status, SWorldParse::Status::Ok);
        EXPECT_EQ(parsed.world.models.size(), 2u) << count;
    }

    // Every cut of a full file parses without reading past it; a cut record is dropped.
    WorldWriter cut = Everything(2, 2);
    cut.world.quadTree.resize(2);
    const std::vector<std::uint8_t> whole = cut.Build();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const SWorldParse parsed = ParseWorldFile({ whole.data(), size });
        // Six bytes hold the magic and both version numbers. Shorter input is refused; from there
        // on a cut file still gives Ok with what was read.
        ASSERT_EQ(parsed.status == SWorldParse::Status::Ok, size >= 6) << size;
        ASSERT_LE(parsed.world.models.size(), 2u);
        if (!parsed.world.models.empty()) {
            ASSERT_EQ(parsed.world.models[0].modelName, "a.rsm") << size;
        }
    }
}

TEST_F(WorldTest, LoadingAgainStartsFromAnEmptyWorld)
{
    WorldWriter full = Everything(2, 2);
    m_root.WriteFile("data/a.rsw", [&] {
        const auto bytes = full.Build();
        return std::string(bytes.begin(), bytes.end());
    }());
    m_root.WriteFile("data/b.rsw", [] {
        const auto bytes = WorldWriter().Build();
        return std::string(bytes.begin(), bytes.end());
    }());
    // One object is loaded twice without the manager, to see what the first load leaves behind.
    C3dWorldRes world;
    ASSERT_TRUE(world.Load("a.rsw"));
    EXPECT_EQ(world.models.size(), 2u);
    ASSERT_TRUE(world.Load("b.rsw"));
    EXPECT_TRUE(world.models.empty());
    EXPECT_TRUE(world.sounds.empty());
    EXPECT_FALSE(world.rendererFlag);
    EXPECT_EQ(world.groundFileName, "");
    // The default writer's world has a quad tree, so Reset has something to clear here.
    world.Reset();
    EXPECT_TRUE(world.quadTree.empty());
}
