// Textures on the headless device: the per-format conversions of Update, decimation, the
// sprite upload with its clipping and bounds checks, mip levels and the bind memory of the
// renderer. Texels are read back from the device texture's memory.
#include "3dlib/screenquad.h"
#include "3dlib/spriteimage.h"
#include "platform/fs.h"
#include "support/jpegdecode.h"
#include "support/manualclock.h"
#include "support/recordingmessagesink.h"
#include "support/sprwriter.h"
#include "support/tempinstallroot.h"
#include "texturefixture.h"

#include <gmock/gmock.h>

#include <optional>

using testing::Each;

namespace {

// Palette index i is the texel 0x8000 | i.
std::vector<std::uint32_t> TestPalette()
{
    std::vector<std::uint32_t> palette(kSpritePaletteEntries);
    for (std::uint32_t i = 0; i < kSpritePaletteEntries; ++i) {
        // The index can be read straight from an uploaded texel: index 7 shows up as 0x8007. The
        // junk above bit 15 would reveal an upload that fails to cut the entry to 16 bits.
        palette[i] = 0xABCD0000u | 0x8000u | i; // the high half is not a texel
    }
    return palette;
}

} // namespace

class Textures : public HeadlessTextures { };

TEST_F(Textures, UpdateConvertsEachFormatBitExactly)
{
    struct Case {
        std::uint32_t format;
        bool key;
        std::uint32_t source;
        std::uint32_t old;
        std::uint32_t expected;
    };
    // Channels are cut, not rounded. 0x123456 in 1555 is 0x12 >> 3 = 2, 0x34 >> 3 = 6 and 0x56 >>
    // 3 = 10, so with the alpha bit 0x88CA; in 565 green keeps six bits, 0x34 >> 2 = 13, which
    // gives 0x11AA. The key flag means different things: for 1555 and 4444 it clears black, for
    // 565 it skips magenta, and for 8888 it changes nothing.
    const Case cases[] = {
        { kTexFormat1555, false, 0xFFFF00FFu, 0x1111, 0 }, // opaque magenta
        { kTexFormat1555, false, 0x80FF00FFu, 0x1111, 0 }, // half alpha rounds to opaque
        { kTexFormat1555, false, 0x7FFF00FFu, 0x1111, 0x7C1F }, // transparent magenta stays
        { kTexFormat1555, false, 0xFF000000u, 0x1111, 0x8000 },
        { kTexFormat1555, true, 0xFF000000u, 0x1111, 0 }, // key: black of any alpha
        { kTexFormat1555, true, 0x00070707u, 0x1111, 0 }, // below the 5-bit step is black too
        { kTexFormat1555, false, 0xFF123456u, 0x1111, 0x88CA },
        { kTexFormat4444, false, 0x00FF00FFu, 0x1111, 0 }, // magenta of any alpha
        { kTexFormat4444, false, 0xFFFF00FFu, 0x1111, 0 },
        { kTexFormat4444, false, 0x80000000u, 0x1111, 0x8000 },
        { kTexFormat4444, true, 0x80000000u, 0x1111, 0 },
        { kTexFormat4444, false, 0xFF123456u, 0x1111, 0xF135 },
        { kTexFormat565, true, 0xFFFF00FFu, 0x1234, 0x1234 }, // key: the old texel stays
        { kTexFormat565, false, 0xFFFF00FFu, 0x1234, 0xF81F }, // no key: the key colour itself
        { kTexFormat565, true, 0xFF000000u, 0x1234, 0 },
        { kTexFormat565, false, 0xFF123456u, 0x1234, 0x11AA },
        { kTexFormat8888, true, 0x12345678u, 0x11111111u, 0x12345678u },
        { kTexFormat8888, false, 0xFFFF00FFu, 0x11111111u, 0xFFFF00FFu },
    };
    for (const Case& c : cases) {
        CTexture texture(2, 2, c.format);
        ASSERT_NE(texture.DeviceTexture(), nullptr);
        plat::TexLock lock;
        ASSERT_TRUE(texture.DeviceTexture()->Lock(0, nullptr, lock));
        // The old texel is planted through the lock because Update would convert it. Only a known
        // value that is not zero can tell "left as it was" from "written as 0". Copying the low
        // bytes first suits a little-endian machine.
        std::memcpy(lock.bits, &c.old, std::size_t(texture.DeviceTexture()->BytesPerTexel()));
        texture.DeviceTexture()->Unlock();

        EXPECT_TRUE(texture.Update(0, 0, 1, 1, &c.source, c.key, 0));
        EXPECT_EQ(TexelAt(texture, 0, 0), c.expected)
            << "format " << c.format << " key " << c.key << " source " << std::hex << c.source;
        // The texture remembers the key flag of the update, even for 8888, where the conversion
        // does not use it.
        EXPECT_EQ(texture.KeyFlag(), c.key);
    }
}

