// The screen list's occlusion rule: which primitives hide what lies under them, which pixels a
// primitive may touch, and what of a rectangle the occluders leave uncovered.
#include "3dlib/dcbitmap.h"
#include "3dlib/screenocclusion.h"
#include "texturefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using plat::PixelRect;

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// A quad in the strip order textures and boxes queue: top left, top right, bottom left,
// bottom right; texture coordinates u0..u1, v0..v1.
struct SQuadSpec {
    float left, top, right, bottom;
    std::uint32_t color = kOpaqueWhite;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float z = 0.00001f;
};

// Writes just the vertices and the texture. vertexCount and primitiveType keep SQuadPrim's
// defaults until a test changes them. The edges are not sorted: top 60 with bottom 20 gives a quad
// that is upside down.
void FillQuad(SQuadPrim& prim, const SQuadSpec& q, CTexture* texture)
{
    prim.quad[0] = { q.left, q.top, q.z, 0.99999f, q.color, 0xFFFFFFFFu, q.u0, q.v0 };
    prim.quad[1] = { q.right, q.top, q.z, 0.99999f, q.color, 0xFFFFFFFFu, q.u1, q.v0 };
    prim.quad[2] = { q.left, q.bottom, q.z, 0.99999f, q.color, 0xFFFFFFFFu, q.u0, q.v1 };
    prim.quad[3] = { q.right, q.bottom, q.z, 0.99999f, q.color, 0xFFFFFFFFu, q.u1, q.v1 };
    prim.texture = texture;
}

// A quad over a texture and the rectangle a rule gives for it.
struct SQuadCase {
    const char* what;
    SQuadSpec quad;
    const CTexture* texture;
    // std::nullopt means that the rule gives no answer, an empty PixelRect that it answers with no
    // pixels; the tests tell the two apart.
    std::optional<PixelRect> expected;
};

// A width x height texture filled with `argb`, through Update.
std::unique_ptr<CTexture> FilledTexture(std::uint32_t format, int width, int height, std::uint32_t argb)
{
    auto texture = std::make_unique<CTexture>(std::uint32_t(width), std::uint32_t(height), format);
    const std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), argb);
    // EXPECT, not ASSERT: a fatal gtest assertion returns without a value, so it compiles only in
    // functions returning void.
    EXPECT_TRUE(texture->Update(0, 0, std::uint32_t(width), std::uint32_t(height), pixels.data(), false, 0));
    return texture;
}

// Adds the pieces up without looking for overlaps, which would count twice, so a matching area
// proves a tiling only together with Overlap.
double Area(const std::vector<PixelRect>& pieces)
{
    double area = 0;
    for (const PixelRect& r : pieces) {
        area += double(r.right - r.left) * double(r.bottom - r.top);
    }
    return area;
}

