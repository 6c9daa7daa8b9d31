/*
 * These tests measure, draw and look up fonts through a real raster object and judge the results
 * by extents and raw pixels. A test opens a font by face, height and character set, passes it
 * code-page bytes, and examines a canvas whose pixels all start in one marker colour, so untouched
 * pixels can be told from written ones. A shared table supplies one text per script together with
 * the installed family expected to stand in for the requested face. The expectations therefore
 * depend on those fonts being installed, and some tests also read a font file from a fixed path.
 */
#include "platform/fontraster.h"

#include "support/eotwriter.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

constexpr std::uint32_t kPaper = 0xFFFF00FF; // colour-key magenta, never written by text
constexpr std::uint32_t kInkRef = 0x00336699; // COLORREF: red 0x99, green 0x66, blue 0x33
// The ink as it lands in the bitmap. COLORREF keeps red in its low byte and the bitmap keeps blue
// there, so 0x00336699 is stored as 0x00996633.
constexpr std::uint32_t kInkPixel = 0x00996633;
// Fills the cell in opaque draws. It differs from both the paper and the ink, so a filled pixel
// cannot pass for an untouched one.
constexpr std::uint32_t kBackRef = 0x00010203;
constexpr std::uint32_t kBackPixel = 0x00030201;
const char* const kMonoFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A u8 literal has char8_t elements and does not convert to std::string, hence the cast. The
// length is passed along, so a zero byte would not cut the text.
std::string Utf8(std::u8string_view text)
{
    return { reinterpret_cast<const char*>(text.data()), text.size() };
}

// A drawing target whose rows are packed without padding, which is why the bitmap view gets the
// width a second time as its last field. That view points into the vector, so the canvas must
// outlive it and the vector must not be resized.
struct Canvas {
    Canvas(int w, int h)
        : pixels(static_cast<std::size_t>(w) * h, kPaper)
        , width(w)
        , height(h)
    {
    }
    plat::Bitmap32 Bitmap() { return { pixels.data(), width, height, width }; }
    // There is no bounds check: x and y must lie inside the canvas.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Counts exact matches only, so a blended shade between ink and paper counts as neither.
    std::size_t Count(std::uint32_t value) const
    {
        return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), value));
    }
    std::vector<std::uint32_t> pixels;
    int width;
    int height;
};

// A file that cannot be opened gives an empty vector, because a failed stream yields the end
// iterator at once.
std::vector<std::uint8_t> ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

class FontRasterTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so tests can use the raster without
    // checking it again.
    void SetUp() override { ASSERT_TRUE(raster.IsReady()); }

    // ASSERT_NE needs a function returning void, so a failed open is only recorded here and
    // callers check the pointer again before using it. The face name is taken as code page 949
    // bytes unless told otherwise; weight and italic keep the request's defaults.
    std::unique_ptr<plat::Font> Open(std::string face, int height, int charset, int faceCodePage = 949)
    {
        plat::FontRequest request;
        request.faceName = std::move(face);
        request.faceCodePage = faceCodePage;
        request.height = height;
        request.charset = charset;
        auto font = raster.OpenFont(request);
        EXPECT_NE(font, nullptr);
        return font;
    }

    plat::FontRaster raster;
};

// The face is what the caller asks for, the family is the installed font expected to answer. The
// face goes to Open in its default code page 949, whatever the text's own code page is.
struct Sample {
    const char* name;
    std::string face;
    int charset;
    std::string text; // code-page bytes
    int codePage;
    const char* family;
};

std::vector<Sample> Samples()
{
    // Narrow Korean literals are handed on as code page 949 bytes. The other scripts are written
    // in UTF-8 and converted, since their bytes belong to different code pages.
    return {
        { "Latin", "Arial", 0, "Quick brown fox, 123!", 1252, "DejaVu Sans" },
        { "Korean", "굴림", 129, "안녕하세요 Hello", 949, "NanumGothic" },
        { "Thai", "Tahoma", 222, plat::FromUtf8(Utf8(u8"สวัสดีครับ"), 874), 874, "DejaVu Sans" },
        { "Chinese", "SimSun", 134, plat::FromUtf8(Utf8(u8"你好世界"), 936), 936, "WenQuanYi Zen Hei" },
        { "Arabic", "Tahoma", 178, plat::FromUtf8(Utf8(u8"مرحبا 12"), 1256), 1256, "DejaVu Sans" },
    };
}

