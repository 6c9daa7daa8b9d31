#include "3dlib/dcbitmap.h"
#include "3dlib/renderlist.h"
#include "3dlib/surfaceatlas.h"
#include "3dlib/texture.h"
#include "platform/device3d.h"
#include "texturefixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using SurfaceAtlas = HeadlessTextures;

// A gauge's or an emblem's surface: opaque rows of one colour each, the corner pixel the key.
std::unique_ptr<CDCBitmap> SmallSurface(int width, int height, std::uint32_t seed)
{
    auto surface = CreateDCBitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface->Pixels()[y * width + x] = 0xFF000000u | (seed * 0x9E3779B9u + std::uint32_t(y) * 0x10204u);
        }
    }
    surface->Pixels()[0] = kDCColorKey;
    return surface;
}

// The format-0 texel of an opaque 32-bit pixel.
std::uint32_t Texel1555(std::uint32_t argb)
{
    return 0x8000u | ((argb >> 19) & 0x1Fu) << 10 | ((argb >> 11) & 0x1Fu) << 5 | ((argb >> 3) & 0x1Fu);
}

} // namespace

// Surfaces of gauges and emblems take cells of one shared page instead of textures of their
// own: each cell holds its picture (the key transparent) in the margin of a texture of its
// own, and the screen list draws all of them, one after another, in one draw.
TEST_F(SurfaceAtlas, SmallSurfacesShareOnePageAndDrawAsOne)
{
    const std::size_t pagesBefore = CSurfaceAtlas::Instance().PageCount();
    std::vector<std::unique_ptr<CDCBitmap>> surfaces;
    for (int i = 0; i < 200; ++i) {
        surfaces.push_back(i % 2 == 0 ? SmallSurface(60, 5, std::uint32_t(i)) : SmallSurface(24, 24, std::uint32_t(i)));
        surfaces.back()->DrawToScreen(i % 10, i / 10, 60, 60, 0xFFFFFFFFu);
    }
    EXPECT_EQ(CSurfaceAtlas::Instance().PageCount(), pagesBefore + 1);
    const CTexture* page = surfaces.front()->AtlasSlot().Page();
    ASSERT_NE(page, nullptr);
    for (const auto& surface : surfaces) {
        EXPECT_TRUE(surface->Textures().empty());
        EXPECT_EQ(surface->AtlasSlot().Page(), page);
    }
    const std::vector<std::uint32_t> texels = Texels(*page);
    for (const std::size_t i : { 0u, 1u, 199u }) {
        SCOPED_TRACE(i);
        const CDCBitmap& surface = *surfaces[i];
        const CSurfaceAtlas::lcSlot& slot = surface.AtlasSlot();
        const auto at = [&](int x, int y) { return texels[(slot.Y() + y) * page->Width() + slot.X() + x]; };
        EXPECT_EQ(at(0, 0), 0u);
        EXPECT_EQ(at(1, 0), Texel1555(surface.At(1, 0)));
        EXPECT_EQ(at(surface.Width() - 1, surface.Height() - 1),
            Texel1555(surface.At(surface.Width() - 1, surface.Height() - 1)));
        EXPECT_EQ(at(surface.Width(), 0), 0u); // the margin up to the power of two
        EXPECT_EQ(at(0, surface.Height()), 0u);
    }
    EXPECT_FALSE(page->IsOpaque());
    EXPECT_FALSE(page->VisibleTexels().has_value());

    ASSERT_EQ(m_renderer->QueuedCount(RenderList::Screen), surfaces.size());
    const auto* last = static_cast<const SQuadPrim*>(m_renderer->QueuedEntry(RenderList::Screen, 199));
    const CSurfaceAtlas::lcSlot& lastSlot = surfaces.back()->AtlasSlot();
    EXPECT_EQ(last->quad[0].u, (float(lastSlot.X()) + TexelOffset.u) / float(page->Width()));
    EXPECT_EQ(last->quad[3].v, (float(lastSlot.Y()) + 24.0f + TexelOffset.v) / float(page->Height()));
    const plat::DeviceCounts before = Headless().Counts();
    ASSERT_TRUE(m_renderer->DrawScene());
    EXPECT_EQ((Headless().Counts() - before).drawCalls, 1u);

    surfaces.clear();
    EXPECT_EQ(CSurfaceAtlas::Instance().PageCount(), pagesBefore);
}

// A crowd's windows are drawn player by player, an emblem and a gauge each: once the first page
// is full, the slots of surfaces taken one after the other stay together on the next page, so
// the crowd still costs a draw per page and not one per window where two sizes meet.
TEST_F(SurfaceAtlas, SurfacesTakenOneAfterAnotherShareTheirPage)
{
    const std::size_t pagesBefore = CSurfaceAtlas::Instance().PageCount();
    std::vector<std::unique_ptr<CDCBitmap>> surfaces;
    for (int i = 0; i < 3000; ++i) {
        surfaces.push_back(i % 2 == 0 ? SmallSurface(60, 5, std::uint32_t(i)) : SmallSurface(24, 24, std::uint32_t(i)));
        surfaces.back()->DrawToScreen(i % 700, i / 7, 60, 60, 0xFFFFFFFFu);
    }
    const std::size_t pages = CSurfaceAtlas::Instance().PageCount() - pagesBefore;
    ASSERT_GE(pages, 2u) << "the crowd spans pages";
    std::size_t pageChanges = 0;
    for (std::size_t i = 1; i < surfaces.size(); ++i) {
        pageChanges += surfaces[i]->AtlasSlot().Page() != surfaces[i - 1]->AtlasSlot().Page() ? 1 : 0;
    }
    EXPECT_EQ(pageChanges, pages - 1);
    const plat::DeviceCounts before = Headless().Counts();
    ASSERT_TRUE(m_renderer->DrawScene());
    EXPECT_EQ((Headless().Counts() - before).drawCalls, pages);
}

