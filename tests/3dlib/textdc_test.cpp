/*
 * Checks how a text context chooses its font and character set, measures text and draws it into a
 * bitmap, and how the shared font cache hands out fonts. The fixture installs a source that
 * answers with s_testLanguage, so a test changes the language by overwriting that variable, even
 * while a context is alive. Expected widths are measured through the cache's own rasteriser
 * instead of being written down, so they do not depend on the metrics of the installed faces. The
 * cache is global and outlives each test, so its size is only compared with a count taken earlier
 * in the same test.
 */
#include "3dlib/dcbitmap.h"
#include "3dlib/fontcache.h"
#include "3dlib/textdc.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The lambda given to SetTextLanguageSource captures nothing, so the state it returns has to live
// outside the fixture object.
STextLanguage s_testLanguage;

// Answers the text language from s_testLanguage; puts the source back after each test.
class TextDC : public testing::Test {
protected:
    void SetUp() override
    {
        s_testLanguage = {};
        SetTextLanguageSource([] { return s_testLanguage; });
    }
    void TearDown() override { SetTextLanguageSource(nullptr); }

    static void SetLanguage(int code, int service, bool multiLanguage, std::uint16_t keyboard = 0x0412)
    {
        // Starts from a fresh object, so a field not set here has its default and not the value of
        // an earlier call.
        STextLanguage language;
        language.languageCode = code;
        language.serviceType = service;
        language.multiLanguageInput = multiLanguage;
        language.keyboardLanguage = keyboard;
        s_testLanguage = language;
    }

    static int Width(CTextDC& dc, int charset, std::string_view text)
    {
        // Code page 932 goes with character set 128 and 949 with all others. The texts measured
        // are plain ASCII, which both encode alike, so 949 also does for set 0.
        return g_FontCache.Raster().Measure(*dc.Font(charset), text, charset == 128 ? 932 : 949).width;
    }
};

} // namespace

TEST_F(TextDC, FontIndexZeroBecomesTheLanguagesFace)
{
    struct SCase {
        int code, service;
        std::uint16_t keyboard;
        int index, size;
        int expectedIndex, expectedSize, expectedCharset;
    };
    // Code, service and keyboard all take part. Code 1 with service 1 gives face 6 under keyboard
    // 0x041F but face 1 under 0x0409, and code 6 gives face 7 at size 13 for service 12 but at
    // size 15 for service 10. A requested index other than 0 keeps both index and size; only the
    // character set still follows the language.
    const SCase cases[] = {
        { 0, 0, 0x0412, 0, 12, 0, 12, 129 },
        { 5, 5, 0x0412, 0, 12, 5, 15, 222 },
        { 1, 6, 0x0412, 0, 12, 8, 14, 0 },
        { 1, 14, 0x0412, 0, 12, 9, 15, 204 },
        { 1, 1, 0x041F, 0, 12, 6, 15, 162 }, // Turkish keyboard
        { 1, 1, 0x0409, 0, 12, 1, 15, 0 },
        { 2, 2, 0x0412, 0, 12, 2, 12, 128 },
        { 6, 12, 0x0412, 0, 12, 7, 13, 0 },
        { 6, 18, 0x041F, 0, 12, 6, 15, 162 },
        { 6, 18, 0x0409, 0, 12, 7, 13, 0 },
        { 6, 10, 0x0409, 0, 12, 7, 15, 0 },
        { 7, 15, 0x0412, 0, 12, 10, 15, 163 },
        { 9, 0, 0x0412, 0, 12, 0, 12, 129 },
        { 11, 19, 0x0412, 0, 12, 11, 15, 178 },
        { 5, 5, 0x0412, 3, 12, 3, 12, 134 }, // other indices are kept
        { 0, 0, 0x0412, 22, 12, 22, 12, 129 }, // embedded faces take Hangul under Korean
        { 1, 1, 0x0409, 22, 12, 22, 12, 0 },
    };
    auto bitmap = CreateDCBitmap(4, 4);
    for (const SCase& c : cases) {
        SetLanguage(c.code, c.service, false, c.keyboard);
        // A new context for each row, made after the language is set, so no earlier selection
        // carries over.
        CTextDC dc(*bitmap);
        dc.SelectFont(c.index, c.size);
        EXPECT_EQ(dc.FontIndex(), c.expectedIndex) << c.code << "/" << c.service;
        EXPECT_EQ(dc.FontSize(), c.expectedSize) << c.code << "/" << c.service;
        EXPECT_EQ(dc.Charset(), c.expectedCharset) << c.code << "/" << c.service;
    }
}