// Strict comparisons treat right and bottom as exclusive: rectangles that share an edge or a
// corner, such as { 0, 0, 10, 10 } and { 10, 10, 20, 20 }, do not overlap.
bool Overlap(const PixelRect& a, const PixelRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

using ScreenOcclusion = HeadlessTextures;

TEST_F(ScreenOcclusion, TextureKnowsWhenEveryUsedTexelIsOpaque)
{
    EXPECT_TRUE(FilledTexture(kTexFormat1555, 64, 32, 0xFF102030u)->IsOpaque());
    EXPECT_TRUE(FilledTexture(kTexFormat8888, 64, 32, 0xFF102030u)->IsOpaque());
    EXPECT_FALSE(FilledTexture(kTexFormat8888, 64, 32, 0xFE102030u)->IsOpaque());
    EXPECT_FALSE(FilledTexture(kTexFormat1555, 64, 32, 0xFFFF00FFu)->IsOpaque()); // the key
    // The 565 format has no alpha bits, yet IsOpaque says no for it, while VisibleTexels gives its
    // whole area.
    EXPECT_FALSE(FilledTexture(kTexFormat565, 64, 32, 0xFF102030u)->IsOpaque());

    auto texture = FilledTexture(kTexFormat1555, 64, 32, 0xFF102030u);
    std::vector<std::uint32_t> pixels(16, 0xFF102030u);
    pixels[5] = 0xFFFF00FFu;
    ASSERT_TRUE(texture->Update(0, 0, 4, 4, pixels.data(), false, 0)); // one key pixel
    EXPECT_FALSE(texture->IsOpaque());
    // With the key pixel gone the patch is opaque, so the false after the last update comes from
    // the update covering just part of the area, not from its colours.
    pixels[5] = 0xFF102030u;
    ASSERT_TRUE(texture->Update(0, 0, 64, 32, std::vector<std::uint32_t>(64 * 32, 0xFF000000u).data(), false, 0));
    EXPECT_TRUE(texture->IsOpaque());
    ASSERT_TRUE(texture->Update(8, 8, 4, 4, pixels.data(), false, 0)); // part of the area: unknown
    EXPECT_FALSE(texture->IsOpaque());
}

TEST_F(ScreenOcclusion, OpaqueRectOfQuads)
{
    const auto opaque = FilledTexture(kTexFormat1555, 256, 256, 0xFF336699u);
    const auto partUsed = FilledTexture(kTexFormat1555, 200, 100, 0xFF336699u); // used 200 x 100 of 256 x 128
    const auto keyed = FilledTexture(kTexFormat1555, 256, 256, 0xFFFF00FFu);
    // Half a texel of a 256 texture. Pixel centres lie at whole coordinates, so a tile drawn one
    // to one needs this offset to sample texel centres: pixel 0 reads 0.5 / 256 and pixel 255
    // reads 255.5 / 256.
    const float half = 0.5f / 256.0f;
    // Blended samples decide the far edges. In the 400 x 400 case column 399 samples 199.5, the
    // centre of texel 199, so all 400 columns count; row 399 samples 99.75 and blends rows 99 and
    // 100, and row 100 is outside the used area, so the bottom is 399. In the 256 x 128 case pixel
    // 200 samples 200.0 and blends texels 199 and 200, so the right edge is 200.
    const SQuadCase cases[] = {
        { "untextured box", { 10, 20, 50, 60 }, nullptr, PixelRect { 10, 20, 50, 60 } },
        { "translucent box", { 10, 20, 50, 60, 0xFEFFFFFFu }, nullptr, std::nullopt },
        { "grey but opaque colour", { 10, 20, 50, 60, 0xFF808080u }, nullptr, PixelRect { 10, 20, 50, 60 } },
        { "off the pixel grid", { 10.5f, 20, 50, 60 }, nullptr, std::nullopt },
        { "upside down", { 10, 60, 50, 20 }, nullptr, std::nullopt },
        { "behind the far plane", { 10, 20, 50, 60, kOpaqueWhite, 0, 0, 0, 0, 1.5f }, nullptr, std::nullopt },
        { "opaque tile one to one", { 0, 0, 256, 256, kOpaqueWhite, half, half, 1 + half, 1 + half }, opaque.get(),
            PixelRect { 0, 0, 256, 256 } },
        { "a corner of it, corner-aligned", { 5, 5, 105, 55, kOpaqueWhite, 0, 0, 100 / 256.0f, 50 / 256.0f },
            opaque.get(), PixelRect { 5, 5, 105, 55 } },
        { "stretched twice", { 0, 0, 200, 200, kOpaqueWhite, 0, 0, 100 / 256.0f, 100 / 256.0f }, opaque.get(),
            PixelRect { 0, 0, 200, 200 } },
        { "shrunk", { 0, 0, 100, 100, kOpaqueWhite, 0, 0, 1, 1 }, opaque.get(), std::nullopt },
        { "tile with key texels", { 0, 0, 256, 256, kOpaqueWhite, half, half, 1 + half, 1 + half }, keyed.get(),
            std::nullopt },
        { "opaque tile, translucent colour", { 0, 0, 256, 256, 0x80FFFFFFu, half, half, 1 + half, 1 + half },
            opaque.get(), std::nullopt },
        { "used area one to one", { 0, 0, 200, 100, kOpaqueWhite, half, 0.5f / 128, 200.5f / 256, 100.5f / 128 },
            partUsed.get(), PixelRect { 0, 0, 200, 100 } },
        { "whole texture past the used area: the pixels inside it", { 0, 0, 256, 128, kOpaqueWhite, 0, 0, 1, 1 },
            partUsed.get(), PixelRect { 0, 0, 200, 100 } },
        { "stretched past the used area's end", { 0, 0, 400, 400, kOpaqueWhite, 0, 0, 200.0f / 256, 100.0f / 128 },
            partUsed.get(), PixelRect { 0, 0, 400, 399 } },
        { "stretched to the texture's end, which clamping repeats", { 0, 0, 512, 256, kOpaqueWhite, 0, 0, 1, 1 },
            opaque.get(), PixelRect { 0, 0, 512, 256 } },
    };
    for (const SQuadCase& c : cases) {
        SQuadPrim prim;
        FillQuad(prim, c.quad, const_cast<CTexture*>(c.texture));
        EXPECT_EQ(OpaqueScreenRect(prim), c.expected) << c.what;
    }
    // The same corners as the untextured box that is accepted above, so the refusal comes from the
    // vertex count and the primitive type.
    SQuadPrim triangle;
    FillQuad(triangle, { 10, 20, 50, 60 }, nullptr);
    triangle.vertexCount = 3;
    triangle.primitiveType = kPrimTriangleList;
    EXPECT_EQ(OpaqueScreenRect(triangle), std::nullopt);
}

// An empty SRect means that no texel has alpha, std::nullopt that the texture does not know.
// VisibleScreenRect keeps the two apart in the same way.
TEST_F(ScreenOcclusion, TextureKnowsWhereItsTexelsHaveAlpha)
{
    EXPECT_EQ(FilledTexture(kTexFormat1555, 64, 32, 0xFFFF00FFu)->VisibleTexels(), SRect {}); // all key
    EXPECT_EQ(FilledTexture(kTexFormat8888, 64, 32, 0x00102030u)->VisibleTexels(), SRect {});
    EXPECT_EQ(FilledTexture(kTexFormat565, 64, 32, 0xFF102030u)->VisibleTexels(), (SRect { 0, 0, 64, 32 }));

    // A texel of alpha 1 at (3, 7) and one at (40, 20) among transparent ones; used 48 x 24.
    std::vector<std::uint32_t> pixels(48 * 24, 0x00FFFFFFu);
    pixels[7 * 48 + 3] = 0x01000000u;
    pixels[20 * 48 + 40] = 0x01000000u;
    auto texture = std::make_unique<CTexture>(64u, 32u, kTexFormat8888);
    ASSERT_TRUE(texture->Update(0, 0, 48, 24, pixels.data(), false, 0));
    // The box around both texels, right and bottom exclusive: columns 3 to 40 end at 41, rows 7 to
    // 20 at 21. Alpha 1 already counts as visible.
    EXPECT_EQ(texture->VisibleTexels(), (SRect { 3, 7, 41, 21 }));
    ASSERT_TRUE(texture->Update(8, 8, 4, 4, pixels.data(), false, 0)); // part of the area: unknown
    EXPECT_EQ(texture->VisibleTexels(), std::nullopt);
}

TEST_F(ScreenOcclusion, VisibleRectLeavesOutWhatSamplesOnlyTransparentTexels)
{
    // Visible texels: columns 100..149 and rows 40..59 of a 256 x 256 tile, used 256 x 200.
    std::vector<std::uint32_t> pixels(256 * 200, kDCColorKey);
    for (int y = 40; y < 60; ++y) {
        std::fill_n(pixels.begin() + y * 256 + 100, 50, 0xFF336699u);
    }
    auto framed = std::make_unique<CTexture>(256u, 256u, kTexFormat1555);
    ASSERT_TRUE(framed->Update(0, 0, 256, 200, pixels.data(), false, 0));
    const auto keyed = FilledTexture(kTexFormat1555, 256, 256, kDCColorKey);
    const auto unknown = FilledTexture(kTexFormat1555, 256, 256, 0xFF336699u);
    ASSERT_TRUE(unknown->Update(8, 8, 4, 4, pixels.data(), false, 0));
    const float half = 0.5f / 256.0f;
    // One to one at (10, 20), columns 100 to 149 land on pixels 110 to 159, and the room on each
    // side gives 109 and, exclusive, 161. Stretched twice, pixel x blends texel x / 2 and the
    // next, so pixels 199 to 299 touch the columns and the room makes that 198 to 301. Where the
    // quad samples rows past the 200 used ones, the rectangle runs down to the quad's bottom, 256,
    // instead of ending at 61.
    const SQuadCase cases[] = {
        // One pixel of rounding room past the texels that a sample may touch.
        { "one to one at (10, 20)", { 10, 20, 266, 220, kOpaqueWhite, half, half, 1 + half, 200.5f / 256 },
            framed.get(), PixelRect { 109, 59, 161, 81 } },
        { "stretched twice across", { 0, 0, 512, 200, kOpaqueWhite, half, half, 256.5f / 256, 200.5f / 256 },
            framed.get(), PixelRect { 198, 39, 301, 61 } },
        { "all transparent", { 0, 0, 256, 256, kOpaqueWhite, half, half, 1 + half, 1 + half }, keyed.get(),
            PixelRect {} },
        { "sampling past the used area", { 0, 0, 256, 256, kOpaqueWhite, half, half, 1 + half, 1 + half }, framed.get(),
            PixelRect { 99, 39, 151, 256 } },
        { "shrunk", { 0, 0, 128, 100, kOpaqueWhite, half, half, 1 + half, 200.5f / 256 }, framed.get(), std::nullopt },
        { "texels not known", { 0, 0, 256, 256, kOpaqueWhite, half, half, 1 + half, 1 + half }, unknown.get(),
            std::nullopt },
        { "untextured", { 0, 0, 10, 10 }, nullptr, std::nullopt },
    };
    for (const SQuadCase& c : cases) {
        SQuadPrim prim;
        FillQuad(prim, c.quad, const_cast<CTexture*>(c.texture));
        const std::optional<PixelRect> visible = VisibleScreenRect(prim);
        // Fatal, because c.expected is dereferenced below whenever the rule gave an answer.
        ASSERT_EQ(visible.has_value(), c.expected.has_value()) << c.what;
        if (visible) {
            EXPECT_EQ(visible->IsEmpty(), c.expected->IsEmpty()) << c.what;
            // The coordinates of an empty answer are left open, so just its emptiness is compared.
            if (!c.expected->IsEmpty()) {
                EXPECT_EQ(*visible, *c.expected) << c.what;
            }
        }
    }
}

TEST_F(ScreenOcclusion, FootprintFollowsTheTopLeftRuleAndTheScreen)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct SCase {
        const char* what;
        SQuadSpec quad;
        std::optional<PixelRect> expected;
    };
    // A pixel is covered when its centre, at a whole coordinate, is at or past the left or top
    // edge and before the right or bottom one, so the edges round up: 10.5 becomes 11, 49.5
    // becomes 50 and 50.001 becomes 51. Edges at 1e30 do not fit an int and have to be cut to the
    // 64 x 48 screen, while a NaN edge gives no answer.
    const SCase cases[] = {
        { "whole coordinates", { 10, 20, 50, 40 }, PixelRect { 10, 20, 50, 40 } },
        { "fractions widen", { 10.5f, 20.25f, 49.5f, 39.75f }, PixelRect { 11, 21, 50, 40 } },
        { "a hair past a centre", { 9.999f, 20, 50.001f, 40 }, PixelRect { 10, 20, 51, 40 } },
        { "cut to the screen", { -30, -5, 100, 60 }, PixelRect { 0, 0, 64, 48 } },
        { "off the screen", { 70, 10, 90, 20 }, PixelRect {} },
        { "huge", { -1e30f, -1e30f, 1e30f, 1e30f }, PixelRect { 0, 0, 64, 48 } },
        { "not a number", { nan, 0, 10, 10 }, std::nullopt },
    };
    for (const SCase& c : cases) {
        SQuadPrim prim;
        FillQuad(prim, c.quad, nullptr);
        const std::optional<PixelRect> footprint = ScreenFootprint(prim, kWidth, kHeight);
        ASSERT_EQ(footprint.has_value(), c.expected.has_value()) << c.what;
        if (footprint) {
            EXPECT_EQ(footprint->IsEmpty(), c.expected->IsEmpty()) << c.what;
            if (!c.expected->IsEmpty()) {
                EXPECT_EQ(*footprint, *c.expected) << c.what;
            }
        }
    }
}

