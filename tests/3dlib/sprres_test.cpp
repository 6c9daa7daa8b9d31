/*
 * Tests sprite and palette loading at two levels. ReadSprFile gets byte arrays directly and is
 * checked for its result code and parsed images; the resource tests write files below a temporary
 * root, fetch them by name through the manager, and check the finished images, textures, device
 * colours and error boxes. Palette pixels end up zero-run coded whichever version they came from,
 * so they are compared after decoding. Versions 0x100 to 0x201 differ in their image counts,
 * coding and trailing palette.
 */
#include "3dlib/paletteres.h"
#include "3dlib/sprfile.h"
#include "3dlib/spritepixels.h"
#include "3dlib/sprres.h"
#include "spriteresfixture.h"
#include "support/bytewriter.h"
#include "support/sprwriter.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Palette1024()
{
    return Bytes(1024, 0);
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Decodes to the image's stored size, which is the halved one when halving was on. The sides are
// widened before the multiplication so that the product is not formed in a narrower type.
Bytes Decoded(const CSprImg& image)
{
    return DecodeZeroRuns(std::span(image.image.codedPixels, image.image.codedBytes),
        std::size_t(image.image.width) * std::size_t(image.image.height));
}

// Every seventh pixel is 0 and the others are 1 to 250, so each zero is a run of one and takes two
// bytes when coded. A 4 x 2 image is 0 2 3 4 5 6 7 0, which codes to 10 bytes.
Bytes Gradient(std::size_t width, std::size_t height)
{
    Bytes pixels(width * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = std::uint8_t(i % 7 == 0 ? 0 : i % 250 + 1);
    }
    return pixels;
}

} // namespace

// Files written byte by byte from the format description, not by the test writer.
TEST(SprFile, ReadsLiteralFiles)
{
    // 0x201: one 5 x 1 palette image coded 5 0 3 7, no 32-bit images, palette entry 1 red.
    Bytes coded = { 'S', 'P', 0x01, 0x02, 0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x01, 0x00, 0x04, 0x00, 5, 0, 3, 7 };
    Bytes palette = Palette1024();
    palette[4] = 0xFF;
    SSprFile file;
    // The 18 bytes before the palette are an 8-byte header (magic, version, two image counts),
    // then width, height and coded length in two bytes each, then the 4 coded bytes.
    ASSERT_EQ(ReadSprFile(Concat(coded, palette), false, false, file), ESprReadResult::Ok);
    ASSERT_EQ(file.paletteImages.size(), 1u);
    EXPECT_EQ(file.paletteImages[0].coded, (Bytes { 5, 0, 3, 7 }));
    EXPECT_EQ(file.palette[4], 0xFF);

    // 0x200: no palette images, one 1 x 2 32-bit image stored lowest row first.
    const Bytes color = { 'S', 'P', 0x00, 0x02, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, //
        0x80, 0x10, 0x20, 0x30, 0xFF, 0x01, 0x02, 0x03 };
    ASSERT_EQ(ReadSprFile(Concat(color, palette), false, false, file), ESprReadResult::Ok);
    ASSERT_EQ(file.colorImages.size(), 1u);
    // Each pixel is stored as alpha, blue, green, red, so 80 10 20 30 becomes 0x80302010. The rows
    // are flipped on reading, which puts the second stored pixel first.
    EXPECT_EQ(file.colorImages[0].pixels, (std::vector<std::uint32_t> { 0xFF030201u, 0x80302010u }));

    // Empty images of both kinds are images too.
    const Bytes empty
        = Concat(ByteWriter().Bytes("SP").U16(0x200).U16(1).U16(1).U16(0).U16(3).U16(0).U16(5).Data(), Palette1024());
    // The images are 0 x 3 and 0 x 5; palette images of 0x200 carry no coded length. Halving
    // rounds the height of 5 down to 2, and an image without pixels still counts.
    ASSERT_EQ(ReadSprFile(empty, true, true, file), ESprReadResult::Ok);
    ASSERT_EQ(file.colorImages.size(), 1u);
    EXPECT_EQ(file.colorImages[0].height, 2);
    EXPECT_TRUE(file.colorImages[0].pixels.empty());

    // 0x100: raw indexes, no palette at the end.
    const Bytes raw = { 'S', 'P', 0x00, 0x01, 0x01, 0x00, 0x03, 0x00, 0x01, 0x00, 4, 0, 0 };
    ASSERT_EQ(ReadSprFile(raw, false, false, file), ESprReadResult::Ok);
    EXPECT_FALSE(file.hasPalette);
    // Raw indexes are coded while reading: 4 0 0 becomes 4 and a run of two zeros.
    EXPECT_EQ(file.paletteImages[0].coded, (Bytes { 4, 0, 2 }));
}

