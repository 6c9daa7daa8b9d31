// Drawing surfaces reaching the screen through the OpenGL device of an offscreen window
// (Mesa's software rasteriser), read back pixel by pixel.
#include "3dlib/3ddevice.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/renderer.h"
#include "3dlib/surface.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "glsupport.h"
#include "platform/display.h"
#include "rendererfixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSize = 64;

// g_3dDevice on the OpenGL device with its renderer as g_Renderer: what the surfaces' textures
// and their screen quads use.
class GlSurfaces : public testing::Test {
protected:
    explicit GlSurfaces(int width = kSize, int height = kSize)
        : m_width(width)
        , m_height(height)
    {
    }

    static void SetUpTestSuite() { HoldOffscreenGl(); }

    void SetUp() override
    {
        ResetDeviceGlobals();
        m_window = plat::CreateWindow(plat::WindowBackend::Sdl, plat::WindowOptions { "", 0, 0, m_width, m_height });
        ASSERT_NE(m_window, nullptr);
        g_3dDevice.SetDeviceFactory([](plat::Window& window, int width, int height, std::string* error) {
            return plat::CreateDevice3D(window, width, height, error);
        });
        const SDeviceGuid guid {};
        ASSERT_EQ(g_3dDevice.Init(m_window.get(), nullptr, &guid, nullptr, kInitBackBuffer), kD3dOk);
        m_renderer.reset(g_3dDevice.CreateRenderer());
        ASSERT_NE(m_renderer, nullptr);
        g_Renderer = m_renderer.get();
        m_renderer->Clear(true);
    }
    void TearDown() override
    {
        g_TexMgr.ReleaseAll();
        g_Renderer = nullptr;
        m_renderer.reset();
        g_3dDevice.ReleaseAll();
        g_3dDevice.SetDeviceFactory(nullptr);
        m_window.reset();
        ResetDeviceGlobals();
    }

    std::vector<std::uint32_t> Screen()
    {
        EXPECT_TRUE(m_renderer->DrawScene());
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(g_3dDevice.Device()->ReadBackBuffer(pixels));
        for (std::uint32_t& p : pixels) {
            p &= 0xFFFFFF;
        }
        return pixels;
    }

    int m_width, m_height;
    std::unique_ptr<plat::Window> m_window;
    std::unique_ptr<CRenderer> m_renderer;
};

} // namespace

TEST_F(GlSurfaces, OpaqueTilesShowThePatternWithKeyPixelsTransparent)
{
    // 300 x 20: even columns red, odd columns blue, a key block at columns 270..279, rows 5..9.
    auto bitmap = CreateDCBitmap(300, 20);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 300; ++x) {
            const bool key = x >= 270 && x < 280 && y >= 5 && y < 10;
            bitmap->Pixels()[y * 300 + x] = key ? kDCColorKey : (x % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu);
        }
    }
    m_renderer->DrawBox(0, 0, kSize, kSize, 0xFF00F800u); // green behind
    // At x = -250 the first tile's last six columns and the whole second tile are on screen.
    bitmap->DrawToScreen(-250, 10, 300, 20, 0xFFFFFFFFu);
    ASSERT_EQ(bitmap->Textures().size(), 2u);
    const auto screen = Screen();
    const auto at = [&](int x, int y) { return screen[std::size_t(y) * kSize + x]; };
    for (int x = 0; x < 50; ++x) {
        const int column = x + 250;
        EXPECT_EQ(at(x, 12), column % 2 == 0 ? 0xFF0000u : 0x0000FFu) << x;
        const bool key = column >= 270 && column < 280;
        EXPECT_EQ(at(x, 17), key ? 0x00F800u : (column % 2 == 0 ? 0xFF0000u : 0x0000FFu)) << x;
    }
    EXPECT_EQ(at(55, 12), 0x00F800u);
    EXPECT_EQ(at(10, 35), 0x00F800u);
}

TEST_F(GlSurfaces, AlphaSurfaceBlendsOverTheScreen)
{
    CDCBitmap bitmap(16, 16);
    bitmap.SetAlpha(true);
    bitmap.Clear(nullptr, 0x800000FFu); // red at alpha 0x80
    m_renderer->DrawBox(0, 0, kSize, kSize, 0xFF0000FFu); // blue behind
    bitmap.DrawToScreen(8, 8, 16, 16, 0xFFFFFFFFu);
    ASSERT_EQ(bitmap.Textures().size(), 1u);
    const auto screen = Screen();
    const std::uint32_t blended = screen[std::size_t(12) * kSize + 12];
    EXPECT_NEAR(int(blended >> 16), 128, 2);
    EXPECT_EQ((blended >> 8) & 0xFF, 0u);
    EXPECT_NEAR(int(blended & 0xFF), 127, 2);
    EXPECT_EQ(screen[std::size_t(30) * kSize + 30], 0x0000FFu);
}