TEST_F(ScreenOcclusion, BinaryAlphaNeedsOneAlphaBitAndAnOpaqueColour)
{
    // Filled with the key, thus wholly transparent, and still binary: the rule asks for alpha that
    // is either none or full, not for opaque texels.
    const auto oneBit = FilledTexture(kTexFormat1555, 16, 16, 0xFFFF00FFu);
    // Its texels are all opaque, so the expected false follows from the format and not from the
    // contents.
    const auto fourBits = FilledTexture(kTexFormat4444, 16, 16, 0xFF102030u);
    struct SCase {
        const CTexture* texture;
        std::uint32_t color;
        bool binary;
    };
    // The vertex colour counts by its alpha: grey 0xFF808080 passes, while 0xFEFFFFFF fails even
    // over a one-bit texture.
    const SCase cases[] = {
        { nullptr, kOpaqueWhite, true },
        { nullptr, 0x80FFFFFFu, false },
        { oneBit.get(), 0xFF808080u, true },
        { oneBit.get(), 0xFEFFFFFFu, false },
        { fourBits.get(), kOpaqueWhite, false },
    };
    for (const SCase& c : cases) {
        SQuadPrim prim;
        FillQuad(prim, { 0, 0, 16, 16, c.color }, const_cast<CTexture*>(c.texture));
        EXPECT_EQ(HasBinaryAlpha(prim), c.binary) << std::hex << c.color;
    }
}