TEST(SprFile, RefusesBrokenFiles)
{
    // 8 bytes of header, 6 of image sizes, 10 of coded pixels and 1024 of palette. The cases below
    // cut it at 1000, too short for a palette, and at 14, just before the coded pixels.
    const Bytes good = SprWriter(0x201).AddPaletteImage(4, 2, Gradient(4, 2)).Build();
    struct SCase {
        const char* what;
        Bytes bytes;
        ESprReadResult expected;
    };
    Bytes wrongMagic = good;
    wrongMagic[0] = 'P';
    wrongMagic[1] = 'S';
    Bytes newer = good;
    newer[2] = 0x02;
    // Fifty images are promised but just the palette follows. Its zeros would pass for fifty empty
    // images if the reader did not keep the last 1024 bytes apart.
    const Bytes lyingCount = ByteWriter().Bytes("SP").U16(0x201).U16(50).U16(0).Bytes(std::string(1024, '\0')).Data();
    // 30000 x 30000 pixels from a four-byte stream.
    const Bytes tooLarge
        = Concat(ByteWriter().Bytes("SP").U16(0x201).U16(1).U16(0).U16(30000).U16(30000).U16(4).U32(0xFF00FF00).Data(),
            Palette1024());
    // With a height of 0 there are no pixels to run out of, so the limit on the side alone has to
    // refuse this one.
    const Bytes wideSide
        = Concat(ByteWriter().Bytes("SP").U16(0x201).U16(1).U16(0).U16(40000).U16(0).U16(0).Data(), Palette1024());
    const Bytes rawPastEnd = ByteWriter().Bytes("SP").U16(0x100).U16(1).U16(100).U16(100).Zeros(50).Data();
    // 10 x 10 pixels need 400 bytes. The palette behind the 20 present is long enough to fill the
    // gap, but must not be read as pixels.
    const Bytes colorPastEnd
        = Concat(ByteWriter().Bytes("SP").U16(0x200).U16(0).U16(1).U16(10).U16(10).Zeros(20).Data(), Palette1024());
    const SCase cases[] = {
        { "wrong magic", wrongMagic, ESprReadResult::IllegalFormat },
        { "empty", {}, ESprReadResult::IllegalFormat },
        { "version 0x202", newer, ESprReadResult::UnsupportedVersion },
        { "no room for the palette", Bytes(good.begin(), good.begin() + 1000), ESprReadResult::Malformed },
        { "truncated image", Concat(Bytes(good.begin(), good.begin() + 14), Palette1024()), ESprReadResult::Malformed },
        { "lying image count", lyingCount, ESprReadResult::Malformed },
        { "image larger than its stream", tooLarge, ESprReadResult::Malformed },
        { "side over 32767", wideSide, ESprReadResult::Malformed },
        { "raw image past the end", rawPastEnd, ESprReadResult::Malformed },
        { "32-bit image past the end", colorPastEnd, ESprReadResult::Malformed },
    };
    for (const SCase& c : cases) {
        SSprFile file;
        EXPECT_EQ(ReadSprFile(c.bytes, false, false, file), c.expected) << c.what;
        // Halving must not let a broken file through: a side of 40000 would be 20000 when halved,
        // yet is still refused.
        EXPECT_EQ(ReadSprFile(c.bytes, true, true, file), c.expected) << c.what;
    }
}

class SprResTest : public SpriteResources { };