namespace {

constexpr int kFillWidth = 512;
constexpr int kFillHeight = 384;

// A surface of coloured noise, so that a texel out of place shows; `hole(x, y)` makes a pixel
// the key (or, on an alpha surface, gives it the alpha `hole` returns).
template <class Hole> std::unique_ptr<CDCBitmap> NoiseSurface(int width, int height, std::uint32_t seed, Hole hole)
{
    auto bitmap = CreateDCBitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            bitmap->Pixels()[std::size_t(y) * std::size_t(width) + std::size_t(x)] = hole(x, y, seed >> 8);
        }
    }
    return bitmap;
}

// Green never below 0x20: nothing near magenta, which the 16-bit textures also take for the key.
std::uint32_t Opaque(int, int, std::uint32_t rgb)
{
    return 0xFF002000u | rgb;
}

std::uint32_t KeyHoles(int x, int y, std::uint32_t rgb)
{
    const bool hole = (x >= 40 && x < 90 && y >= 30 && y < 70) || (x * 7 + y * 3) % 23 == 0;
    return hole ? kDCColorKey : Opaque(x, y, rgb);
}

std::uint32_t Alphas(int x, int y, std::uint32_t rgb)
{
    return std::uint32_t((x + y) * 5 % 256) << 24 | rgb;
}

class GlScreenFill : public GlSurfaces {
protected:
    GlScreenFill()
        : GlSurfaces(kFillWidth, kFillHeight)
    {
    }

    // The screen after drawing `queue`'s windows with or without the screen list's savings.
    template <class Queue> std::vector<std::uint32_t> Frame(bool saving, Queue&& queue)
    {
        m_renderer->SetScreenFillSaving(saving);
        m_renderer->Clear(true);
        queue();
        return Screen();
    }
};

// The first pixel where two screens differ, for the failure message.
std::string FirstDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            return "at " + std::to_string(i % kFillWidth) + "," + std::to_string(i / kFillWidth) + ": "
                + std::to_string(a[i]) + " instead of " + std::to_string(b[i]);
        }
    }
    return a.size() == b.size() ? "none" : "sizes differ";
}

} // namespace

// Windows over each other as the window manager composes them: a background, a window with key
// holes, one with real alpha, one drawn with a translucent colour, an opaque one drawn with a
// grey colour across tile edges, a small one under it, a keyed one over it, opaque and
// translucent boxes. Between
// the frames the opaque window moves, the top keyed one closes and a window's picture changes.
TEST_F(GlScreenFill, SavingFillLeavesEveryPixelAsItWas)
{
    const auto background = NoiseSurface(kFillWidth, kFillHeight, 1, Opaque);
    const auto holes = NoiseSurface(300, 200, 2, KeyHoles);
    auto alpha = NoiseSurface(120, 90, 3, Alphas);
    alpha->SetAlpha(true);
    const auto tinted = NoiseSurface(280, 150, 4, Opaque);
    const auto opaque = NoiseSurface(320, 270, 5, Opaque);
    const auto top = NoiseSurface(200, 120, 6, KeyHoles);
    const auto under = NoiseSurface(60, 40, 7, KeyHoles);
    struct SPlace {
        int x, y;
    };
    SPlace opaqueAt { 150, 80 };
    bool topShown = true;
    const auto queue = [&] {
        background->DrawToScreen(0, 0, kFillWidth, kFillHeight, 0xFFFFFFFFu);
        holes->DrawToScreen(20, 30, 300, 200, 0xFFFFFFFFu);
        alpha->DrawToScreen(250, 60, 120, 90, 0xFFFFFFFFu);
        tinted->DrawToScreen(100, 150, 280, 150, 0x80FFFFFFu);
        m_renderer->DrawBox(60, 250, 100, 60, 0xFF204060u);
        under->DrawToScreen(200, 120, 60, 40, 0xFFFFFFFFu);
        opaque->DrawToScreen(opaqueAt.x, opaqueAt.y, 320, 270, 0xFFC0A080u);
        if (topShown) {
            top->DrawToScreen(330, 200, 200, 120, 0xFFFFFFFFu);
        }
        m_renderer->DrawBox(0, 300, 400, 50, 0x66000000u);
    };

    const auto saved = Frame(true, queue);
    const CRenderer::SScreenListStats stats = m_renderer->ScreenListStats();
    const auto plain = Frame(false, queue);
    EXPECT_TRUE(saved == plain) << FirstDifference(saved, plain);
    EXPECT_GE(stats.hidden, 1u);
    EXPECT_GE(stats.split, 1u);
    EXPECT_EQ(m_renderer->ScreenListStats().hidden + m_renderer->ScreenListStats().split, 0u);

    opaqueAt = { 187, 103 };
    topShown = false;
    holes->Clear(nullptr, 0x00FF8040u);
    const auto movedSaved = Frame(true, queue);
    const auto movedPlain = Frame(false, queue);
    EXPECT_TRUE(movedSaved == movedPlain) << FirstDifference(movedSaved, movedPlain);
    EXPECT_FALSE(movedSaved == saved);
}