TEST_F(FontRasterTest, EveryScriptDrawsGlyphsExactlyAsWideAsMeasured)
{
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        auto font = Open(sample.face, 16, sample.charset);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->FamilyUtf8(), sample.family);
        const plat::TextExtent extent = raster.Measure(*font, sample.text, sample.codePage);
        EXPECT_GT(extent.width, 0);
        // The height of a text is the font's cell height, whichever characters it holds.
        EXPECT_EQ(extent.height, font->Metrics().height);

        Canvas glyphs(300, 40);
        auto bitmap = glyphs.Bitmap();
        // Without the opaque flag only glyph pixels are written. Draw returns the advance, which
        // must equal what Measure promised.
        EXPECT_EQ(raster.Draw(bitmap, 4, 6, *font, sample.text, sample.codePage, { kInkRef }), extent.width);
        EXPECT_GT(glyphs.Count(kInkPixel), 20u);
        // The ink ends where the measured width ends (a pixel of overhang allowed).
        int inkLeft = glyphs.width;
        // Starting from an empty range, left at the far edge and right at -1, makes the checks
        // below fail if no ink is found.
        int inkRight = -1;
        for (int y = 0; y < glyphs.height; ++y) {
            for (int x = 0; x < glyphs.width; ++x) {
                if (glyphs.At(x, y) == kInkPixel) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
        }
        EXPECT_GE(inkLeft, 4 - 1);
        EXPECT_LE(inkRight, 4 + extent.width);
        // With the origin at 4 and a measured width of 100, the last inked column must lie from
        // 100 to 104. The slack on the left covers the blank side of the last glyph.
        EXPECT_GE(inkRight, 4 + extent.width - 4);
        // The two counts must add up to the whole canvas, so an antialiased edge pixel or a
        // background fill would fail here.
        EXPECT_EQ(glyphs.Count(kInkPixel) + glyphs.Count(kPaper), glyphs.pixels.size()) << "only ink is written";

        // An opaque draw fills exactly the measured cell box.
        Canvas box(300, 40);
        bitmap = box.Bitmap();
        raster.Draw(bitmap, 4, 6, *font, sample.text, sample.codePage, { kInkRef, true, kBackRef });
        for (int y = 0; y < box.height; ++y) {
            for (int x = 0; x < box.width; ++x) {
                // The box is half open: for a width of 100 it covers columns 4 to 103, and column
                // 104 must still be paper.
                const bool inside = x >= 4 && x < 4 + extent.width && y >= 6 && y < 6 + extent.height;
                if (!inside && box.At(x, y) != kPaper) {
                    ADD_FAILURE() << "pixel outside the cell box at " << x << "," << y;
                    // Stops at the first bad pixel, as one misplaced box would otherwise report
                    // thousands. This also ends the test for the samples that follow.
                    return;
                }
                if (inside && box.At(x, y) == kPaper) {
                    ADD_FAILURE() << "pixel inside the cell box left unfilled at " << x << "," << y;
                    return;
                }
            }
        }
    }
}

// A font keeps the extents it measured. Whatever it measured before, in whichever code page,
// and however many texts pushed older ones out, a text must measure as it does in a font that
// never measured anything: each character alone (Thai marks, double-byte pairs), and the whole.
TEST_F(FontRasterTest, MeasuringAgainGivesWhatAnUnusedFontGives)
{
    // Gives the whole text first, then each character by itself. CharNext sets the step, so a
    // double-byte pair stays together as one two-byte piece.
    const auto pieces = [](const Sample& sample) {
        std::vector<std::string> texts { sample.text };
        for (std::size_t pos = 0; pos < sample.text.size();) {
            const std::size_t next = plat::CharNext(sample.codePage, sample.text, pos);
            texts.push_back(sample.text.substr(pos, next - pos));
            pos = next;
        }
        return texts;
    };
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        auto used = Open(sample.face, 16, sample.charset);
        ASSERT_NE(used, nullptr);
        // Opens a new font for every call, so the reference value cannot come from anything
        // remembered earlier.
        const auto unused = [&](const std::string& text, int codePage) {
            return raster.Measure(*Open(sample.face, 16, sample.charset), text, codePage);
        };
        const auto expectSame = [](const plat::TextExtent& got, const plat::TextExtent& want, const std::string& text) {
            EXPECT_EQ(got.width, want.width) << text;
            EXPECT_EQ(got.height, want.height) << text;
            EXPECT_EQ(got.abWidth, want.abWidth) << text;
        };
        // The first round meets a new font. The second asks for the same texts after the filler
        // loop has run, so they have to be measured afresh or recalled correctly.
        for (int round = 0; round < 2; ++round) {
            for (const std::string& text : pieces(sample)) {
                expectSame(raster.Measure(*used, text, sample.codePage), unused(text, sample.codePage), text);
                // The same bytes read in another code page are another text.
                expectSame(raster.Measure(*used, text, 1252), unused(text, 1252), text);
            }
            // Enough other texts to push everything above out of the font's memory.
            for (int i = 0; i < 8000; ++i) {
                // The number makes every filler a different text; a repeated one could be answered
                // without displacing anything.
                raster.Measure(*used, "filler " + std::to_string(i), sample.codePage);
            }
        }
    }
}