TEST(ScreenOcclusionCover, UncoveredPiecesTileWhatTheOccludersLeave)
{
    struct SCase {
        const char* what;
        std::vector<PixelRect> occluders;
        PixelRect rect;
        double uncoveredArea;
    };
    // In the gap case columns 250 to 255 stay open over 10 rows, 6 x 10 = 60. The hole runs from
    // 10 to 20 both ways, 100 pixels. In the partial case the occluder takes 50 x 50 off the
    // 10000.
    const SCase cases[] = {
        { "nothing over it", {}, { 0, 0, 10, 10 }, 100 },
        { "inside one", { { 0, 0, 100, 100 } }, { 10, 10, 20, 20 }, 0 },
        { "across two side by side", { { 0, 0, 256, 256 }, { 256, 0, 512, 256 } }, { 200, 10, 300, 20 }, 0 },
        { "a gap between them", { { 0, 0, 250, 256 }, { 256, 0, 512, 256 } }, { 200, 10, 300, 20 }, 60 },
        { "a hole in the middle", { { 0, 0, 100, 10 }, { 0, 20, 100, 30 }, { 0, 10, 10, 20 }, { 20, 10, 100, 20 } },
            { 0, 0, 100, 30 }, 100 },
        { "partly", { { 50, 50, 200, 200 } }, { 0, 0, 100, 100 }, 10000 - 2500 },
        { "empty rectangle", {}, { 5, 5, 5, 9 }, 0 },
    };
    for (const SCase& c : cases) {
        CScreenOcclusion occlusion;
        for (const PixelRect& o : c.occluders) {
            occlusion.Add(o);
        }
        std::vector<PixelRect> pieces { { -1, -1, 0, 0 } }; // kept: pieces are appended
        const std::optional<std::size_t> count = occlusion.Uncover(c.rect, pieces);
        ASSERT_TRUE(count.has_value()) << c.what;
        ASSERT_EQ(pieces.size(), 1 + *count) << c.what;
        // The marker lies outside c.rect and would add 1 to the area, so it goes before the
        // checks.
        pieces.erase(pieces.begin());
        EXPECT_EQ(Area(pieces), c.uncoveredArea) << c.what;
        // Hides must agree with Uncover, also for the empty rectangle, which has nothing to show
        // and so counts as hidden.
        EXPECT_EQ(occlusion.Hides(c.rect), c.uncoveredArea == 0) << c.what;
        // Pieces that lie inside the rectangle, clear of the occluders and of each other, and have
        // the right total area cover exactly the uncovered pixels.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_GE(pieces[i].left, c.rect.left);
            EXPECT_LE(pieces[i].right, c.rect.right);
            EXPECT_GE(pieces[i].top, c.rect.top);
            EXPECT_LE(pieces[i].bottom, c.rect.bottom);
            for (const PixelRect& o : c.occluders) {
                EXPECT_FALSE(Overlap(pieces[i], o)) << c.what;
            }
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                EXPECT_FALSE(Overlap(pieces[i], pieces[j])) << c.what;
            }
        }
    }
}

