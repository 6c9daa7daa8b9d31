// Drawing surfaces reaching the screen through the OpenGL device of an offscreen window
// (Mesa's software rasteriser), read back pixel by pixel.
#include "3dlib/3ddevice.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/renderer.h"
#include "3dlib/surface.h"
#include "3dlib/texmgr.h"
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
    static void SetUpTestSuite() { HoldOffscreenGl(); }

    void SetUp() override
    {
        ResetDeviceGlobals();
        m_window = plat::CreateWindow(plat::WindowBackend::Sdl, plat::WindowOptions { "", 0, 0, kSize, kSize });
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