// A font also keeps the shapes it drew: a text drawn again, in either code page, before and
// after other texts pushed it out, gives the pixels a font that never saw it gives.
TEST_F(FontRasterTest, DrawingAgainGivesWhatAnUnusedFontGives)
{
    // Besides returning the pixels, this checks on every call that the advance from Draw equals
    // the width from Measure.
    const auto drawn = [this](plat::Font& font, const std::string& text, int codePage) {
        Canvas canvas(300, 40);
        auto bitmap = canvas.Bitmap();
        EXPECT_EQ(raster.Draw(bitmap, 4, 6, font, text, codePage, { kInkRef }), raster.Measure(font, text, codePage).width);
        return canvas.pixels;
    };
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        auto used = Open(sample.face, 16, sample.charset);
        ASSERT_NE(used, nullptr);
        for (int round = 0; round < 2; ++round) {
            for (const int codePage : { sample.codePage, 1252 }) {
                // The reference comes from a new font for each code page, so it shows the text
                // drawn for the first time.
                const auto want = drawn(*Open(sample.face, 16, sample.charset), sample.text, codePage);
                EXPECT_EQ(drawn(*used, sample.text, codePage), want) << codePage;
                // The repeat is deliberate: this draw directly follows an identical one and must
                // not differ from it.
                EXPECT_EQ(drawn(*used, sample.text, codePage), want) << codePage;
            }
            for (int i = 0; i < 8000; ++i) {
                raster.Measure(*used, "filler " + std::to_string(i), sample.codePage);
            }
        }
    }
}

TEST_F(FontRasterTest, ThaiMarksAreShapedOntoTheirBase)
{
    auto font = Open("Tahoma", 16, 222);
    ASSERT_NE(font, nullptr);
    const std::string base = plat::FromUtf8(Utf8(u8"ก"), 874);
    const std::string withMarks = plat::FromUtf8(Utf8(u8"กิ่"), 874); // vowel and tone mark above
    const int baseWidth = raster.Measure(*font, base, 874).width;
    EXPECT_GT(baseWidth, 0);
    // The text is three bytes but one cluster. If the marks were laid out as separate characters,
    // their advances would add to the width of the base.
    EXPECT_EQ(raster.Measure(*font, withMarks, 874).width, baseWidth);
}

// A wrapped row starts with the line feeds that ended the row before it, or ends with the
// carriage return that ended it: line breaks take no room and draw nothing, in every script.
TEST_F(FontRasterTest, LineBreaksTakeNoRoomAndDrawNothing)
{
    // The draw is opaque so that the whole cell box shows. A line break that took room or moved
    // the text down would change the background pixels even where no glyph is hit.
    const auto drawn = [this](plat::Font& font, const std::string& text, int codePage) {
        Canvas canvas(300, 40);
        auto bitmap = canvas.Bitmap();
        raster.Draw(bitmap, 4, 6, font, text, codePage, { kInkRef, true, kBackRef });
        return canvas.pixels;
    };
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        auto font = Open(sample.face, 16, sample.charset);
        ASSERT_NE(font, nullptr);
        const plat::TextExtent whole = raster.Measure(*font, sample.text, sample.codePage);
        for (const std::string& broken : { "\n" + sample.text, "\n\n" + sample.text, sample.text + "\r" }) {
            const plat::TextExtent extent = raster.Measure(*font, broken, sample.codePage);
            EXPECT_EQ(extent.width, whole.width);
            EXPECT_EQ(extent.abWidth, whole.abWidth);
            EXPECT_EQ(drawn(*font, broken, sample.codePage), drawn(*font, sample.text, sample.codePage));
        }
        // A text of nothing but breaks measures zero wide.
        EXPECT_EQ(raster.Measure(*font, "\n\r", sample.codePage).width, 0);
    }
}