TEST(ScreenOcclusionCover, TooManyPiecesGiveNoneAndLeaveTheListAsItWas)
{
    CScreenOcclusion occlusion;
    // A comb of one-pixel teeth with one-pixel gaps: every gap is a piece.
    for (int x = 0; x < 2 * int(CScreenOcclusion::kMaxPieces) + 4; x += 2) {
        // x steps by two up to 2 * kMaxPieces + 4, which makes kMaxPieces + 2 teeth and as many
        // gaps, two more than the limit.
        occlusion.Add({ x, 0, x + 1, 10 });
    }
    std::vector<PixelRect> pieces;
    EXPECT_EQ(occlusion.Uncover({ 0, 0, 2 * int(CScreenOcclusion::kMaxPieces) + 4, 10 }, pieces), std::nullopt);
    EXPECT_TRUE(pieces.empty());
}

TEST(ScreenOcclusionCover, TilesSideBySideCutLikeOneRectangle)
{
    // A window of 3 x 3 tiles, added in the order the windows queue them, over a larger
    // rectangle: what is left is the band below and the band beside, as under one rectangle.
    CScreenOcclusion occlusion;
    for (int y = 0; y < 600; y += 256) {
        for (int x = 0; x < 600; x += 256) {
            // Tiles start at 0, 256 and 512; the last column and row are cut to 600, so they
            // measure 88.
            occlusion.Add({ x, y, std::min(x + 256, 600), std::min(y + 256, 600) });
        }
    }
    std::vector<PixelRect> pieces;
    // Nine separate tiles could also split the bands at 256 and 512, so the count of two shows
    // that they act as one rectangle. The bands come to 455000 - 360000 = 95000 pixels.
    EXPECT_EQ(occlusion.Uncover({ 0, 0, 700, 650 }, pieces), std::size_t(2));
    EXPECT_EQ(Area(pieces), 700.0 * 650 - 600.0 * 600);
    // Tiles that only touch at a corner stay apart, and cover what they cover.
    CScreenOcclusion corners;
    corners.Add({ 0, 0, 10, 10 });
    corners.Add({ 10, 10, 20, 20 });
    // Uncover appends, so the two bands must go or they would count in the area below.
    pieces.clear();
    ASSERT_TRUE(corners.Uncover({ 0, 0, 20, 20 }, pieces));
    EXPECT_EQ(Area(pieces), 200.0);
}

