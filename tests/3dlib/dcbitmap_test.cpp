#include "3dlib/dcbitmap.h"
#include "3dlib/renderlist.h"
#include "3dlib/spriteimage.h"
#include "3dlib/surface.h"
#include "3dlib/texture.h"
#include "platform/devicetexture.h"
#include "platform/fontraster.h"
#include "texturefixture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

constexpr std::uint32_t kKey = kDCColorKey;

std::vector<std::uint32_t> Row(const CDCBitmap& bitmap, int y)
{
    std::vector<std::uint32_t> row;
    for (int x = 0; x < bitmap.Width(); ++x) {
        row.push_back(bitmap.At(x, y));
    }
    return row;
}

} // namespace

TEST(DCBitmap, PixelArithmetic)
{
    // A fresh surface is all key.
    auto bitmap = CreateDCBitmap(10, 10);
    EXPECT_EQ(std::count(bitmap->Pixels(), bitmap->Pixels() + 100, kKey), 100);

    // Clear swaps red and blue and keeps the alpha byte.
    const SRect rect { 1, 1, 3, 2 };
    bitmap->Clear(&rect, 0x80112233u);
    EXPECT_EQ(bitmap->At(1, 1), 0x80332211u);
    EXPECT_EQ(bitmap->At(2, 1), 0x80332211u);
    EXPECT_EQ(bitmap->At(3, 1), kKey); // right edge excluded

    struct SCase {
        const char* name;
        bool sourceAlpha;
        std::uint32_t source;
        std::uint32_t target;
        std::uint32_t expected;
    };
    const SCase cases[] = {
        { "opaque source marked 0xFE", false, 0xFF123456u, 0xFF000000u, 0xFE123456u },
        { "key skipped", false, kKey, 0xFF0000FFu, 0xFF0000FFu },
        { "alpha 0 source becomes opaque", false, 0x00123456u, 0xFF000000u, 0xFF123456u },
        { "red at 0x80 over blue", true, 0x80FF0000u, 0xFF0000FFu, 0xFF80007Fu },
        { "transparent over anything", true, 0x00FFFFFFu, 0x40102030u, 0x40102030u },
        { "fully opaque replaces", true, 0xFF123456u, 0x40102030u, 0xFF123456u },
        { "nearly opaque still blends", true, 0xFE000000u, 0x40FFFFFFu, 0xFE010101u },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDCBitmap target(2, 1), source(2, 1);
        target.Pixels()[0] = target.Pixels()[1] = c.target;
        source.Pixels()[0] = source.Pixels()[1] = c.source;
        source.SetAlpha(c.sourceAlpha);
        target.DrawDC(1, 0, 5, 5, source); // only one column fits
        EXPECT_EQ(target.At(0, 0), c.target);
        EXPECT_EQ(target.At(1, 0), c.expected) << std::hex << target.At(1, 0);
    }

    // AddBrightness -300: black, opaque, keys untouched; +20 clamps at 255.
    CDCBitmap bright(3, 1);
    bright.Pixels()[0] = 0x10A0B0C0u;
    bright.Pixels()[1] = kKey;
    bright.Pixels()[2] = 0x00F0F010u;
    bright.AddBrightness(0, 0, 2, 1, -300);
    EXPECT_EQ(bright.At(0, 0), 0xFF000000u);
    EXPECT_EQ(bright.At(1, 0), kKey);
    EXPECT_EQ(bright.At(2, 0), 0x00F0F010u); // outside the rectangle
    bright.AddBrightness(2, 0, 5, 5, 20);
    EXPECT_EQ(bright.At(2, 0), 0xFFFFFF24u);
    bright.AddBrightness(-1, 0, 5, 5, 20); // starts outside: nothing
    EXPECT_EQ(bright.At(0, 0), 0xFF000000u);

    // AlphaFromBrightness: average / level x 255, cut to 8 bits.
    CDCBitmap fade(1, 1);
    fade.Pixels()[0] = 0x00303030u;
    fade.AlphaFromBrightness(0x60);
    EXPECT_EQ(fade.At(0, 0), 0x7F303030u);
}