TEST_F(FontRasterTest, HeightIsTheCellWhenPositiveAndTheEmWhenNegative)
{
    for (int height : { 12, 13, 16, 24 }) {
        auto cell = Open("Arial", height, 0);
        ASSERT_NE(cell, nullptr);
        // One pixel of tolerance leaves room for rounding the scaled font to whole pixels.
        EXPECT_NEAR(cell->Metrics().height, height, 1) << height;
        auto em = Open("Arial", -height, 0);
        ASSERT_NE(em, nullptr);
        // A negative height sets the em size alone. The cell also includes the leading above the
        // letters, so at 16 and -16 the second font has the taller cell.
        EXPECT_GT(em->Metrics().height, cell->Metrics().height) << height;
        EXPECT_EQ(em->Metrics().ascent + em->Metrics().descent, em->Metrics().height);
    }
}

TEST_F(FontRasterTest, BoldAndItalicChangeTheGlyphs)
{
    // In order: face, its code page, height, weight, italic, character set. The one request is
    // altered between opens so that each font differs from the regular one in a single property.
    plat::FontRequest request { "Arial", plat::kAnsiCodePage, 16, 400, false, 0 };
    auto regular = raster.OpenFont(request);
    request.weight = 700;
    auto bold = raster.OpenFont(request);
    // The weight goes back to 400 first, or the third font would be bold as well as italic.
    request.weight = 400;
    request.italic = true;
    auto italic = raster.OpenFont(request);
    ASSERT_TRUE(regular && bold && italic);
    const std::string text = "Hamburgefonstiv";
    EXPECT_GT(raster.Measure(*bold, text, 1252).width, raster.Measure(*regular, text, 1252).width);
    const plat::TextExtent slanted = raster.Measure(*italic, text, 1252);
    EXPECT_GT(slanted.abWidth, 0);
    // Slanted glyphs may lean past their advance, so a small overhang beyond the width is
    // accepted.
    EXPECT_LE(slanted.abWidth, slanted.width + 4);
}

TEST_F(FontRasterTest, DrawingIsClippedToTheBitmap)
{
    auto font = Open("굴림", 24, 129);
    ASSERT_NE(font, nullptr);
    // On a 24 by 12 bitmap these origins cut the text at the top left, cut it at the right and
    // bottom, start it far off to the left, and place a 24-pixel cell wholly above the top edge,
    // since it ends near row -6.
    for (auto [x, y] : { std::pair { -10, -8 }, std::pair { 5, 2 }, std::pair { -200, 0 }, std::pair { 20, -30 } }) {
        Canvas canvas(24, 12);
        auto bitmap = canvas.Bitmap();
        raster.Draw(bitmap, x, y, *font, "가나다 ABC", 949, { kInkRef, true, kBackRef });
        EXPECT_EQ(canvas.pixels.size(), 24u * 12u);
    }
    plat::Bitmap32 empty;
    // With no pixels to write, Draw must still return the advance.
    EXPECT_GT(raster.Draw(empty, 0, 0, *font, "abc", 949, {}), 0);
}

TEST_F(FontRasterTest, FaceNamesMapThroughTheStandInTable)
{
    // The same table is reached by a Korean name in code page 949, by a plain ASCII name and by a
    // Japanese name in code page 932.
    EXPECT_TRUE(raster.HasFace("굴림", 949));
    EXPECT_TRUE(raster.HasFace("Gulim"));
    EXPECT_TRUE(raster.HasFace("\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e", 932)); // ＭＳ Ｐゴシック
    EXPECT_TRUE(raster.HasFace("DejaVu Sans"));
    EXPECT_FALSE(raster.HasFace("No Such Face 12345"));

    // A name nobody has falls back to the character set's face, as GDI picks one for it.
    auto unknown = Open("No Such Face 12345", 16, 129);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->FamilyUtf8(), "NanumGothic");
}