TEST(ScreenOcclusionCover, JoinedPiecesStayApartAndKeepEveryPixel)
{
    // Around a hole: the bands above and below and the two sides.
    std::vector<PixelRect> pieces { { 0, 0, 100, 10 }, { 0, 90, 100, 100 }, { 0, 10, 10, 90 }, { 90, 10, 100, 90 } };
    const std::vector<PixelRect> before = pieces;
    // The two sides have to join first, to { 0, 10, 100, 90 }, which meets neither band; that box
    // can then take in one band. Joining a band with one side at the start would run into the
    // other side.
    JoinPieces(pieces, 0, 2);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FALSE(Overlap(pieces[0], pieces[1]));
    for (const PixelRect& piece : before) {
        // Each old piece has to lie wholly inside one new piece. The area is not compared, because
        // a joined box may also cover pixels that no piece held, here the hole.
        EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [&](const PixelRect& joined) {
            return joined.left <= piece.left && joined.top <= piece.top && joined.right >= piece.right
                && joined.bottom >= piece.bottom;
        }));
    }
    // A pinwheel: every box of two would meet a third, so none are joined; the pieces before
    // `first` are not touched.
    std::vector<PixelRect> pinwheel { { 500, 500, 501, 501 }, { 0, 0, 60, 20 }, { 60, 0, 80, 60 }, { 20, 60, 80, 80 },
        { 0, 20, 20, 80 } };
    const std::vector<PixelRect> wheel = pinwheel;
    // The goal of one piece is not reached: the first two boxes of the wheel, for instance, would
    // make { 0, 0, 80, 60 }, which meets { 0, 20, 20, 80 }.
    JoinPieces(pinwheel, 1, 1);
    EXPECT_EQ(pinwheel, wheel);
}