TEST_F(Textures, UnsupportedFormatsAndBadUpdatesChangeNothing)
{
    // The sink catches the message box as a record; it is declared before the scope object that
    // refers to it.
    RecordingMessageSink sink;
    ScopedMessageSink scoped(sink);
    // The constructor cannot return an error, so a bad format leaves an object without a device
    // texture, and later updates on it must fail without touching memory.
    CTexture unsupported(4, 4, 3);
    EXPECT_EQ(unsupported.DeviceTexture(), nullptr);
    ASSERT_EQ(sink.Boxes().size(), 1u);
    EXPECT_EQ(sink.Boxes()[0].text, "Create Texture::Unsupported pixelformat");
    EXPECT_EQ(sink.Boxes()[0].caption, "Error");
    const std::uint32_t pixel = 0xFF123456u;
    EXPECT_FALSE(unsupported.Update(0, 0, 1, 1, &pixel, false, 0));

    CTexture texture(4, 4, kTexFormat8888);
    const std::vector<std::uint32_t> pixels(16, 0xFFFFFFFFu);
    EXPECT_FALSE(texture.Update(0, 0, 4, 4, nullptr, false, 0));
    EXPECT_FALSE(texture.Update(0, 0, 0, 4, pixels.data(), false, 0));
    EXPECT_FALSE(texture.Update(0, 0, 4, 0, pixels.data(), false, 0));
    // The last argument is the length of a source row in pixels, and 0 means rows are packed at
    // the image width. Here 3 is less than the width of 4, so rows would overlap.
    EXPECT_FALSE(texture.Update(0, 0, 4, 4, pixels.data(), false, 3)); // pitch below the width
    // 3 + 2 = 5 is past the side of 4. The whole update is refused, where UploadSprite would clip.
    EXPECT_FALSE(texture.Update(3, 3, 2, 2, pixels.data(), false, 0)); // past the texture
    // New textures start as zeros, so any white texel would have come from one of the refused
    // calls.
    EXPECT_THAT(Texels(texture), Each(0u));
    EXPECT_EQ(texture.UsedWidth(), 4u);
}

