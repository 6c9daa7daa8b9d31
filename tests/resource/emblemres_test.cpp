/*
 * Checks how guild emblems load through the resource manager, with a fake guild side behind the
 * hooks. The tests write zlib-compressed pictures to disk and ask the manager for them by bare
 * name. An unusable picture still yields an emblem, shown in opaque white, and its name goes to
 * the guild's broken list; an absent file or a name that leaves the folder yields null. The hooks
 * are static in the emblem class, so the fixture installs them before a test and clears them after
 * it.
 */
#include "resource/emblemres.h"

#include "resource/resmgr.h"
#include "scopedimagemessages.h"
#include "support/bmpwriter.h"
#include "support/bytestext.h"
#include "support/gifwriter.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <set>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The guild manager's side, faked.
struct SFakeGuild {
    std::set<std::string, std::less<>> broken;
    std::vector<std::string> added;
    std::uint32_t largest = 4096;
};
// At namespace scope so that the captureless hook lambdas can reach it; it outlives each fixture,
// hence the reset in SetUp.
SFakeGuild s_guild;

Bytes Compress(const Bytes& bytes)
{
    uLongf size = compressBound(bytes.size());
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, bytes.data(), bytes.size()), Z_OK);
    out.resize(size);
    return out;
}

Bytes EmblemBmp(std::uint32_t colour, int side = 24)
{
    // At 24 x 24 a row is 72 bytes and needs no padding, so the file is 54 + 1728 = 1782 bytes.
    return WriteBmp24(side, side, std::vector<std::uint32_t>(std::size_t(side * side), colour));
}

class EmblemResTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_guild = SFakeGuild {};
        SEmblemGuildHooks hooks;
        hooks.isBrokenEmblem = [](std::string_view name) { return s_guild.broken.contains(name); };
        hooks.addBrokenEmblem = [](std::string_view name) {
            s_guild.broken.emplace(name);
            s_guild.added.emplace_back(name);
        };
        hooks.largestEmblemSize = [] { return s_guild.largest; };
        CEmblemRes::SetGuildHooks(hooks);
        m_root.MakeFolder("data");
        m_mgr.RegisterType("ebm", CEmblemRes::kFolder, PrototypeOf<CEmblemRes>());
        m_mgr.ErrorSink().SetChatLine([](const std::string& text, std::uint32_t) { s_chat.push_back(text); });
        s_chat.clear();
    }
    void TearDown() override { CEmblemRes::SetGuildHooks({}); }

    void WriteEmblem(const char* file, const Bytes& bytes)
    {
        m_root.WriteFile(std::string("_tmpEmblem/") + file, AsText(bytes));
    }
    CEmblemRes* Get(const char* name) { return m_mgr.GetAs<CEmblemRes>(name); }

    static inline std::vector<std::string> s_chat;
    ScopedImageMessages m_messages;
    // Must stay above m_scopedClock, which is built from it: members are constructed in
    // declaration order and destroyed in reverse.
    ManualClock m_clock { 5000 };
    ScopedClock m_scopedClock { m_clock };
    TempInstallRoot m_root;
    CResMgr m_mgr;
};

TEST_F(EmblemResTest, CompressedBmpLoadsAsThePicture)
{
    WriteEmblem("g1.ebm", Compress(EmblemBmp(0x336699)));
    CEmblemRes* emblem = Get("g1.ebm");
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(emblem->Picture().Width(), 24);
    EXPECT_EQ(emblem->Picture().GetPixel(5, 5), 0xFF336699u);
    EXPECT_TRUE(s_guild.added.empty());
}

