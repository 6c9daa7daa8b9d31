/*
 * Loads embedded fonts from a temporary install root into a font rasteriser and checks the result
 * code, the faces that become available and the message boxes shown. Each test writes its font
 * files under System/Font and then asks for them by bare file name. Single loads report failure
 * only through their result code; loading the whole service list also shows a box.
 */
#include "appbase/embedfont.h"
#include "platform/fontraster.h"
#include "platform/fs.h"
#include "support/eotwriter.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Wraps an installed DejaVu font in the EOT format. The tests save these same bytes under several
// names, so a face found under a file name cannot owe that name to the font itself.
std::string FontFixture()
{
    std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    const std::vector<std::uint8_t> ttf { std::istreambuf_iterator<char>(file), {} };
    const std::vector<std::uint8_t> eot = MakeEot(ttf);
    return { eot.begin(), eot.end() };
}

// The sink is declared before the scope object that takes it. The destructor body runs before
// members are destroyed, so the font instance is gone before the rasteriser whose address it was
// given.
class EmbedFontTest : public testing::Test {
protected:
    EmbedFontTest()
        : scopedSink(sink)
    {
        CEmbedFont::CreateInstance();
        g_EmbedFont->Init(&fonts);
    }

    ~EmbedFontTest() override { CEmbedFont::DestroyInstance(); }

    RecordingMessageSink sink;
    ScopedMessageSink scopedSink;
    TempInstallRoot root;
    plat::FontRaster fonts;
};

TEST_F(EmbedFontTest, FontsLoadPrivatelyUnderTheirFileNames)
{
    ASSERT_TRUE(fonts.IsReady());
    root.WriteFile("System/Font/RixKid_10.eot", FontFixture());
    EXPECT_FALSE(fonts.HasFace("RixKid_10.eot"));
    EXPECT_EQ(g_EmbedFont->LoadFont("RixKid_10.eot"), CEmbedFont::kLoaded);
    EXPECT_TRUE(fonts.HasFace("RixKid_10.eot"));
    auto font = fonts.OpenFont(plat::FontRequest { "RixKid_10.eot", 0, 16 });
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(g_EmbedFont->LoadFont("RixKid_10.eot"), CEmbedFont::kAlreadyLoaded);
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(EmbedFontTest, ABrokenFileOrNoFontServiceLoadsNothing)
{
    // Only the first 200 bytes are kept, so the file exists but holds no complete font.
    root.WriteFile("System/Font/RixMagic_10.eot", FontFixture().substr(0, 200));
    EXPECT_EQ(g_EmbedFont->LoadFont("RixMagic_10.eot"), CEmbedFont::kNotAFont);
    EXPECT_FALSE(fonts.HasFace("RixMagic_10.eot"));

    // This file is whole, so the missing rasteriser is the only reason left for the load to fail.
    root.WriteFile("System/Font/RixDiary_10.eot", FontFixture());
    g_EmbedFont->Init(nullptr);
    EXPECT_EQ(g_EmbedFont->LoadFont("RixDiary_10.eot"), CEmbedFont::kCannotLoad);
    EXPECT_EQ(g_EmbedFont->LoadFontFile("RixDiary_10.eot", ""), CEmbedFont::kCannotLoad);
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(EmbedFontTest, AMissingFontFileIsReportedAndEndsStartUp)
{
    const std::string fixture = FontFixture();
    // Writes every service font but one, so the load gets partway through the list before it
    // stops.
    for (const std::string_view name : CEmbedFont::kServiceFonts) {
        if (name != "RixMiniHeart_10.eot") {
            root.WriteFile("System/Font/" + std::string(name), fixture);
        }
    }
    EXPECT_FALSE(g_EmbedFont->LoadServiceFonts());
    const auto boxes = sink.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, plat::InstallRootName() + "\\System\\Font\\RixMiniHeart_10.eot 파일 없음!");
    // The fonts before the missing one are there, the ones after it were never asked for.
    EXPECT_TRUE(fonts.HasFace("RixDiary_10.eot"));
    // Its file does exist, so the absent face shows that loading stopped at the missing font.
    EXPECT_FALSE(fonts.HasFace("RixFreshman_10.eot"));

    root.WriteFile("System/Font/RixMiniHeart_10.eot", fixture);
    // The second run meets fonts loaded by the first, and these must not count as failures.
    EXPECT_TRUE(g_EmbedFont->LoadServiceFonts());
    for (const std::string_view name : CEmbedFont::kServiceFonts) {
        EXPECT_TRUE(fonts.HasFace(name)) << name;
    }
}

TEST_F(EmbedFontTest, TheReferenceTextIsCut)
{
    // Of the 300 letters, 255 are kept.
    g_EmbedFont->SetReferenceURL(std::string(300, 'u'));
    EXPECT_EQ(g_EmbedFont->GetReferenceURL(), std::string(255, 'u'));
}

} // namespace