TEST_F(TextDC, EqualKeysShareOneFont)
{
    auto bitmap = CreateDCBitmap(4, 4);
    CTextDC a(*bitmap), b(*bitmap);
    a.SelectFont(1, 14);
    b.SelectFont(1, 14);
    // Taken before the first Font call. The later limit is "at most two more", for the regular and
    // the bold key, because an earlier test may already have cached either of them.
    const std::size_t before = g_FontCache.Count();
    const plat::Font* font = a.Font(0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(b.Font(0), font);
    b.SelectFont(1, 14, true);
    EXPECT_NE(b.Font(0), font);
    EXPECT_LE(g_FontCache.Count(), before + 2);
}

TEST_F(TextDC, TagsSwitchTheCharacterSetOnlyWithMultiLanguageInput)
{
    auto bitmap = CreateDCBitmap(4, 4);
    SetLanguage(1, 1, true, 0x0409);
    CTextDC dc(*bitmap);
    dc.SelectFont(1, 12);
    // The two digits of a tag are the character set in hex: 81 is 129 and 80 is 128. The tags
    // themselves add no width to the sum.
    const int ab = Width(dc, 0, "ab"), cd = Width(dc, 129, "cd"), ef = Width(dc, 128, "ef");
    EXPECT_EQ(dc.GetTextExtent("ab|81cd|80ef").cx, ab + cd + ef);
    EXPECT_EQ(dc.GetTextExtent("|81cd").cx, cd); // nothing before a leading tag
    EXPECT_EQ(dc.GetTextExtent("x|8").cx, Width(dc, 0, "x|8")); // too short: text
    EXPECT_EQ(dc.GetTextExtent("x|8g").cx, Width(dc, 0, "x|8g")); // not hex: text
    // The result is the position of the first tag, or the length of the text if there is none: 2
    // here, 4 for "ab|8".
    EXPECT_EQ(FindFontCode("ab|81cd"), 2u);
    EXPECT_EQ(FindFontCode("ab|8"), 4u);
    // IsCharsetTagAt answers the other way round from FindFontCode: no while multi-language input
    // is on, yes while it is off. One cannot replace the other.
    EXPECT_FALSE(IsCharsetTagAt("|81a"));

    SetLanguage(1, 1, false, 0x0409);
    EXPECT_EQ(dc.GetTextExtent("a|81b").cx, Width(dc, 0, "a|81b"));
    EXPECT_EQ(FindFontCode("ab|81cd"), 7u);
    EXPECT_TRUE(IsCharsetTagAt("|81a"));
    EXPECT_TRUE(IsCharsetTagAt("|81"));
    // A bar and two hex digits are needed; text after them is not, as the line before shows.
    EXPECT_FALSE(IsCharsetTagAt("|8"));

    EXPECT_TRUE(IsColorCodeAt("^ff00AAx"));
    EXPECT_TRUE(IsColorCodeAt("^ff00AA"));
    // A colour code is a caret and exactly six hex digits of either case; five are too few.
    EXPECT_FALSE(IsColorCodeAt("^ff00A"));
    EXPECT_FALSE(IsColorCodeAt("^ff00AG"));
}

TEST_F(TextDC, TaggedTextDrawsLikeItsPartsSideBySide)
{
    SetLanguage(1, 1, true, 0x0409);
    auto whole = CreateDCBitmap(120, 20);
    auto parts = CreateDCBitmap(120, 20);
    {
        CTextDC dc(*whole);
        dc.SelectFont(1, 12);
        dc.SetTextColor(0x00336699);
        dc.TextOut(2, 1, "ab|81cd|80ef");
    }
    {
        CTextDC dc(*parts);
        dc.SelectFont(1, 12);
        dc.SetTextColor(0x00336699);
        // Switched off so that "ab" and "cd" are measured and drawn as plain text in the context's
        // own set.
        SetLanguage(1, 1, false, 0x0409);
        const int ab = dc.GetTextExtent("ab").cx;
        dc.TextOut(2, 1, "ab");
        // The tagged "cd" is drawn over this at the same place. Text is transparent by default and
        // leaves earlier ink standing, so the bitmaps match only if this drawing puts no ink
        // outside the tagged one.
        dc.DrawSegment(2 + ab, 1, "cd"); // DrawSegment with no tag: the context's set
        // Switched on again before measuring "|81cd", or the tag would be counted as text and the
        // last part would start too far right.
        SetLanguage(1, 1, true, 0x0409);
        dc.DrawSegment(2 + ab, 1, "|81cd");
        const int cd = dc.GetTextExtent("|81cd").cx;
        dc.DrawSegment(2 + ab + cd, 1, "|80ef");
    }
    EXPECT_EQ(std::vector<std::uint32_t>(whole->Pixels(), whole->Pixels() + 120 * 20),
        std::vector<std::uint32_t>(parts->Pixels(), parts->Pixels() + 120 * 20));
}

TEST_F(TextDC, TextPixelsCarryTheColourWithAlphaZero)
{
    auto bitmap = CreateDCBitmap(80, 20);
    STextSize size;
    {
        CTextDC dc(*bitmap);
        dc.SelectFont(1, 14);
        dc.SetTextColor(0x00336699);
        dc.TextOut(0, 0, "Hello");
        size = dc.GetTextExtent("Hello");
    }
    std::size_t ink = 0;
    for (int i = 0; i < 80 * 20; ++i) {
        const std::uint32_t p = bitmap->Pixels()[i];
        // Red and blue change places between the colour passed in and the pixel: 0x336699 becomes
        // 0x996633. No blended shades are allowed, so each pixel is either the key or exactly the
        // text colour.
        ASSERT_TRUE(p == kDCColorKey || p == 0x00996633u) << std::hex << p;
        ink += p == 0x00996633u;
    }
    // Without a minimum of ink the loop above would also accept a bitmap on which nothing was
    // drawn.
    EXPECT_GT(ink, 20u);
    EXPECT_GT(size.cx, 20);
    EXPECT_TRUE(bitmap->IsDirty());

    // Opaque mode fills exactly the measured cell with the back colour.
    auto opaque = CreateDCBitmap(80, 30);
    {
        CTextDC dc(*opaque);
        dc.SelectFont(1, 14);
        dc.SetBkMode(CTextDC::kOpaque);
        dc.SetBkColor(0x00010203);
        dc.SetTextColor(0x00336699);
        dc.TextOut(3, 2, "Hello");
    }
    EXPECT_EQ(opaque->At(3, 2), 0x00030201u);
    // The cell starts at (3, 2), so its last pixel is at 3 + cx - 1 and 2 + cy - 1; the two checks
    // after this look one pixel beyond it on each axis.
    EXPECT_EQ(opaque->At(3 + size.cx - 1, 2 + size.cy - 1) & 0x00FFFFFFu, 0x030201u);
    EXPECT_EQ(opaque->At(3 + size.cx, 2), kDCColorKey);
    EXPECT_EQ(opaque->At(3, 2 + size.cy), kDCColorKey);
}

TEST_F(TextDC, ItalicMeasuresBearingsAndInkAndBoldIsWider)
{
    auto bitmap = CreateDCBitmap(4, 4);
    CTextDC dc(*bitmap);
    dc.SelectFont(1, 14, false, true);
    const plat::TextExtent extent = g_FontCache.Raster().Measure(*dc.Font(0), "fly", 1252);
    // For italic text the extent is abWidth, not the plain width that the helper Width returns.
    EXPECT_EQ(dc.GetTextExtent("fly").cx, extent.abWidth);
    dc.SelectFont(1, 14);
    const int regular = dc.GetTextExtent("Wide").cx;
    dc.SelectFont(1, 14, true);
    EXPECT_GE(dc.GetTextExtent("Wide").cx, regular + 1);
}

TEST_F(TextDC, MissingPrivateFontFallsBackToTheDefaultFace)
{
    auto bitmap = CreateDCBitmap(40, 20);
    CTextDC dc(*bitmap);
    dc.SelectFont(kPrivateFont, 12);
    // The private font was never created here, yet the caller must still get a usable font and not
    // null.
    EXPECT_NE(dc.Font(129), nullptr);
    EXPECT_GT(dc.GetTextExtent("ab").cx, 0);
}

TEST_F(TextDC, TheCacheStepsMakeUncachedFontsAlone)
{
    TempInstallRoot root;
    // None of the Create calls below may enter the cache; the last line compares against this
    // count.
    const std::size_t cached = g_FontCache.Count();
    // The fresh root holds no font file yet, so no file is reported as added.
    EXPECT_TRUE(g_FontCache.CreatePrivateFont(12, 0, false, false).addedFile.empty());
    std::ifstream ttf("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    // The bytes of an ordinary system font are stored under the file name that CreatePrivateFont
    // looks for; the later measurement works from them whatever the extension says.
    root.WriteFile("system/font/SCDream4.otf", std::string(std::istreambuf_iterator<char>(ttf), {}));
    CFontCache::SPrivateFont made = g_FontCache.CreatePrivateFont(12, 0, false, false);
    EXPECT_EQ(made.addedFile, "system\\font\\SCDream4.otf");
    ASSERT_NE(made.font, nullptr);
    EXPECT_GT(g_FontCache.Raster().Measure(*made.font, "ab", 1252).width, 0);
    EXPECT_TRUE(g_FontCache.RemovePrivateFontFile(made.addedFile));
    // The file can be taken out only once, so a second removal reports failure.
    EXPECT_FALSE(g_FontCache.RemovePrivateFontFile(made.addedFile));

    EXPECT_EQ(g_FontCache.CreateEmbeddedFont(kFirstEmbeddedFont - 1), nullptr);
    // The private index is refused here as well, so a caller must send it to CreatePrivateFont.
    EXPECT_EQ(g_FontCache.CreateEmbeddedFont(kPrivateFont), nullptr);
    EXPECT_NE(g_FontCache.CreateEmbeddedFont(kLastEmbeddedFont), nullptr);

    const auto face = g_FontCache.FindInstalledFace(1);
    ASSERT_TRUE(face.has_value());
    EXPECT_EQ(face->name, "Arial");
    // Valid indices run from 0 to kFontIndexCount - 1; one step outside either end gives an empty
    // result.
    EXPECT_FALSE(g_FontCache.FindInstalledFace(kFontIndexCount).has_value());
    EXPECT_FALSE(g_FontCache.FindInstalledFace(-1).has_value());
    EXPECT_EQ(g_FontCache.Count(), cached);
}
