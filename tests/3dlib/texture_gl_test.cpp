// Textures drawn on the OpenGL device of an offscreen window (Mesa's software rasteriser), read
// back pixel by pixel: each format one to one, the used image stretched, colour keys, and a
// texture made and changed on another thread. No display or GPU is needed.
#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/texture.h"
#include "glsupport.h"
#include "platform/devicetexture.h"
#include "platform/display.h"
#include "rendererfixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace {

constexpr int kSize = 64;
constexpr std::uint32_t kGlTestBackground = 0xFF203040u;

::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "pixel %06X, expected %06X", actual & 0xFFFFFF, expected & 0xFFFFFF);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// A channel of `bits` bits widened to 8 by repeating its high bits.
std::uint32_t Widen(std::uint32_t value, int bits)
{
    const std::uint32_t v = value >> (8 - bits);
    return (v << (8 - bits) | v >> (2 * bits - 8)) & 0xFF;
}

std::uint32_t Widened(std::uint32_t argb, int redBits, int greenBits, int blueBits)
{
    return Widen((argb >> 16) & 0xFF, redBits) << 16 | Widen((argb >> 8) & 0xFF, greenBits) << 8
        | Widen(argb & 0xFF, blueBits);
}

} // namespace

// g_3dDevice on a hidden OpenGL window with the renderer start-up makes (texel offset
// measured) as g_Renderer.
class GlTextures : public testing::Test {
protected:
    static void SetUpTestSuite() { HoldOffscreenGl(); }

    void SetUp() override
    {
        ResetDeviceGlobals();
        m_window = plat::CreateWindow(plat::WindowBackend::Sdl, plat::WindowOptions { "", 0, 0, kSize, kSize });
        ASSERT_NE(m_window, nullptr);
        const SDeviceGuid guid {};
        ASSERT_EQ(g_3dDevice.Init(m_window.get(), nullptr, &guid, nullptr, kInitBackBuffer), kD3dOk);
        g_Renderer = g_3dDevice.CreateRenderer();
        g_3dDevice.ClearTargetAndZ(kGlTestBackground);
    }
    void TearDown() override
    {
        g_3dDevice.DeleteRenderer(g_Renderer);
        g_Renderer = nullptr;
        g_3dDevice.ReleaseAll();
        m_window.reset();
        ResetDeviceGlobals();
    }

    std::uint32_t Pixel(int x, int y)
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(g_3dDevice.Device()->ReadBackBuffer(pixels));
        return pixels.at(std::size_t(y) * kSize + std::size_t(x)) & 0xFFFFFFu;
    }
    void Frame() { ASSERT_TRUE(g_Renderer->DrawScene()); }

    std::unique_ptr<plat::Window> m_window;
};

TEST_F(GlTextures, EachFormatDrawsItsColoursOneToOne)
{
    struct Case {
        std::uint32_t format;
        int redBits, greenBits, blueBits;
    };
    const Case cases[] = { { kTexFormat1555, 5, 5, 5 }, { kTexFormat4444, 4, 4, 4 }, { kTexFormat8888, 8, 8, 8 } };
    const std::uint32_t colors[4] = { 0xFF123456u, 0xFFE0A050u, 0xFF00FF80u, 0xFFFFFFFFu };
    std::vector<std::unique_ptr<CTexture>> textures;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A 2 x 2 image of four colours, drawn as 2 x 2 pixels at (i * 8, 4).
        textures.push_back(std::make_unique<CTexture>(2, 2, cases[i].format));
        ASSERT_TRUE(textures.back()->Update(0, 0, 2, 2, colors, false, 0));
        textures.back()->DrawRegion(int(i) * 8, 4, 2, 2, 0xFFFFFFFFu);
    }
    Frame();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        for (int texel = 0; texel < 4; ++texel) {
            EXPECT_TRUE(Near(Pixel(int(i) * 8 + texel % 2, 4 + texel / 2),
                Widened(colors[texel], c.redBits, c.greenBits, c.blueBits), 1))
                << "format " << c.format << " texel " << texel;
        }
        EXPECT_EQ(Pixel(int(i) * 8 + 2, 4), kGlTestBackground & 0xFFFFFFu);
    }
}