TEST(DCBitmap, ScalingEnlargesAndShrinksByNearestNeighbour)
{
    const std::uint32_t source[4] = { 1, 2, 3, 4 }; // a 4 x 1 row
    CDCBitmap big(9, 1);
    big.DrawPixelsScaled(0, 0, 4, 1, 8, 1, source, false);
    EXPECT_EQ(Row(big, 0), (std::vector<std::uint32_t> { 1, 1, 2, 2, 3, 3, 4, 4, 0 }));
    CDCBitmap small(3, 1);
    small.DrawPixelsScaled(0, 0, 4, 1, 2, 1, source, false);
    // Each target pixel takes the first source pixel mapping onto it, the last one included.
    EXPECT_EQ(Row(small, 0), (std::vector<std::uint32_t> { 1, 3, 0 }));
    // Down as well, clipped at the edge.
    const std::uint32_t column[2] = { 7, 8 };
    CDCBitmap tall(1, 3);
    tall.DrawPixelsScaled(0, 1, 1, 2, 1, 4, column, false);
    EXPECT_EQ(tall.At(0, 0), 0u);
    EXPECT_EQ(tall.At(0, 1), 7u);
    EXPECT_EQ(tall.At(0, 2), 7u);
}

// A tinted quad: the colour key stays out, the colour is multiplied by the tint's and blended in
// by its alpha, and the surface keeps its own alpha.
TEST(DCBitmap, BlendedScalingLaysATintedQuadOverThePixels)
{
    const std::uint32_t source[2] = { 0xFFFF8000u, kDCColorKey };
    CDCBitmap bitmap(4, 1);
    for (int x = 0; x < 4; ++x) {
        bitmap.Pixels()[x] = 0x80000000u;
    }
    bitmap.BlendPixelsScaled(0, 0, 2, 1, 4, 1, source, 0x33FF80FFu);
    // Red 0xFF x 0xFF, green 0x80 x 0x80 / 0xFF, blue 0: each a fifth (0x33) of the way in.
    EXPECT_EQ(Row(bitmap, 0), (std::vector<std::uint32_t> { 0x80330C00u, 0x80330C00u, 0x80000000u, 0x80000000u }));
}

TEST(DCBitmap, BlocksAreClippedToTargetAndSource)
{
    auto bitmap = CreateDCBitmap(4, 4);
    const std::vector<std::uint32_t> block(9, 0xFF010203u);
    bitmap->DrawPixels(-1, 2, 3, 3, block.data(), true);
    EXPECT_EQ(bitmap->At(0, 2), 0xFF010203u);
    EXPECT_EQ(bitmap->At(1, 3), 0xFF010203u);
    EXPECT_EQ(bitmap->At(2, 2), kKey);

    CDCBitmap source(2, 2);
    std::fill(source.Pixels(), source.Pixels() + 4, 0xFFABCDEFu);
    bitmap->CopyRect(3, -1, 1, 0, 5, 5, source); // one source column, one target column
    EXPECT_EQ(bitmap->At(3, 0), 0xFFABCDEFu);
    EXPECT_EQ(bitmap->At(3, 1), kKey); // source row 1 lands on row 0; row -1 was cut
    bitmap->DrawDC(-1, -1, 10, 10, source); // a negative corner is clipped, not read before
    EXPECT_EQ(bitmap->At(0, 0), 0xFEABCDEFu);
    EXPECT_EQ(bitmap->At(1, 0), kKey);

    // Resize never shrinks; growing makes new pixels.
    EXPECT_TRUE(bitmap->Resize(2, 2));
    EXPECT_EQ(bitmap->Width(), 4);
    EXPECT_EQ(bitmap->At(0, 0), 0xFEABCDEFu);
    bitmap->Resize(6, 3); // wider: the new size as asked
    EXPECT_EQ(bitmap->Width(), 6);
    EXPECT_EQ(bitmap->Height(), 3);

    plat::Bitmap32 dc;
    CDCBitmap text(3, 2);
    EXPECT_TRUE(text.GetDC(dc));
    EXPECT_EQ(dc.pixels, text.Pixels());
    EXPECT_EQ(dc.pitchPixels, 3);
    EXPECT_TRUE(text.IsDirty());
}