TEST_F(SprResTest, LoadsEveryVersion)
{
    const Bytes pixels = Gradient(6, 3);
    WriteData("sprite/v100.spr", SprWriter(0x100).AddPaletteImage(6, 3, pixels).SetPaletteEntry(1, 8, 8, 8).Build());
    // The palette is the last 1024 bytes whatever comes before them.
    Bytes v101File = SprWriter(0x101).AddPaletteImage(6, 3, pixels).SetPaletteEntry(1, 248, 8, 16).Build();
    v101File.insert(v101File.end() - 1024, 9, 0x55);
    WriteData("sprite/v101.spr", v101File);
    WriteData("sprite/v200.spr",
        SprWriter(0x200).AddPaletteImage(6, 3, pixels).AddColorImage(2, 1, { 0x80302010u, 0xFF000000u }).Build());
    // A coded stream is kept byte for byte, even one an encoder would not write.
    WriteData("sprite/v201.spr", SprWriter(0x201).AddCodedImage(3, 1, { 0, 0, 0, 1, 9 }).Build());

    const CSprRes* v100 = Get<CSprRes>("v100.spr");
    ASSERT_NE(v100, nullptr);
    // Version 0x100 has no palette in the file, so the entry set on the writer is not there to
    // load; 8, 8, 8 would otherwise give a nonzero colour.
    EXPECT_EQ(v100->Palette()[1], 0u);
    ASSERT_EQ(v100->Images(CSprRes::kPaletteImages).size(), 1u);
    EXPECT_EQ(Decoded(*v100->GetImage(0, 0)), pixels);
    EXPECT_EQ(v100->PaletteImageCount(), 1);

    // The name is found whatever its case; the file was written in lower case.
    const CSprRes* v101 = Get<CSprRes>("V101.SPR");
    ASSERT_NE(v101, nullptr);
    // 248, 8, 16 lose their low three bits and become 31, 1, 2; with the top bit set that is
    // 0x8000 + 0x7C00 + 0x20 + 2 = 0xFC22.
    EXPECT_EQ(v101->Palette()[1], 0xFC22u);

    const CSprRes* v200 = Get<CSprRes>("v200.spr");
    ASSERT_NE(v200, nullptr);
    const CSprImg* color = v200->GetImage(CSprRes::kColorImages, 0);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->image.width, 2);
    ASSERT_NE(color->texture, nullptr);
    EXPECT_EQ(color->texture->Format(), kTexFormat4444);
    // An index past the last image and an unknown kind both answer null.
    EXPECT_EQ(v200->GetImage(CSprRes::kColorImages, 1), nullptr);
    EXPECT_EQ(v200->GetImage(2, 0), nullptr);

    const CSprRes* v201 = Get<CSprRes>("v201.spr");
    ASSERT_NE(v201, nullptr);
    // The stream means one zero, one zero, 9. An encoder would join the zeros and write 0 2 9, so
    // equal bytes show that it was not coded anew.
    const CSprImg* coded = v201->GetImage(0, 0);
    EXPECT_EQ(
        Bytes(coded->image.codedPixels, coded->image.codedPixels + coded->image.codedBytes), (Bytes { 0, 0, 0, 1, 9 }));
}

TEST_F(SprResTest, HalvingSettingsShrinkBothKinds)
{
    const Bytes pixels = Gradient(33, 20);
    std::vector<std::uint32_t> colors(33 * 20);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // The largest product, 659 * 0x010203, reaches into the alpha byte but adds at most 2
        // there. The top four bits, which the 4444 format keeps, stay 0xF.
        colors[i] = 0xF0000000u | std::uint32_t(i * 0x010203u);
    }
    WriteData("sprite/half.spr", SprWriter(0x201).AddPaletteImage(33, 20, pixels).Build());
    WriteData("sprite/half100.spr", SprWriter(0x100).AddPaletteImage(33, 20, pixels).Build());
    WriteData("sprite/halfcolor.spr", SprWriter(0x200).AddColorImage(33, 20, colors).Build());
    // The settings take effect when a sprite is loaded, so they have to be set before the first
    // Get.
    g_spriteHalfWidth = 1;
    g_spriteHalfHeight = 1;
    // One file holds coded pixels and the other raw ones; both must give the same halved image.
    for (const char* name : { "half.spr", "half100.spr" }) {
        const CSprRes* sprite = Get<CSprRes>(name);
        ASSERT_NE(sprite, nullptr) << name;
        const CSprImg& image = *sprite->GetImage(0, 0);
        EXPECT_EQ(image.image.width, 16);
        EXPECT_EQ(image.image.height, 10);
        EXPECT_EQ(image.halfWidth, 1);
        EXPECT_EQ(image.halfHeight, 1);
        // Twice the halved width, not the 33 of the file: the odd column is lost.
        EXPECT_EQ(image.FullWidth(), 32);
        EXPECT_EQ(Decoded(image), ShrinkImage(pixels, 33, 20, true, true)) << name;
    }

    const CSprRes* color = Get<CSprRes>("halfcolor.spr");
    ASSERT_NE(color, nullptr);
    const CSprImg& image = *color->GetImage(1, 0);
    EXPECT_EQ(image.image.width, 16);
    EXPECT_EQ(image.halfHeight, 1);
    ASSERT_NE(image.texture, nullptr);
    // The halved texture fed the full-size pixels holds the even columns and rows.
    std::vector<std::uint32_t> shrunk(16 * 10);
    for (std::size_t row = 0; row < 10; ++row) {
        for (std::size_t column = 0; column < 16; ++column) {
            shrunk[row * 16 + column] = colors[row * 2 * 33 + column * 2];
        }
    }
    // The expected pixels go through a texture of the same format, so both sides of the comparison
    // have had the same reduction to four bits a channel.
    auto expected = g_TexMgr.CreateTexture(16, 10, kTexFormat4444);
    ASSERT_NE(expected, nullptr);
    expected->Update(0, 0, 16, 10, shrunk.data(), false, 0);
    EXPECT_EQ(Texels(*image.texture), Texels(*expected));
}

