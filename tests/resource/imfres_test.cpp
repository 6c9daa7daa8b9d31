// Image-frame information: the reader from bytes, and the resource's queries on a loaded file.
#include "resource/imfres.h"

#include "resource/resmgr.h"
#include "support/bytestext.h"
#include "support/bytewriter.h"
#include "support/imfwriter.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using Actions = std::vector<std::vector<SImfMotion>>;

// Three layers: layer 0 has two actions (3 and 1 motions), layer 1 one action of 2 motions,
// layer 2 two actions of 1 and 4 motions. Priorities are chosen so that layer 2 is drawn at
// priority 0 in action 0, motion 0.
SImfFile SampleFile()
{
    SImfFile file;
    file.layers = {
        Actions { { { 1, 10, 20 }, { 1, 11, 21 }, { 2, 12, 22 } }, { { 5, 0, 0 } } },
        Actions { { { 2, -3, -4 }, { 0, 0, 0 } } },
        Actions { { { 0, 7, 8 } }, { { 2, 0, 0 }, { 2, 0, 0 }, { 2, 0, 0 }, { 2, 0, 0 } } },
    };
    return file;
}

class ImfResTest : public ::testing::Test {
protected:
    void SetUp() override { m_mgr.RegisterType("imf", "imf\\", PrototypeOf<CImfRes>()); }
    void TearDown() override { m_mgr.UnloadAll(); }

    CImfRes* Load(const std::vector<std::uint8_t>& bytes)
    {
        m_root.WriteFile("data/imf/test.imf", AsText(bytes));
        m_mgr.UnloadAll();
        return m_mgr.GetAs<CImfRes>("test.imf");
    }

    TempInstallRoot m_root;
    CResMgr m_mgr;
};

} // namespace

TEST(ImfFile, VersionIsComparedAsAFloat)
{
    const SImfFile file = SampleFile();
    EXPECT_FALSE(ReadImfFile(WriteImfFile(1.0f, file)));
    EXPECT_FALSE(ReadImfFile(WriteImfFile(1.0099f, file)));
    EXPECT_TRUE(ReadImfFile(WriteImfFile(1.01f, file)));
    EXPECT_TRUE(ReadImfFile(WriteImfFile(1.1f, file)));
}

TEST(ImfFile, RefusesCountsPastTheTablesOrTheBytes)
{
    SImfFile sixteen;
    sixteen.layers.resize(16);
    SImfFile fifteen;
    fifteen.layers.resize(15);
    SImfFile manyActions;
    manyActions.layers = { Actions(105) };
    SImfFile mostActions;
    mostActions.layers = { Actions(104) };
    std::vector<std::uint8_t> cut = WriteImfFile(1.01f, SampleFile());
    cut.resize(cut.size() - 4);
    ByteWriter lyingMotions;
    lyingMotions.F32(1.01f).I32(0).I32(0).I32(1).I32(0x10000000).I32(1).I32(2).I32(3);
    ByteWriter negativeLast;
    negativeLast.F32(1.01f).I32(0).I32(-1);
    ByteWriter negativeActions;
    negativeActions.F32(1.01f).I32(0).I32(0).I32(-2);

    const std::pair<const char*, std::vector<std::uint8_t>> refused[] = {
        { "16 layers", WriteImfFile(1.01f, sixteen) },
        { "105 actions", WriteImfFile(1.01f, manyActions) },
        { "cut short", cut },
        { "motion count past the end", lyingMotions.Data() },
        { "negative highest layer", negativeLast.Data() },
        { "negative action count", negativeActions.Data() },
        { "layers missing", WriteImfFile(1.01f, SampleFile(), 5) },
        { "empty", {} },
    };
    for (const auto& [what, bytes] : refused) {
        EXPECT_FALSE(ReadImfFile(bytes)) << what;
    }
    EXPECT_TRUE(ReadImfFile(WriteImfFile(1.01f, fifteen)));
    EXPECT_TRUE(ReadImfFile(WriteImfFile(1.01f, mostActions)));
}