TEST(DCBitmap, SpriteFramesAreCentredDecodedMirroredAndClipped)
{
    std::vector<std::uint32_t> palette(256, 0);
    palette[1] = 0x7C00; // red in ARGB1555
    palette[2] = 0x001F; // blue
    // 3 x 2: row 0 = 1, 0, 2; row 1 = 0, 0, 1 (a run of three zeros crossing the row).
    const std::uint8_t coded[] = { 1, 0, 1, 2, 0, 2, 1 };
    const SSpriteImage image { 3, 2, coded, sizeof(coded) };
    SDCSpriteClip clip;
    clip.image = &image;

    auto bitmap = CreateDCBitmap(5, 4);
    bitmap->DrawSpriteFrame(2, 2, { &clip, 1 }, palette.data()); // left 1, top 1
    EXPECT_EQ(bitmap->At(1, 1), 0xFFF80000u);
    EXPECT_EQ(bitmap->At(2, 1), kKey);
    EXPECT_EQ(bitmap->At(3, 1), 0xFF0000F8u);
    EXPECT_EQ(bitmap->At(3, 2), 0xFFF80000u);

    clip.mirrored = true;
    auto mirrored = CreateDCBitmap(5, 4);
    mirrored->DrawSpriteFrame(0, 0, { &clip, 1 }, palette.data()); // left -1, top -1: clipped
    EXPECT_EQ(mirrored->At(0, 0), kKey); // row 1 mirrored: 1, 0, 0 -> column -1 is off
    EXPECT_EQ(mirrored->At(1, 0), kKey);

    // A stream shorter than the image stops the clip; nothing is read beyond it.
    const std::uint8_t shortCoded[] = { 2 };
    const SSpriteImage liar { 100, 100, shortCoded, sizeof(shortCoded) };
    clip.image = &liar;
    clip.mirrored = false;
    auto third = CreateDCBitmap(4, 4);
    third->DrawSpriteFrame(50, 50, { &clip, 1 }, palette.data()); // left 0, top 0
    EXPECT_EQ(third->At(0, 0), 0xFF0000F8u);
    EXPECT_EQ(std::count(third->Pixels(), third->Pixels() + 16, kKey), 15);
}

using DCBitmapTextures = HeadlessTextures;

namespace {

std::unique_ptr<CTexture> MakeTexture16(
    std::uint32_t format, std::uint32_t width, std::uint32_t height, const std::vector<std::uint16_t>& texels)
{
    auto texture = std::make_unique<CTexture>(width, height, format);
    plat::TexLock lock;
    EXPECT_TRUE(texture->DeviceTexture()->Lock(0, nullptr, lock));
    for (std::uint32_t y = 0; y < height; ++y) {
        std::memcpy(lock.bits + std::size_t(y) * lock.pitchBytes, &texels[std::size_t(y) * width], width * 2);
    }
    texture->DeviceTexture()->Unlock();
    return texture;
}

} // namespace