TEST_F(Textures, LargerImagesAreDecimatedByWholeSteps)
{
    struct Case {
        std::uint32_t width, height, stepX, stepY;
    };
    // Each side takes the smallest whole step that makes it fit.
    for (const Case& c : { Case { 600, 300, 2, 1 }, Case { 600, 1200, 2, 3 }, Case { 512, 512, 1, 1 } }) {
        CTexture texture(512, 512, kTexFormat8888);
        std::vector<std::uint32_t> image(std::size_t(c.width) * c.height);
        for (std::uint32_t y = 0; y < c.height; ++y) {
            for (std::uint32_t x = 0; x < c.width; ++x) {
                // Each texel carries its own position: y stays below 4096 and so fits in the low
                // 12 bits, with x above it. A sampled texel therefore tells exactly which source
                // pixel it came from.
                image[std::size_t(y) * c.width + x] = 0xFF000000u | x << 12 | y;
            }
        }
        ASSERT_TRUE(texture.Update(0, 0, c.width, c.height, image.data(), false, 0));
        EXPECT_EQ(texture.UsedWidth(), c.width > 512 ? c.width / 2 : c.width);
        // The used size differs from what is written: 1200 rows are stored as 1200 / 3 = 400,
        // while UsedHeight reports 1200 / 4 = 300.
        EXPECT_EQ(texture.UsedHeight(), c.height > 512 ? c.height / 4 : c.height);
        const std::vector<std::uint32_t> texels = Texels(texture);
        const std::uint32_t written = c.width / c.stepX, writtenRows = c.height / c.stepY;
        // The results are gathered in two flags, so a mistake gives one message and not up to
        // 262144.
        bool sampled = true, restEmpty = true;
        for (std::uint32_t y = 0; y < 512; ++y) {
            for (std::uint32_t x = 0; x < 512; ++x) {
                const std::uint32_t texel = texels[std::size_t(y) * 512 + x];
                if (x < written && y < writtenRows) {
                    sampled = sampled && texel == (0xFF000000u | (x * c.stepX) << 12 | (y * c.stepY));
                } else {
                    restEmpty = restEmpty && texel == 0;
                }
            }
        }
        EXPECT_TRUE(sampled) << c.width << "x" << c.height;
        EXPECT_TRUE(restEmpty) << c.width << "x" << c.height;
    }
}

TEST_F(Textures, UploadSpriteDecodesRunsAndClearsTheRestOfTheArea)
{
    const std::vector<std::uint32_t> palette = TestPalette();
    // 20 x 10: row r holds index r + 1 at column r, zeros elsewhere; the zero runs cross rows.
    std::vector<std::uint8_t> indexes(200, 0);
    for (int r = 0; r < 10; ++r) {
        indexes[std::size_t(r) * 20 + std::size_t(r)] = std::uint8_t(r + 1);
    }
    // In the coded stream a zero byte is followed by the length of its run, while other indices
    // stand for themselves.
    const std::vector<std::uint8_t> coded = SprWriter::Code(indexes);
    const SSpriteImage image { 20, 10, coded.data(), std::uint32_t(coded.size()) };

    CTexture texture(64, 64, kTexFormat1555);
    // Fills with 0x7FFF, white with the alpha bit clear. No palette entry has that value, so
    // texels the upload did not touch can be told from those it cleared.
    texture.Fill(nullptr, 0xFFFFFF);
    ASSERT_TRUE(texture.UploadSprite(4, 2, 32, 16, image, palette.data()));
    const std::vector<std::uint32_t> texels = Texels(texture);
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            const std::uint32_t texel = texels[std::size_t(y) * 64 + x];
            // The area of 32 x 16 starting at (4, 2) is larger than the 20 x 10 image; the part
            // the image does not cover must become 0, and everything outside must stay white.
            const bool inArea = x >= 4 && x < 36 && y >= 2 && y < 18;
            std::uint32_t expected = inArea ? 0 : 0x7FFF;
            if (inArea && y - 2 < 10 && x - 4 == y - 2) {
                // Row 0 holds index 1 at (4, 2), so 0x8001; row 9 holds index 10 at (13, 11), so
                // 0x800A. Index 0 is written as 0 and not as its palette entry 0x8000.
                expected = 0x8000 | (y - 2 + 1);
            }
            ASSERT_EQ(texel, expected) << x << "," << y;
        }
    }
}