TEST_F(FontRasterTest, EmbeddedFontAnswersToItsRegisteredName)
{
    const std::vector<std::uint8_t> ttf = ReadFile(kMonoFontPath);
    ASSERT_FALSE(ttf.empty());
    // Font data stored plain is used in place; scrambled data goes through the unpacker.
    for (const EotData data : { EotData::Plain, EotData::XorScrambled }) {
        SCOPED_TRACE(static_cast<int>(data));
        // On the second pass this also proves that the removal at the end of the first took
        // effect.
        EXPECT_FALSE(raster.HasFace("RixTest_10.eot"));
        ASSERT_TRUE(raster.AddEmbeddedFont(plat::SharedBytes::Adopt(MakeEot(ttf, data)), "RixTest_10.eot"));
        // The registered name is matched without regard to case.
        EXPECT_TRUE(raster.HasFace("rixtest_10.EOT"));

        auto font = Open("RixTest_10.eot", -13, 1);
        ASSERT_NE(font, nullptr);
        // The font is found by its registered name but reports the family stored in the font data.
        EXPECT_EQ(font->FamilyUtf8(), "DejaVu Sans Mono");
        // A monospaced face: every character advances the same.
        EXPECT_EQ(raster.Measure(*font, "iiii", 1252).width, raster.Measure(*font, "WWWW", 1252).width);
        EXPECT_TRUE(raster.RemoveEmbeddedFont("RixTest_10.eot"));
    }
}

TEST_F(FontRasterTest, BrokenEmbeddedFontsAreRefused)
{
    const std::vector<std::uint8_t> eot = MakeEot(ReadFile(kMonoFontPath));
    std::vector<std::uint8_t> truncated(eot.begin(), eot.begin() + 120);
    std::vector<std::uint8_t> lyingSize = eot;
    // Bytes 4 to 7 hold a little-endian size, which now reads 0x7FFFFFFF, far more than the data
    // that follows.
    lyingSize[4] = 0xFF, lyingSize[5] = 0xFF, lyingSize[6] = 0xFF, lyingSize[7] = 0x7F;
    std::vector<std::uint8_t> notAFont = eot;
    std::fill(notAFont.end() - static_cast<std::ptrdiff_t>(eot.size() / 2), notAFont.end(), 0xAB);
    std::fill(notAFont.begin() + 130, notAFont.begin() + 400, 0xAB); // the font's table directory
    std::vector<std::uint8_t> garbage(64, 0x5A);
    std::vector<std::uint8_t> scrambledTruncated = MakeEot(ReadFile(kMonoFontPath), EotData::XorScrambled);
    // Cuts the scrambled font to half the length of the plain one, so the data ends partway
    // through the font.
    scrambledTruncated.resize(eot.size() / 2);
    for (const auto* bytes : { &truncated, &lyingSize, &garbage, &notAFont, &scrambledTruncated }) {
        EXPECT_FALSE(raster.AddEmbeddedFont(plat::SharedBytes::Adopt(*bytes), "Broken.eot"));
    }
    // A refused font must not leave its name behind.
    EXPECT_FALSE(raster.HasFace("Broken.eot"));
}

TEST_F(FontRasterTest, PrivateFontFileGivesItsFamilyUntilRemoved)
{
    const auto family = raster.AddFontFile(kMonoFontPath);
    ASSERT_TRUE(family.has_value());
    EXPECT_EQ(*family, "DejaVu Sans Mono");
    auto font = Open(*family, 16, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(raster.RemoveFontFile(kMonoFontPath));
    // The first removal dropped the registration, so a second one has nothing to remove.
    EXPECT_FALSE(raster.RemoveFontFile(kMonoFontPath));
    // A font that is already open stays usable after its file has been removed from the raster.
    EXPECT_GT(raster.Measure(*font, "still open", 1252).width, 0);
    EXPECT_FALSE(raster.AddFontFile("/nonexistent/font.otf").has_value());
}

// Uses a plain TEST, as the lookup is a free function and needs no raster.
TEST(FontFileLookupTest, FindsTheFileOfAnInstalledFamilyOnly)
{
    const auto mono = plat::FindInstalledFontFile("DejaVu Sans Mono");
    ASSERT_TRUE(mono.has_value());
    EXPECT_EQ(mono->filename(), "DejaVuSansMono.ttf");
    // fontconfig answers every request with some font; an unknown family must not get one.
    EXPECT_FALSE(plat::FindInstalledFontFile("No Such Face 12345").has_value());
}

} // namespace