// A window whose picture is transparent below a title bar, over an opaque background, and a
// picture stretched twice whose lower half is transparent: the transparent parts are not
// filled, and every pixel stays as it was.
TEST_F(GlScreenFill, TransparentPartsAreNotFilled)
{
    const auto background = NoiseSurface(kFillWidth, kFillHeight, 1, Opaque);
    const auto titled = NoiseSurface(kFillWidth, kFillHeight, 2,
        [](int x, int y, std::uint32_t rgb) { return y < 10 ? Opaque(x, y, rgb) : kDCColorKey; });
    std::vector<std::uint32_t> halfPixels(64 * 64, 0);
    for (std::size_t i = 0; i < halfPixels.size() / 2; ++i) {
        halfPixels[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    }
    CTexture half(64, 64, kTexFormat8888);
    ASSERT_TRUE(half.Update(0, 0, 64, 64, halfPixels.data(), false, 0));
    const auto queue = [&] {
        background->DrawToScreen(0, 0, kFillWidth, kFillHeight, 0xFFFFFFFFu);
        titled->DrawToScreen(0, 0, kFillWidth, kFillHeight, 0xFFFFFFFFu);
        half.DrawStretched(300, 100, 128, 128);
    };
    plat::Device3D& device = *g_3dDevice.Device();
    device.MeasureFill(true);
    const auto counted = [&](bool saving) {
        const plat::DeviceCounts before = device.Counts();
        std::vector<std::uint32_t> screen = Frame(saving, queue);
        return std::pair { screen, device.Counts() - before };
    };
    const auto [saved, savedCounts] = counted(true);
    const auto [plain, plainCounts] = counted(false);
    EXPECT_TRUE(saved == plain) << FirstDifference(saved, plain);
    // The background's four tiles and the picture whole, the window's lower tiles not at all.
    EXPECT_EQ(plainCounts.drawCalls, 9u);
    EXPECT_EQ(savedCounts.drawCalls, 7u);
    EXPECT_NEAR(plainCounts.fillScreens, 2.0 + 128.0 * 128 / (kFillWidth * kFillHeight), 1e-6);
    // The title bar's 10 rows and the picture's upper 64, each with a row or two of margin.
    const double visible = (10.0 * kFillWidth + 64.0 * 128) / (kFillWidth * kFillHeight);
    EXPECT_GT(savedCounts.fillScreens, 1.0 + visible);
    EXPECT_LT(savedCounts.fillScreens, 1.0 + visible + 4.0 * (kFillWidth + 128) / (kFillWidth * kFillHeight));
}
// What opaque windows and boxes hide is left out in few draws: the uncovered pieces of the
// background's tiles are cut out as quads and drawn with their tile, and the many pieces of a
// stretched picture under five boxes are joined into at most four, each under its scissor.
TEST_F(GlScreenFill, CoveredPiecesCostFewDraws)
{
    const auto background = NoiseSurface(kFillWidth, kFillHeight, 1, Opaque);
    const auto window = NoiseSurface(320, 270, 5, Opaque);
    std::vector<std::uint32_t> noise(64 * 64);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        noise[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    }
    CTexture picture(64, 64, kTexFormat8888);
    ASSERT_TRUE(picture.Update(0, 0, 64, 64, noise.data(), false, 0));
    plat::Device3D& device = *g_3dDevice.Device();
    device.MeasureFill(true);
    const auto counted = [&](bool saving, const auto& queue) {
        const plat::DeviceCounts before = device.Counts();
        std::vector<std::uint32_t> screen = Frame(saving, queue);
        return std::pair { screen, device.Counts() - before };
    };

    const auto windows = [&] {
        background->DrawToScreen(0, 0, kFillWidth, kFillHeight, 0xFFFFFFFFu);
        window->DrawToScreen(150, 80, 320, 270, 0xFFFFFFFFu);
    };
    const auto [cut, cutCounts] = counted(true, windows);
    const auto [whole, wholeCounts] = counted(false, windows);
    EXPECT_TRUE(cut == whole) << FirstDifference(cut, whole);
    EXPECT_EQ(wholeCounts.drawCalls, 8u);
    EXPECT_EQ(cutCounts.drawCalls, 8u);
    EXPECT_NEAR(cutCounts.fillScreens, 1.0, 1e-6);

    const auto boxes = [&] {
        picture.DrawStretched(0, 0, kFillWidth, kFillHeight);
        for (const int x : { 40, 200, 360 }) {
            m_renderer->DrawBox(x, 40, 100, 100, 0xFF204060u);
        }
        for (const int x : { 40, 360 }) {
            m_renderer->DrawBox(x, 240, 100, 100, 0xFF604020u);
        }
    };
    const auto [joined, joinedCounts] = counted(true, boxes);
    const auto [plain, plainCounts] = counted(false, boxes);
    EXPECT_TRUE(joined == plain) << FirstDifference(joined, plain);
    // The picture whole and the boxes, which follow each other untextured, in one draw.
    EXPECT_EQ(plainCounts.drawCalls, 2u);
    EXPECT_LE(joinedCounts.drawCalls, 5u);
    EXPECT_LT(joinedCounts.fillScreens, plainCounts.fillScreens - 4096.0 / (kFillWidth * kFillHeight));
}

// The gauges and emblems over a crowd: hundreds of small surfaces over each other and over the
// screen's edges, drawn from the shared atlas's cells, show every pixel as textures of their
// own show it (the key transparent, every colour as its 16-bit texel gives it), and go to the
// device in a few draws instead of one each.
TEST_F(GlScreenFill, SmallSurfacesFromTheAtlasShowAsTexturesOfTheirOwn)
{
    const auto background = NoiseSurface(kFillWidth, kFillHeight, 1, Opaque);
    struct SWindow {
        std::unique_ptr<CDCBitmap> surface;
        int x, y;
        std::unique_ptr<CTexture> own;
    };
    std::vector<SWindow> windows;
    std::uint32_t seed = 11;
    for (int i = 0; i < 300; ++i) {
        const int width = i % 3 == 0 ? 60 : i % 3 == 1 ? 24 : 28;
        const int height = i % 3 == 0 ? 5 : width;
        seed = seed * 1664525u + 1013904223u;
        const int x = int(seed >> 8) % (kFillWidth + 60) - 40;
        const int y = int(seed >> 20) % (kFillHeight + 40) - 20;
        windows.push_back({ NoiseSurface(width, height, seed, KeyHoles), x, y, nullptr });
    }
    plat::Device3D& device = *g_3dDevice.Device();
    const auto counted = [&](const auto& queue) {
        const plat::DeviceCounts before = device.Counts();
        std::vector<std::uint32_t> screen = Frame(true, queue);
        return std::pair { screen, device.Counts() - before };
    };
    const auto [atlas, atlasCounts] = counted([&] {
        background->DrawToScreen(0, 0, kFillWidth, kFillHeight, 0xFFFFFFFFu);
        for (const SWindow& window : windows) {
            window.surface->DrawToScreen(
                window.x, window.y, window.surface->Width(), window.surface->Height(), 0xFFFFFFFFu);
        }
    });
    for (SWindow& window : windows) {
        ASSERT_TRUE(window.surface->AtlasSlot());
        const CDCBitmap& surface = *window.surface;
        window.own
            = g_TexMgr.CreateTexture(std::uint32_t(surface.Width()), std::uint32_t(surface.Height()), kTexFormat1555);
        ASSERT_NE(window.own, nullptr);
        ASSERT_TRUE(window.own->Update(0, 0, std::uint32_t(surface.Width()), std::uint32_t(surface.Height()),
            surface.Pixels(), false, std::uint32_t(surface.Width())));
    }
    const auto [own, ownCounts] = counted([&] {
        background->DrawToScreen(0, 0, kFillWidth, kFillHeight, 0xFFFFFFFFu);
        for (const SWindow& window : windows) {
            window.own->DrawRegion(window.x, window.y, window.surface->Width(), window.surface->Height(), 0xFFFFFFFFu);
        }
    });
    EXPECT_TRUE(atlas == own) << FirstDifference(atlas, own);
    const auto bare = Frame(true, [&] { background->DrawToScreen(0, 0, kFillWidth, kFillHeight, 0xFFFFFFFFu); });
    EXPECT_FALSE(atlas == bare);
    EXPECT_GT(ownCounts.drawCalls, windows.size() / 2);
    // The background's four tiles, then the windows from one page.
    EXPECT_LE(atlasCounts.drawCalls, 4u + 2u);
}