TEST_F(Textures, UploadSpriteCutsBadStreamsAndOversizedImagesToTheTexture)
{
    const std::vector<std::uint32_t> palette = TestPalette();
    // Nonzero bytes are single texels, so n of these bytes code n texels of index 1.
    const std::vector<std::uint8_t> ones(4096, 1);
    // Three runs of 255 zeros, 765 texels in six bytes, far more than the 8 x 2 image that uses
    // them can hold.
    const std::vector<std::uint8_t> longRun = { 0, 255, 0, 255, 0, 255 };
    struct Case {
        const char* what;
        SSpriteImage image;
        std::uint32_t x, y, width, height;
        bool complete;
        std::uint32_t onesExpected; // texels of index 1 inside the texture
    };
    // Only the stream decides between true and false: clipping at the texture edge and an empty
    // image still count as complete. At (48, 40) there is room for 64 - 48 = 16 columns and 64 -
    // 40 = 24 rows. The 32767-wide image has data for only part of its first row, of which 64
    // texels are visible. At (62, 62) 2 x 2 texels remain.
    const Case cases[] = {
        { "stream ends early", { 8, 8, ones.data(), 10 }, 0, 0, 8, 8, false, 10 },
        { "run past the image end", { 8, 2, longRun.data(), std::uint32_t(longRun.size()) }, 0, 0, 8, 8, true, 0 },
        { "no data", { 8, 8, nullptr, 100 }, 0, 0, 8, 8, false, 0 },
        { "count byte missing", { 4, 1, longRun.data(), 1 }, 0, 0, 4, 4, false, 0 },
        { "image past the right and bottom edge", { 40, 40, ones.data(), 1600 }, 48, 40, 32, 32, true, 16 * 24 },
        { "image larger than the texture", { 32767, 32767, ones.data(), 4096 }, 0, 0, 64, 64, false, 64 },
        { "area past the texture", { 4, 4, ones.data(), 16 }, 62, 62, 512, 512, true, 4 },
        { "negative size", { -5, -5, ones.data(), 16 }, 0, 0, 8, 8, true, 0 },
    };
    for (const Case& c : cases) {
        CTexture texture(64, 64, kTexFormat1555);
        texture.Fill(nullptr, 0xFFFFFF);
        EXPECT_EQ(texture.UploadSprite(c.x, c.y, c.width, c.height, c.image, palette.data()), c.complete) << c.what;
        const std::vector<std::uint32_t> texels = Texels(texture);
        // 0x8001 is the palette's entry 1. The white fill and the cleared texels cannot match it,
        // so the count is exactly what was decoded inside the texture.
        EXPECT_EQ(std::uint32_t(std::count(texels.begin(), texels.end(), 0x8001u)), c.onesExpected) << c.what;
    }
    // Only 16-bit textures take sprites.
    CTexture wide(8, 8, kTexFormat8888);
    // The data is valid, so the false can only come from the 32-bit format.
    EXPECT_FALSE(wide.UploadSprite(0, 0, 8, 8, SSpriteImage { 1, 1, ones.data(), 1 }, palette.data()));
}