TEST_F(ScreenOcclusion, CutPiecesKeepTheTexelOfEveryPixel)
{
    const auto tile = FilledTexture(kTexFormat1555, 256, 128, 0xFF336699u);
    const float u = 0.5f / 256, v = 0.5f / 128;
    SQuadPrim whole;
    FillQuad(whole, { 10, 20, 266, 148, kOpaqueWhite, u, v, 1 + u, 1 + v }, tile.get());
    SQuadPrim cut;
    ASSERT_TRUE(CutScreenQuad(whole, { 42, 30, 50, 148 }, cut));
    EXPECT_EQ(cut.texture, tile.get());
    EXPECT_EQ(cut.quad[0].x, 42.0f);
    // Pixel 42 is 32 texels from the left edge at 10, plus the half texel: 32.5 / 256. The other
    // coordinates follow the same way, such as row 148 at 128 + 0.5. A float holds these fractions
    // exactly, which suits EXPECT_EQ.
    EXPECT_EQ(cut.quad[0].u, 32.5f / 256);
    EXPECT_EQ(cut.quad[0].v, 10.5f / 128);
    EXPECT_EQ(cut.quad[3].x, 50.0f);
    EXPECT_EQ(cut.quad[3].u, 40.5f / 256);
    EXPECT_EQ(cut.quad[3].v, 128.5f / 128);

    struct SCase {
        const char* what;
        SQuadSpec quad;
        const CTexture* texture;
    };
    // Each case breaks one condition: 256 texels across 512 pixels, 256 across 128, and a quad
    // ending at 40 when the piece reaches 50. The first two contain the piece, so the scale alone
    // refuses them.
    const SCase refused[] = {
        { "stretched", { 10, 20, 522, 148, kOpaqueWhite, u, v, 1 + u, 1 + v }, tile.get() },
        { "shrunk", { 10, 20, 138, 84, kOpaqueWhite, u, v, 1 + u, 1 + v }, tile.get() },
        { "piece past the quad", { 10, 20, 40, 30, kOpaqueWhite, u, v, 30.5f / 256, 10.5f / 128 }, tile.get() },
    };
    for (const SCase& c : refused) {
        SQuadPrim prim;
        FillQuad(prim, c.quad, const_cast<CTexture*>(c.texture));
        EXPECT_FALSE(CutScreenQuad(prim, { 30, 20, 50, 30 }, cut)) << c.what;
    }
    // The same quad and piece were accepted above, so one vertex differing by a single step of
    // blue is what refuses the cut.
    whole.quad[3].diffuse = 0xFFFFFFFEu; // a colour that changes across the quad
    EXPECT_FALSE(CutScreenQuad(whole, { 42, 30, 50, 148 }, cut));
}