// Which surfaces take a slot: opaque ones up to 64 pixels a side; larger ones keep their tiles
// and surfaces with alpha their one texture. A surface that grows leaves its cell, and a cell
// given back is cleared for the next picture.
TEST_F(SurfaceAtlas, OnlySmallOpaqueSurfacesTakeSlotsAndCellsComeBackClear)
{
    struct SCase {
        int width, height;
        bool alpha;
        bool slot;
    };
    for (const SCase& c : { SCase { 64, 64, false, true }, SCase { 1, 1, false, true }, SCase { 65, 10, false, false },
             SCase { 10, 65, false, false }, SCase { 24, 24, true, false } }) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.alpha ? " alpha" : ""));
        auto surface = SmallSurface(c.width, c.height, 7);
        surface->SetAlpha(c.alpha);
        surface->DrawToScreen(0, 0, c.width, c.height, 0xFFFFFFFFu);
        EXPECT_EQ(bool(surface->AtlasSlot()), c.slot);
        EXPECT_EQ(surface->Textures().empty(), c.slot);
    }

    // The page stays while another surface holds a cell of it.
    auto keeper = SmallSurface(20, 20, 2);
    keeper->DrawToScreen(0, 0, 20, 20, 0xFFFFFFFFu);
    auto framed = SmallSurface(28, 28, 3);
    framed->DrawToScreen(0, 0, 28, 28, 0xFFFFFFFFu);
    ASSERT_EQ(framed->AtlasSlot().Page(), keeper->AtlasSlot().Page());
    const CTexture* page = framed->AtlasSlot().Page();
    ASSERT_NE(page, nullptr);
    const std::uint32_t x = framed->AtlasSlot().X(), y = framed->AtlasSlot().Y();
    framed->Resize(40, 40); // grows: its cell goes back, a new one on the next draw
    EXPECT_FALSE(framed->AtlasSlot());
    auto plain = SmallSurface(24, 24, 4);
    plain->DrawToScreen(0, 0, 24, 24, 0xFFFFFFFFu);
    ASSERT_EQ(plain->AtlasSlot().Page(), page);
    EXPECT_EQ(plain->AtlasSlot().X(), x);
    EXPECT_EQ(plain->AtlasSlot().Y(), y);
    const std::vector<std::uint32_t> texels = Texels(*page);
    EXPECT_EQ(texels[(y + 26) * page->Width() + x + 26], 0u); // the old picture's pixel, cleared
    EXPECT_EQ(texels[(y + 23) * page->Width() + x + 23], Texel1555(plain->At(23, 23)));

    // Only the part of a picture that is not wholly transparent is queued, as the screen list
    // leaves out the transparent texels of a texture of its own: of a transparent one nothing.
    const std::size_t queued = m_renderer->QueuedCount(RenderList::Screen);
    auto sparse = CreateDCBitmap(24, 24);
    sparse->DrawToScreen(100, 100, 24, 24, 0xFFFFFFFFu);
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::Screen), queued);
    const SRect block { 3, 4, 10, 6 };
    sparse->Clear(&block, 0xFF00FF00u);
    sparse->DrawToScreen(100, 100, 24, 24, 0xFFFFFFFFu);
    ASSERT_EQ(m_renderer->QueuedCount(RenderList::Screen), queued + 1);
    const auto* cut = static_cast<const SQuadPrim*>(m_renderer->QueuedEntry(RenderList::Screen, queued));
    EXPECT_EQ(cut->quad[0].x, 103.0f);
    EXPECT_EQ(cut->quad[0].y, 104.0f);
    EXPECT_EQ(cut->quad[3].x, 110.0f);
    EXPECT_EQ(cut->quad[3].y, 106.0f);
    EXPECT_EQ(cut->quad[0].u, (float(sparse->AtlasSlot().X()) + 3.0f + TexelOffset.u) / float(page->Width()));

    // Drawn again with the same picture, the page is not written; a change is.
    page->DeviceTexture()->TakeChanges([](std::uint32_t, const plat::TexRect&, const std::uint8_t*, int) {});
    plat::Bitmap32 drawnOn;
    ASSERT_TRUE(plain->GetDC(drawnOn)); // marks the surface drawn on, its pixels unchanged
    ASSERT_TRUE(plain->IsDirty());
    plain->DrawToScreen(0, 0, 24, 24, 0xFFFFFFFFu);
    EXPECT_FALSE(page->DeviceTexture()->HasChanges());
    const SRect pixel { 5, 5, 6, 6 };
    plain->Clear(&pixel, 0xFF0000FFu);
    plain->DrawToScreen(0, 0, 24, 24, 0xFFFFFFFFu);
    EXPECT_TRUE(page->DeviceTexture()->HasChanges());
}