// Every level's texel (x, y) is the top level's texel (x << level, y << level).
void ExpectMipsSampleTheTopLevel(const CTexture& texture)
{
    const std::vector<std::uint32_t> top = Texels(texture, 0);
    const std::uint32_t width = texture.Width();
    // With a single level the loop below would check nothing and pass. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    ASSERT_GE(texture.DeviceTexture()->Levels(), 2u);
    for (std::uint32_t level = 1; level < texture.DeviceTexture()->Levels(); ++level) {
        const std::vector<std::uint32_t> texels = Texels(texture, level);
        const std::uint32_t w = texture.DeviceTexture()->Width(level), h = texture.DeviceTexture()->Height(level);
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                // At level 1 the texel (3, 1) must equal the top level's (6, 2): neighbours are
                // skipped, not averaged.
                ASSERT_EQ(texels[std::size_t(y) * w + x], top[std::size_t(y << level) * width + (x << level)])
                    << "level " << level << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(Textures, MipLevelsAreNearestSamplesOfTheTopLevel)
{
    // Has to be set before the texture is constructed, since the levels are made at that point.
    TextureMipmapFlags.descFlags = 0x20000;
    CTexture texture(16, 8, kTexFormat8888);
    ASSERT_EQ(texture.DeviceTexture()->Levels(), 3u); // log2 of the smaller side: 16x8, 8x4, 4x2
    std::vector<std::uint32_t> image(16 * 8);
    for (std::uint32_t i = 0; i < image.size(); ++i) {
        // The largest value, 127 * 0x010203, stays below 0x1000000, so alpha remains FF and all
        // 128 texels differ. A sample taken from the wrong place cannot match by chance.
        image[i] = 0xFF000000u | i * 0x010203u;
    }
    ASSERT_TRUE(texture.Update(0, 0, 16, 8, image.data(), false, 0));
    ExpectMipsSampleTheTopLevel(texture);

    CTexture source(4, 4, kTexFormat8888);
    const std::vector<std::uint32_t> block = { 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu };
    ASSERT_TRUE(source.Update(0, 0, 2, 2, block.data(), false, 0));
    ASSERT_TRUE(texture.CopyFrom(source, 0, 0, 2, 2, 4, 0, 8, 8)); // stretched 4x
    // Minus the target corner (4, 0), the texel is (7, 7), and 7 / 4 = 1 on both axes gives the
    // white source texel (1, 1).
    EXPECT_EQ(TexelAt(texture, 11, 7), 0xFFFFFFFFu);
    // A copy has to refresh the lower levels too, just as Update does.
    ExpectMipsSampleTheTopLevel(texture);
    // 8 x 8 texels are asked of a 4 x 4 source; the copy is refused, not clipped.
    EXPECT_FALSE(texture.CopyFrom(source, 0, 0, 8, 8, 0, 0, 4, 4)); // outside the source
    CTexture otherFormat(4, 4, kTexFormat1555);
    // CopyFrom does not convert, so both textures must have the same format.
    EXPECT_FALSE(texture.CopyFrom(otherFormat, 0, 0, 2, 2, 0, 0, 2, 2));

    CTexture page(32, 32, kTexFormat1555);
    const std::vector<std::uint32_t> palette = TestPalette();
    const std::vector<std::uint8_t> coded = SprWriter::Code(std::vector<std::uint8_t>(36, 7));
    // Slots sit at multiples of their size, so every level's rectangle stays on whole texels.
    ASSERT_TRUE(page.UploadSprite(
        8, 16, 8, 8, SSpriteImage { 6, 6, coded.data(), std::uint32_t(coded.size()) }, palette.data()));
    ExpectMipsSampleTheTopLevel(page);
}

TEST_F(Textures, BumpMapsAreKeptAsData)
{
    CTexture water(8, 8, kTexFormatBump);
    EXPECT_EQ(water.Name(), "WATERBUMPMAP");
    // There is no device texture to lock or bind, so users of a bump map have to read BumpTexels,
    // which holds two bytes per texel, du and then dv.
    EXPECT_EQ(water.DeviceTexture(), nullptr);
    const std::vector<std::uint8_t>& texels = water.BumpTexels();
    ASSERT_EQ(texels.size(), 8u * 8u * 2u);
    for (std::size_t row = 0; row < 8; ++row) {
        for (std::size_t column = 1; column < 8; ++column) {
            EXPECT_EQ(texels[(row * 8 + column) * 2], texels[row * 8 * 2]); // the row decides
        }
    }
    // Row 4 is the middle (fy = 0): du = 32 + 16 + 7, dv = 0.
    EXPECT_EQ(texels[4 * 8 * 2], 55);
    EXPECT_EQ(texels[4 * 8 * 2 + 1], 0);

    // Heights in the blue byte: du from the left and right neighbours, dv from above and below.
    CSurface heights(4, 4);
    // Four heights per row, top row first: the second row is 10, 5, 20, 0 and the third is 0, 30,
    // 0, 0.
    const std::vector<std::uint32_t> field = { 0, 0, 0, 0, 10, 5, 20, 0, 0, 30, 0, 0, 0, 0, 0, 0 };
    ASSERT_TRUE(heights.Update(0, 0, 4, 4, field.data(), false, 0));
    CTexture bump(heights);
    const std::vector<std::uint8_t>& b = bump.BumpTexels();
    ASSERT_EQ(b.size(), 32u);
    // The differences are signed but kept in unsigned bytes: -30 is stored as 226 and needs the
    // cast to be read back.
    auto du = [&](int x, int y) { return std::int8_t(b[std::size_t(y * 4 + x) * 2]); };
    auto dv = [&](int x, int y) { return std::int8_t(b[std::size_t(y * 4 + x) * 2 + 1]); };
    // Both neighbours, 10 and 20, are higher than the 5 here, and in that case the own height
    // replaces the right one. At (2, 1), a peak, the plain difference 5 - 0 is used.
    EXPECT_EQ(du(1, 1), 10 - 5); // a pit: left minus own
    EXPECT_EQ(du(2, 1), 5 - 0); // left minus right
    // The height above is 0 and the one below is 30. The pit rule for du does not apply in this
    // direction.
    EXPECT_EQ(dv(1, 1), 0 - 30);
    EXPECT_EQ(dv(0, 0), 0 - 10); // the own row stands in above the first
}

TEST_F(Textures, DrawingQueuesScreenQuadsOverTheUsedImage)
{
    TexelOffset = { 0.5f, 0.25f };
    // The sides are rounded up to powers of two, so texture coordinates divide by 128 and 64 and
    // not by the image size.
    CTexture texture(100, 50, kTexFormat8888); // 128 x 64
    texture.DrawRegion(3, 4, 10, 20, 0x80FFFFFFu);
    texture.DrawStretchedTinted(0, 0, 200, 100, 0xFF00FF00u);
    ASSERT_EQ(m_renderer->QueuedCount(RenderList::Screen), 2u);
    const auto* region = static_cast<const SQuadPrim*>(m_renderer->QueuedEntry(RenderList::Screen, 0));
    const auto* stretched = static_cast<const SQuadPrim*>(m_renderer->QueuedEntry(RenderList::Screen, 1));
    EXPECT_EQ(region->texture, &texture);
    // Corner 3 is the bottom right one: 3 + 10 = 13 and 4 + 20 = 24.
    EXPECT_FLOAT_EQ(region->quad[3].x, 13.0f);
    EXPECT_FLOAT_EQ(region->quad[3].y, 24.0f);
    EXPECT_FLOAT_EQ(region->quad[0].u, 0.5f / 128);
    // A region is drawn one to one, so ten pixels span ten texels, and the offset moves both ends:
    // (10 + 0.5) / 128.
    EXPECT_FLOAT_EQ(region->quad[3].u, 10.5f / 128);
    EXPECT_FLOAT_EQ(region->quad[3].v, 20.25f / 64);
    EXPECT_EQ(region->quad[1].diffuse, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(region->quad[2].z, 0.00001f);
    EXPECT_FLOAT_EQ(region->quad[2].rhw, 0.99999f);
    EXPECT_EQ(region->quad[2].specular, 0xFFFFFFFFu);
    // Stretching covers the used 100 x 50 image whatever the size on screen: (100 + 0.5) / 128,
    // not 1.
    EXPECT_FLOAT_EQ(stretched->quad[3].u, 100.5f / 128);
    EXPECT_FLOAT_EQ(stretched->quad[3].v, 50.25f / 64);
    EXPECT_EQ(stretched->quad[0].diffuse, 0xFF00FF00u);
}

TEST_F(Textures, ATextureMadeWhereADeletedOneWasIsStillBound)
{
    // The renderer remembers what it bound; a texture made at the address of a deleted one,
    // or a texture that got a new device texture, must be bound again.
    std::optional<CTexture> slot;
    // Queues one quad with the current texture and checks what the device had bound when it was
    // drawn. The records are cleared first, so the single draw counted belongs to this frame.
    auto drawOnce = [&] {
        SQuadPrim* quad = m_renderer->BorrowQuadPrimitive();
        quad->texture = &*slot;
        m_renderer->AddPrimitive(quad, 0x201);
        Headless().ClearRecords();
        ASSERT_TRUE(m_renderer->DrawScene());
        ASSERT_EQ(Headless().Draws().size(), 1u);
        EXPECT_EQ(Headless().Draws()[0].textures[0], slot->DeviceTexture());
    };
    slot.emplace(4, 4, kTexFormat8888);
    drawOnce();
    slot.reset();
    // An optional stores its value in place, so the new texture has the same address as the
    // deleted one. A renderer that compared only CTexture pointers would skip the bind.
    slot.emplace(4, 4, kTexFormat8888);
    drawOnce();
    // Now the object stays and only its device texture is replaced, which a comparison of CTexture
    // pointers would miss as well.
    ASSERT_TRUE(slot->Create(8, 8, kTexFormat8888));
    drawOnce();
    slot.reset();
}

TEST_F(Textures, UseCountsAndLastUse)
{
    ManualClock clock(5000);
    ScopedClock scoped(clock);
    CTexture texture(4, 4, kTexFormat1555);
    // AddUse returns the new count and also stamps the time, so taking a use counts as using the
    // texture.
    EXPECT_EQ(texture.AddUse(), 1);
    EXPECT_EQ(texture.LastUse(), 5000u);
    clock.AdvanceMs(10);
    EXPECT_EQ(texture.AddUse(), 2);
    EXPECT_EQ(texture.LastUse(), 5010u);
    // Returns what is left after the release, 2 - 1 = 1.
    EXPECT_EQ(texture.ReleaseUse(), 1);
    EXPECT_EQ(texture.UseCount(), 1);
}

TEST_F(Textures, SaveJpegWritesTheTopLevelWidened)
{
    TempInstallRoot root;
    CTexture texture(16, 8, kTexFormat1555);
    // 0xF8 has only the five bits that 1555 keeps, so the channel is stored as 31. Written to the
    // file it must come out as 0xFF, not 0xF8.
    std::vector<std::uint32_t> image(16 * 8, 0xFFF80000u); // red: 5 bits of 1
    // At 16 texels per row, 8 * 8 = 64 texels are the first four rows, so the top half is red and
    // the bottom half blue.
    std::fill(image.begin() + 8 * 8, image.end(), 0xFF0000F8u);
    ASSERT_TRUE(texture.Update(0, 0, 16, 8, image.data(), false, 0));
    ASSERT_TRUE(texture.SaveJpeg("ScreenShot\\texture.jpg"));
    const auto bytes = plat::ReadWholeFile("ScreenShot\\texture.jpg");
    ASSERT_TRUE(bytes.has_value());
    SDecodedJpeg decoded;
    ASSERT_TRUE(DecodeJpeg(*bytes, decoded));
    EXPECT_EQ(decoded.width, 16);
    EXPECT_EQ(decoded.height, 8);
    // JPEG is lossy, so the colours are compared with a tolerance. (1, 1) lies in the red half and
    // (14, 7) in the blue one.
    EXPECT_TRUE(NearColor(decoded.At(1, 1), 0xFF0000)) << std::hex << decoded.At(1, 1);
    EXPECT_TRUE(NearColor(decoded.At(14, 7), 0x0000FF)) << std::hex << decoded.At(14, 7);
    // The default texture cannot be saved and reports failure.
    EXPECT_FALSE(CTexture::Default().SaveJpeg("ScreenShot\\default.jpg"));
}

TEST_F(Textures, ScreenQuadsScaleByTheUsedShare)
{
    CTexture texture(100, 50, kTexFormat8888);
    const STextureUse use = UsedTextureShare(&texture);
    // The share is the used size over the real one: 100 / 128 = 0.78125 across and 50 / 64 the
    // same down.
    EXPECT_FLOAT_EQ(use.u, 100.0f / 128);
    EXPECT_FLOAT_EQ(use.v, 50.0f / 64);
    // With no texture the share is 1, so a caller can multiply by it without a check of its own.
    EXPECT_FLOAT_EQ(UsedTextureShare(nullptr).u, 1.0f);
}