TEST_F(SprResTest, FailuresShowTheirBoxes)
{
    WriteData("sprite/magic.spr", ByteWriter().Bytes("PS").U16(0x101).U16(0).Bytes(std::string(1024, '\0')).Data());
    WriteData("sprite/newer.spr", ByteWriter().Bytes("SP").U16(0x202).U16(0).U16(0).Data());
    WriteData("sprite/short.spr", ByteWriter().Bytes("SP").U16(0x201).U16(3).U16(0).Data());
    struct SCase {
        const char* name;
        std::vector<std::string> boxes;
    };
    // Order and number of boxes count, since whole lists are compared. A bad magic and a truncated
    // file show the same pair, while an unsupported version shows one box without the file's path.
    const SCase cases[] = {
        { "gone.spr", { "Spr :: Cannot find File : sprite\\gone.spr" } },
        { "magic.spr", { "Illegal File Format", "sprite\\magic.spr" } },
        { "newer.spr", { "Unsupported Version. Content may be corrupted" } },
        { "short.spr", { "Illegal File Format", "sprite\\short.spr" } },
    };
    for (const SCase& c : cases) {
        // The list grows until it is cleared, so each case starts from an empty one.
        s_boxes.clear();
        EXPECT_EQ(Get<CSprRes>(c.name), nullptr) << c.name;
        EXPECT_EQ(s_boxes, c.boxes) << c.name;
    }
}

TEST_F(SprResTest, PalettesConvertToDeviceColours)
{
    Bytes bytes(1024, 0);
    // The last two differ by 1 in red and fall on either side of the key test. Both reds shrink to
    // 31, so the test has to look at the 8-bit values: 254, 3, 254 is taken for the key and gives
    // 0, while 253, 3, 254 gives 0xFC1F.
    const std::uint8_t entries[][3] = { { 248, 8, 16 }, { 255, 0, 255 }, { 254, 3, 254 }, { 253, 3, 254 } };
    for (std::size_t i = 0; i < 4; ++i) {
        std::copy(std::begin(entries[i]), std::end(entries[i]), bytes.begin() + std::ptrdiff_t(i * 4));
    }
    WriteData("palette/hair.pal", bytes);
    WriteData("palette/short.pal", Bytes(1023, 1));
    const CPaletteRes* palette = Get<CPaletteRes>("hair.pal");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->Palette()[0], 0xFC22u);
    EXPECT_EQ(palette->Palette()[1], 0u); // the colour key
    EXPECT_EQ(palette->Palette()[2], 0u);
    EXPECT_EQ(palette->Palette()[3], 0xFC1Fu);
    EXPECT_EQ(palette->RawPalette()[0], 248);

    // One byte short of 256 four-byte entries is refused.
    EXPECT_EQ(Get<CPaletteRes>("short.pal"), nullptr);
    EXPECT_EQ(Get<CPaletteRes>("gone.pal"), nullptr);
    EXPECT_EQ(s_boxes.back(), "CPaletteRes :: Cannot find File : palette\\gone.pal");
}