TEST_F(ImfResTest, HighestLayerZeroIsOneLayer)
{
    SImfFile file;
    file.layers = { Actions { { { 0, 1, 2 } } } };
    CImfRes* imf = Load(WriteImfFile(1.01f, file));
    ASSERT_NE(imf, nullptr);
    EXPECT_EQ(imf->GetLayerCount(), 1);
    EXPECT_EQ(imf->GetActionCount(0), 1);
}

TEST_F(ImfResTest, QueriesAnswerFromTheFileAndStayInsideIt)
{
    CImfRes* imf = Load(WriteImfFile(1.1f, SampleFile()));
    ASSERT_NE(imf, nullptr);
    EXPECT_EQ(imf->GetLayerCount(), 3);
    EXPECT_EQ(imf->GetActionCount(2), 2);
    EXPECT_EQ(imf->GetMotionCount(0, 0), 3);
    EXPECT_EQ(imf->GetLongestAction(0), 3);
    EXPECT_EQ(imf->GetLongestAction(2), 4);
    EXPECT_EQ(imf->GetPriority(0, 0, 2), 2);
    int x = 0, y = 0;
    imf->GetPosition(x, y, 1, 0, 0);
    EXPECT_EQ(x, -3); // the second and third values of the triple
    EXPECT_EQ(y, -4);

    // Outside the file: -1 or 0, never a read past the tables.
    for (const auto& [layer, action, motion] : { std::tuple { -1, 0, 0 }, std::tuple { 3, 0, 0 },
             std::tuple { 0, -1, 0 }, std::tuple { 0, 2, 0 }, std::tuple { 0, 0, -1 }, std::tuple { 0, 0, 3 } }) {
        EXPECT_EQ(imf->GetPriority(layer, action, motion), -1);
        imf->GetPosition(x, y, layer, action, motion);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
    EXPECT_EQ(imf->GetActionCount(-1), 0);
    EXPECT_EQ(imf->GetMotionCount(1, 5), 0);
    EXPECT_EQ(imf->GetLongestAction(9), 0);
}

TEST_F(ImfResTest, FindLayerAtPriorityChecksTheLayerOfThatNumberThenSearchesAll)
{
    CImfRes* imf = Load(WriteImfFile(1.01f, SampleFile()));
    ASSERT_NE(imf, nullptr);
    EXPECT_EQ(imf->FindLayerAtPriority(0, 0, 0), 2);
    EXPECT_EQ(imf->FindLayerAtPriority(1, 0, 0), 0);
    // Priority 2: layer 2's counts bound action 1 to 4 motions, so motion 3 is searched; no
    // layer has it at motion 3 but layer 2 itself.
    EXPECT_EQ(imf->FindLayerAtPriority(2, 1, 3), 2);
    // Priority 1 is bounded by layer 1, whose action 0 has 2 motions: motion 2 is refused
    // although layer 0 has one, and motion 1 is found in layer 0.
    EXPECT_EQ(imf->FindLayerAtPriority(1, 0, 2), -1);
    EXPECT_EQ(imf->FindLayerAtPriority(1, 0, 1), 0);
    EXPECT_EQ(imf->FindLayerAtPriority(15, 0, 0), -1);
    EXPECT_EQ(imf->FindLayerAtPriority(-1, 0, 0), -1);
    EXPECT_EQ(imf->FindLayerAtPriority(3, 0, 0), -1); // no layer 3 to bound the range
    EXPECT_EQ(imf->FindLayerAtPriority(5, 1, 0), -1);
}

TEST_F(ImfResTest, MissingOrBrokenFilesDoNotLoad)
{
    EXPECT_EQ(m_mgr.GetAs<CImfRes>("absent.imf"), nullptr);
    EXPECT_EQ(Load(WriteImfFile(1.0f, SampleFile())), nullptr);
}