TEST_F(DCBitmapTextures, TextureRegionsBlendMirrorAndMagnify)
{
    // Format 1: full alpha, alpha 8/15 and none; format 0: set bit and clear bit.
    auto t4444 = MakeTexture16(kTexFormat4444, 4, 1, { 0xFF00, 0x80F0, 0x0FFF, 0xFF00 });
    CDCBitmap bitmap(8, 2);
    std::fill(bitmap.Pixels(), bitmap.Pixels() + 16, 0xFF0000FFu);
    bitmap.DrawTextureRegion(0, 0, *t4444, 0, 0, 3, 1, false, 2, 2);
    EXPECT_EQ(bitmap.At(0, 0), 0xFFF000FFu & 0xFFF00000u) << std::hex << bitmap.At(0, 0);
    EXPECT_EQ(bitmap.At(1, 1), bitmap.At(0, 0)); // a 2 x 2 block
    const float a = 8.0f / 15.0f;
    const std::uint32_t green = std::uint32_t(0xF0 * a), blue = std::uint32_t(255 * (1 - a));
    EXPECT_EQ(bitmap.At(2, 0), 0xFF000000u | (green << 8) | blue) << std::hex << bitmap.At(2, 0);
    EXPECT_EQ(bitmap.At(4, 0), 0xFF0000FFu); // alpha nibble 0: untouched

    auto t1555 = MakeTexture16(kTexFormat1555, 2, 1, { 0xFC00, 0x03E0 });
    CDCBitmap plain(3, 1);
    plain.DrawTextureRegion(0, 0, *t1555, 0, 0, 2, 1, true, 1, 1); // mirrored
    EXPECT_EQ(plain.At(0, 0), 0u); // the clear-bit texel drew nothing
    EXPECT_EQ(plain.At(1, 0), 0xFFF80000u);
    // A region reaching outside the texture reads only what exists.
    plain.DrawTextureRegion(0, 0, *t1555, 1, 0, 50, 50, false, 1, 1);
    EXPECT_EQ(plain.At(0, 0), 0u);
}

TEST_F(DCBitmapTextures, SpriteTexturePartsAreTintedScaledAndLimited)
{
    auto page = MakeTexture16(kTexFormat1555, 4, 2, { 0xFFFF, 0xFC00, 0, 0, 0xFFFF, 0xFFFF, 0, 0 });
    CDCBitmap bitmap(8, 4);
    // Half-strength red tint, doubled, at (1, 0); limited to 4 columns.
    bitmap.DrawSpriteTexturePart(0, 0, 4, 4, page.get(), 2, 2, 2.0f, 2.0f, 0xFFFF0000u, false, 1, 0, 0, 0);
    EXPECT_EQ(bitmap.At(0, 0), 0u);
    EXPECT_EQ(bitmap.At(1, 0) & 0xFFFFFFu, 0xF80000u) << std::hex << bitmap.At(1, 0);
    EXPECT_EQ(bitmap.At(3, 0) & 0xFFFFFFu, 0xF80000u);
    EXPECT_EQ(bitmap.At(4, 0), 0u); // beyond the limit
    // Refusals: no texture, a zero scale, limits outside the surface.
    CDCBitmap other(4, 4);
    other.DrawSpriteTexturePart(0, 0, 4, 4, nullptr, 2, 2, 1, 1, 0xFFFFFFFFu, false, 0, 0, 0, 0);
    other.DrawSpriteTexturePart(0, 0, 4, 4, page.get(), 2, 2, 0, 1, 0xFFFFFFFFu, false, 0, 0, 0, 0);
    other.DrawSpriteTexturePart(0, 0, 9, 4, page.get(), 2, 2, 1, 1, 0xFFFFFFFFu, false, 0, 0, 0, 0);
    EXPECT_EQ(std::count(other.Pixels(), other.Pixels() + 16, 0u), 16);
    // Texture coordinates past the page read nothing.
    other.DrawSpriteTexturePart(0, 0, 4, 4, page.get(), 4, 4, 1, 1, 0xFFFFFFFFu, true, 0, 0, 2, 1);
    EXPECT_EQ(std::count(other.Pixels(), other.Pixels() + 16, 0u), 16);
}