TEST_F(GlTextures, DrawStretchedShowsOnlyTheUsedImage)
{
    // A 3 x 3 red image in a 4 x 4 texture whose fourth column and row stay transparent.
    CTexture texture(3, 3, kTexFormat8888);
    ASSERT_EQ(texture.Width(), 4u);
    const std::vector<std::uint32_t> red(9, 0xFFFF0000u);
    ASSERT_TRUE(texture.Update(0, 0, 3, 3, red.data(), false, 0));
    g_3dDevice.Device()->SetStageState(0, plat::StageState::MagFilter, std::uint32_t(plat::TextureFilter::Point));
    TexelOffset = { 0, 0 }; // the half-texel shift would show a sliver of the fourth column
    texture.DrawStretched(10, 10, 30, 30);
    Frame();
    for (int i = 10; i < 40; ++i) {
        EXPECT_EQ(Pixel(i, i), 0xFF0000u) << i;
        EXPECT_EQ(Pixel(39, i), 0xFF0000u) << i;
    }
    EXPECT_EQ(Pixel(40, 40), kGlTestBackground & 0xFFFFFFu);
}

TEST_F(GlTextures, KeyedTexelsAreDroppedOnlyWithColourKeying)
{
    CTexture texture(2, 2, kTexFormat565);
    const std::uint32_t magenta[4] = { 0xFFFF00FFu, 0xFFFF00FFu, 0xFFFF00FFu, 0xFFFF00FFu };
    ASSERT_TRUE(texture.Update(0, 0, 2, 2, magenta, false, 0));
    plat::Device3D& device = *g_3dDevice.Device();
    SQuadPrim quad;
    for (int key : { 1, 0 }) {
        const float x0 = key ? 0.0f : 16.0f;
        const float corners[4][4] = { { x0, 0, 0, 0 }, { x0 + 8, 0, 1, 0 }, { x0, 8, 0, 1 }, { x0 + 8, 8, 1, 1 } };
        for (int i = 0; i < 4; ++i) {
            quad.quad[i] = D3DTLVERTEX { corners[i][0], corners[i][1], 0.5f, 1.0f, 0xFFFFFFFFu, 0xFFFFFFFFu,
                corners[i][2], corners[i][3] };
        }
        device.SetRenderState(plat::RenderState::ColorKeyEnable, std::uint32_t(key));
        device.SetRenderState(plat::RenderState::AlphaTestEnable, 0);
        device.SetRenderState(plat::RenderState::AlphaBlendEnable, 0);
        device.SetTexture(0, texture.DeviceTexture());
        ASSERT_TRUE(device.BeginScene());
        quad.DrawNow(device);
        device.EndScene();
    }
    device.SetTexture(0, nullptr);
    EXPECT_EQ(Pixel(4, 4), kGlTestBackground & 0xFFFFFFu);
    EXPECT_EQ(Pixel(20, 4), 0xFF00FFu);
}

TEST_F(GlTextures, ATextureMadeAndChangedOnAWorkerIsDrawnByTheMainThread)
{
    std::unique_ptr<CTexture> made;
    std::thread([&] {
        made = std::make_unique<CTexture>(4, 4, kTexFormat8888);
        const std::vector<std::uint32_t> green(16, 0xFF00FF00u);
        made->Update(0, 0, 4, 4, green.data(), false, 0);
    }).join();
    made->DrawRegion(0, 0, 4, 4, 0xFFFFFFFFu);
    Frame();
    EXPECT_EQ(Pixel(1, 1), 0x00FF00u);

    // Changed on the worker after its first upload: the next draw shows the new texels.
    std::thread([&] {
        const std::vector<std::uint32_t> blue(4, 0xFF0000FFu);
        made->Update(2, 2, 2, 2, blue.data(), false, 0);
    }).join();
    made->DrawRegion(0, 0, 4, 4, 0xFFFFFFFFu);
    Frame();
    EXPECT_EQ(Pixel(1, 1), 0x00FF00u);
    EXPECT_EQ(Pixel(3, 3), 0x0000FFu);

    // Deleted on the worker: the device drops its copy on the main thread later; drawing goes on.
    std::thread([&] { made.reset(); }).join();
    CTexture next(4, 4, kTexFormat8888);
    const std::vector<std::uint32_t> white(16, 0xFFFFFFFFu);
    ASSERT_TRUE(next.Update(0, 0, 4, 4, white.data(), false, 0));
    next.DrawRegion(0, 0, 4, 4, 0xFFFFFFFFu);
    Frame();
    EXPECT_EQ(Pixel(1, 1), 0xFFFFFFu);
}