TEST_F(EmblemResTest, BrokenEmblemsShowBlankAndAreNotDecodedAgain)
{
    struct SCase {
        const char* file;
        Bytes bytes;
    };
    // 4096 x 1.2 = 4915 bytes of buffer: a 24 x 24 BMP (1782 bytes) followed by 4000 more does
    // not fit.
    Bytes tooBig = EmblemBmp(0x222222);
    // 5782 bytes in all, while the front is still a valid 24 x 24 picture, so the size alone has
    // to reject it.
    tooBig.resize(tooBig.size() + 4000);
    // In order: wrong side length, not compressed, a stream cut in half, 200 zero bytes that
    // inflate but carry no image signature, and more output than the buffer holds.
    const SCase cases[] = {
        { "large.ebm", Compress(EmblemBmp(0x111111, 32)) },
        { "plain.ebm", EmblemBmp(0x111111) },
        { "cut.ebm",
            [] {
                Bytes b = Compress(EmblemBmp(1));
                b.resize(b.size() / 2);
                return b;
            }() },
        { "tga.ebm", Compress(Bytes(200, 0)) },
        { "toobig.ebm", Compress(tooBig) },
    };
    for (const SCase& c : cases) {
        WriteEmblem(c.file, c.bytes);
        CEmblemRes* emblem = Get(c.file);
        ASSERT_NE(emblem, nullptr) << c.file;
        EXPECT_EQ(emblem->Picture().Width(), 24) << c.file;
        EXPECT_EQ(emblem->Picture().GetPixel(0, 0), 0xFFFFFFFFu) << c.file;
    }
    ASSERT_EQ(s_guild.added.size(), std::size(cases));
    EXPECT_EQ(s_guild.added[0], "..\\_tmpEmblem\\large.ebm");

    // A good file under a broken name is not read again.
    WriteEmblem("large.ebm", Compress(EmblemBmp(0x333333)));
    // Without this the manager could hand back the emblem it already holds, and the new file would
    // prove nothing.
    m_mgr.UnloadAll();
    EXPECT_EQ(Get("large.ebm")->Picture().GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(s_guild.added.size(), std::size(cases));
    EXPECT_TRUE(m_messages.Boxes().empty());
}

TEST_F(EmblemResTest, AnimatedGifEmblemAnimates)
{
    GifWriter writer(24, 24);
    writer.GlobalTable({ 0x000000, 0xFF0000, 0x00FF00, 0x0000FF });
    // Index 1 (red) fills all 24 x 24 = 576 pixels; the next frame repaints just the top-left one
    // with index 2 (green). GIF delays count hundredths of a second, so 10 is 100 ms.
    writer.GraphicControl(10).Image(0, 0, 24, 24, std::vector<std::uint8_t>(576, 1));
    writer.GraphicControl(10).Image(0, 0, 1, 1, { 2 });
    WriteEmblem("anim.ebm", Compress(writer.Build()));
    CEmblemRes* emblem = Get("anim.ebm");
    ASSERT_NE(emblem, nullptr);
    EXPECT_TRUE(emblem->IsAnimated());
    EXPECT_EQ(emblem->Picture().GetPixel(0, 0), 0xFFFF0000u);
    m_clock.AdvanceMs(100);
    m_mgr.UpdateAnimated();
    EXPECT_TRUE(emblem->Picture().IsChanged());
    EXPECT_EQ(emblem->Picture().GetPixel(0, 0), 0xFF00FF00u);

    // A 32 x 32 GIF is no emblem.
    GifWriter large(32, 32);
    // The canvas is 32 x 32 but its one frame covers a single pixel, so it is the canvas size that
    // counts.
    large.GlobalTable({ 0, 0xFF }).Image(0, 0, 1, 1, { 1 });
    WriteEmblem("large.ebm", Compress(large.Build()));
    EXPECT_EQ(Get("large.ebm")->Picture().GetPixel(0, 0), 0xFFFFFFFFu);
}

TEST_F(EmblemResTest, MissingFilesAndForeignNamesFailSilently)
{
    EXPECT_EQ(Get("nothing.ebm"), nullptr);
    // A name from the server may not leave the emblem folder.
    m_root.WriteFile("data/secret.ebm", AsText(Compress(EmblemBmp(0x444444))));
    // Both files exist and hold good emblems where the climbing names below would lead, so null
    // means the name was refused, not that the file was missing.
    m_root.WriteFile("secret.ebm", AsText(Compress(EmblemBmp(0x444444))));
    EXPECT_EQ(Get("..\\data\\secret.ebm"), nullptr);
    EXPECT_EQ(Get("..\\secret.ebm"), nullptr);
    CEmblemRes emblem;
    EXPECT_FALSE(emblem.Load("..\\secret.ebm"));
    // Begins with the emblem folder and climbs out afterwards, so checking the start of the name
    // is not enough.
    EXPECT_FALSE(emblem.Load("..\\_tmpEmblem\\..\\secret.ebm"));
    EXPECT_TRUE(s_chat.empty());
    EXPECT_TRUE(m_messages.Boxes().empty());
    EXPECT_TRUE(s_guild.added.empty());
}

TEST_F(EmblemResTest, WithoutTheGuildManagerEveryEmblemIsBlank)
{
    // Empties the hooks SetUp installed. The file itself is good, so white instead of 0x336699
    // comes from their absence.
    CEmblemRes::SetGuildHooks({});
    WriteEmblem("g1.ebm", Compress(EmblemBmp(0x336699)));
    CEmblemRes* emblem = Get("g1.ebm");
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(emblem->Picture().GetPixel(0, 0), 0xFFFFFFFFu);
}

} // namespace