TEST_F(DCBitmapTextures, TexturedSpriteFramesGoThroughTheSpriteCache)
{
    std::vector<std::uint32_t> palette(256, 0);
    palette[1] = 0xFC00; // opaque red
    const std::uint8_t coded[] = { 1, 1, 1, 0, 3 }; // 3 x 2: a red top row
    const SSpriteImage image { 3, 2, coded, sizeof(coded) };
    SDCSpriteClip clips[2];
    clips[0].image = &image;
    clips[0].offsetX = 2;
    clips[1].image = nullptr; // a clip without an image draws nothing
    CDCBitmap bitmap(10, 6);
    bitmap.DrawSpriteFrameTextured(0, 0, 10, 6, clips, 1, 1, 1.0f, palette.data());
    EXPECT_EQ(bitmap.At(2, 1), 0u);
    EXPECT_EQ(bitmap.At(3, 1), 0x00F80000u); // offset 2 + 1, row 0 + 1
    EXPECT_EQ(bitmap.At(5, 1), 0x00F80000u);
    EXPECT_EQ(bitmap.At(6, 1), 0u);
    EXPECT_EQ(bitmap.At(3, 2), 0u); // the transparent row
    SSpriteTexCoords place;
    EXPECT_NE(m_renderer->FindSpriteTexture(&image, palette.data(), place), nullptr);

    // Scaled by 2 and tinted at half alpha over black: half the red, twice as wide.
    CDCBitmap scaled(12, 6);
    clips[0].offsetX = 0;
    clips[0].argb = 0x80FFFFFFu;
    scaled.DrawSpriteFrameTextured(0, 0, 12, 6, { clips, 1 }, 0, 0, 2.0f, palette.data());
    EXPECT_EQ(scaled.At(5, 1), std::uint32_t(int(248 * (128.0f / 255.0f))) << 16) << std::hex << scaled.At(5, 1);
    EXPECT_EQ(scaled.At(6, 0), 0u);
}

TEST_F(DCBitmapTextures, OpaqueSurfacesUploadAsTilesAndAlphaSurfacesAsOneTexture)
{
    auto bitmap = CreateDCBitmap(300, 20);
    const SRect band { 0, 0, 300, 10 };
    bitmap->Clear(&band, 0xFF0000FFu); // red top half, key bottom half
    bitmap->DrawToScreen(5, 7, 300, 20, 0xFFFFFFFFu);
    ASSERT_EQ(bitmap->Textures().size(), 2u);
    EXPECT_EQ(bitmap->Textures()[0]->UsedWidth(), 256u);
    EXPECT_EQ(bitmap->Textures()[1]->UsedWidth(), 44u);
    EXPECT_EQ(bitmap->Textures()[1]->UsedHeight(), 20u);
    EXPECT_FALSE(bitmap->IsDirty());
    const auto texels = Texels(*bitmap->Textures()[1]);
    const std::uint32_t texWidth = bitmap->Textures()[1]->Width();
    EXPECT_EQ(texels[0], 0xFC00u); // opaque red
    EXPECT_EQ(texels[15 * texWidth], 0u); // the key is transparent
    ASSERT_EQ(m_renderer->QueuedCount(RenderList::Screen), 2u);
    const auto* second = static_cast<const SQuadPrim*>(m_renderer->QueuedEntry(RenderList::Screen, 1));
    EXPECT_EQ(second->quad[0].x, 5.0f + 256.0f);
    EXPECT_EQ(second->quad[0].y, 7.0f);
    EXPECT_EQ(second->quad[3].x, 5.0f + 300.0f);

    // Unchanged: drawn again without an upload; the same textures.
    const CTexture* first = bitmap->Textures()[0].get();
    bitmap->DrawToScreen(0, 0, 300, 20, 0xFFFFFFFFu);
    EXPECT_EQ(bitmap->Textures()[0].get(), first);
    // A smaller size keeps the pixels and the textures; a larger one drops the textures.
    bitmap->Resize(100, 10);
    EXPECT_EQ(bitmap->Textures().size(), 2u);
    bitmap->Resize(400, 20);
    EXPECT_TRUE(bitmap->Textures().empty());

    CDCBitmap alpha(40, 30);
    alpha.SetAlpha(true);
    alpha.Clear(nullptr, 0x800000FFu);
    alpha.DrawToScreen(0, 0, 40, 30, 0xFFFFFFFFu);
    ASSERT_EQ(alpha.Textures().size(), 1u);
    EXPECT_EQ(alpha.Textures()[0]->Format(), kTexFormat8888);
    EXPECT_EQ(Texels(*alpha.Textures()[0])[0], 0x80FF0000u);
}

TEST_F(DCBitmapTextures, TexturesFollowTheAlphaFlagOfTheSurface)
{
    // A window's surface takes the alpha flag of the last bitmap it drew, so one surface may
    // be drawn opaque, then with alpha, then opaque again.
    auto bitmap = CreateDCBitmap(300, 20);
    const SRect left { 0, 0, 256, 20 };
    bitmap->Clear(nullptr, 0xFF0000FFu); // red
    bitmap->DrawToScreen(0, 0, 300, 20, 0xFFFFFFFFu);
    bitmap->SetAlpha(true);
    bitmap->Clear(&left, 0xFF00FF00u); // green left part
    bitmap->DrawToScreen(0, 0, 300, 20, 0xFFFFFFFFu);
    ASSERT_EQ(bitmap->Textures().size(), 1u);
    EXPECT_EQ(bitmap->Textures()[0]->Format(), kTexFormat8888);
    EXPECT_EQ(Texels(*bitmap->Textures()[0])[299], 0xFFFF0000u);
    // Opaque again, the right part as it was at the first upload: each tile shows its own block.
    bitmap->SetAlpha(false);
    bitmap->Clear(&left, 0xFF00FF00u);
    bitmap->DrawToScreen(0, 0, 300, 20, 0xFFFFFFFFu);
    ASSERT_EQ(bitmap->Textures().size(), 2u);
    EXPECT_EQ(Texels(*bitmap->Textures()[0])[0], 0x83E0u); // green
    EXPECT_EQ(Texels(*bitmap->Textures()[1])[0], 0xFC00u); // red
}

namespace {

// Forgets the changes a texture holds for its device, as a draw does.
void TakeTextureChanges(const CTexture& texture)
{
    texture.DeviceTexture()->TakeChanges([](std::uint32_t, const plat::TexRect&, const std::uint8_t*, int) { });
}

} // namespace

TEST_F(DCBitmapTextures, RedrawsUpdateOnlyTheTilesWhosePixelsChanged)
{
    auto bitmap = CreateDCBitmap(300, 20);
    bitmap->Clear(nullptr, 0xFF00FF00u);
    bitmap->DrawToScreen(0, 0, 300, 20, 0xFFFFFFFFu);
    ASSERT_EQ(bitmap->Textures().size(), 2u);
    for (const auto& texture : bitmap->Textures()) {
        EXPECT_TRUE(texture->DeviceTexture()->HasChanges());
        TakeTextureChanges(*texture);
    }
    // The same picture drawn again: the surface is dirty, the textures stay as they are.
    bitmap->Clear(nullptr, 0xFF00FF00u);
    ASSERT_TRUE(bitmap->IsDirty());
    bitmap->DrawToScreen(0, 0, 300, 20, 0xFFFFFFFFu);
    EXPECT_FALSE(bitmap->IsDirty());
    EXPECT_FALSE(bitmap->Textures()[0]->DeviceTexture()->HasChanges());
    EXPECT_FALSE(bitmap->Textures()[1]->DeviceTexture()->HasChanges());
    // One pixel in the second tile: only that tile takes the new picture, and a change back is
    // seen too.
    const SRect pixel { 270, 5, 271, 6 };
    for (const std::uint32_t colour : { 0xFF0000FFu, 0xFF00FF00u }) {
        bitmap->Clear(&pixel, colour);
        bitmap->DrawToScreen(0, 0, 300, 20, 0xFFFFFFFFu);
        EXPECT_FALSE(bitmap->Textures()[0]->DeviceTexture()->HasChanges());
        ASSERT_TRUE(bitmap->Textures()[1]->DeviceTexture()->HasChanges());
        const std::uint32_t texWidth = bitmap->Textures()[1]->Width();
        EXPECT_EQ(Texels(*bitmap->Textures()[1])[5 * texWidth + 14], colour == 0xFF0000FFu ? 0xFC00u : 0x83E0u);
        TakeTextureChanges(*bitmap->Textures()[1]);
    }

    // A surface with alpha: its one texture, the same way.
    CDCBitmap alpha(40, 30);
    alpha.SetAlpha(true);
    alpha.Clear(nullptr, 0x800000FFu);
    alpha.DrawToScreen(0, 0, 40, 30, 0xFFFFFFFFu);
    ASSERT_EQ(alpha.Textures().size(), 1u);
    TakeTextureChanges(*alpha.Textures()[0]);
    alpha.Clear(nullptr, 0x800000FFu);
    alpha.DrawToScreen(0, 0, 40, 30, 0xFFFFFFFFu);
    EXPECT_FALSE(alpha.Textures()[0]->DeviceTexture()->HasChanges());
    const SRect corner { 39, 29, 40, 30 };
    alpha.Clear(&corner, 0x40FF0000u);
    alpha.DrawToScreen(0, 0, 40, 30, 0xFFFFFFFFu);
    EXPECT_TRUE(alpha.Textures()[0]->DeviceTexture()->HasChanges());
    // A larger size makes new textures that take the whole picture.
    bitmap->Resize(400, 20);
    bitmap->Clear(nullptr, 0xFF00FF00u);
    bitmap->DrawToScreen(0, 0, 400, 20, 0xFFFFFFFFu);
    ASSERT_EQ(bitmap->Textures().size(), 2u);
    EXPECT_TRUE(bitmap->Textures()[1]->DeviceTexture()->HasChanges());
}

// A packed surface keeps its picture: drawn to the screen from its textures and into another
// surface from its runs without being unpacked, and whole again for any other reading or writing.
TEST_F(DCBitmapTextures, APackedSurfaceKeepsItsPictureAndDrawsFromItsTextures)
{
    auto bitmap = CreateDCBitmap(300, 20);
    const SRect band { 0, 0, 300, 10 };
    bitmap->Clear(&band, 0xFF0000FFu);
    bitmap->DrawToScreen(0, 0, 300, 20, 0xFFFFFFFFu);
    const std::vector<std::uint32_t> picture(bitmap->Pixels(), bitmap->Pixels() + 300 * 20);
    for (const auto& texture : bitmap->Textures()) {
        TakeTextureChanges(*texture);
    }

    bitmap->Pack();
    ASSERT_TRUE(bitmap->IsPacked());
    m_renderer->ResetLists();
    bitmap->DrawToScreen(0, 0, 300, 20, 0xFFFFFFFFu);
    EXPECT_TRUE(bitmap->IsPacked());
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::Screen), 2u);
    EXPECT_FALSE(bitmap->Textures()[0]->DeviceTexture()->HasChanges());

    // Taken into another surface from its runs, clipped as an unpacked one is.
    CDCBitmap copy(300, 20);
    copy.DrawDC(-2, -3, 300, 20, *bitmap);
    EXPECT_TRUE(bitmap->IsPacked());
    EXPECT_EQ(copy.At(0, 0), 0xFEFF0000u);
    EXPECT_EQ(copy.At(297, 6), 0xFEFF0000u);
    EXPECT_EQ(copy.At(298, 6), 0u); // past the source's right edge
    EXPECT_EQ(copy.At(0, 7), 0u); // the key is left out
    EXPECT_EQ(std::vector<std::uint32_t>(bitmap->Pixels(), bitmap->Pixels() + 300 * 20), picture);
    EXPECT_FALSE(bitmap->IsPacked());

    // A write unpacks first: the rest of the picture stays.
    bitmap->Pack();
    const SRect pixel { 270, 5, 271, 6 };
    bitmap->Clear(&pixel, 0xFF00FF00u);
    EXPECT_EQ(bitmap->At(270, 5), 0xFF00FF00u);
    EXPECT_EQ(bitmap->At(269, 5), picture[5 * 300 + 269]);
    EXPECT_EQ(bitmap->At(0, 19), picture[19 * 300]);

    // A picture without runs stays as it is.
    CDCBitmap noise(16, 16);
    std::iota(noise.Pixels(), noise.Pixels() + 256, 0u);
    noise.Pack();
    EXPECT_FALSE(noise.IsPacked());
}
