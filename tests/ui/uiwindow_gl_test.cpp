// Render-primitive windows on the OpenGL device of an offscreen window (Mesa's software
// rasteriser): the window texture is read back from the device texel by texel. No display or GPU is needed.
#include "3dlib/glsupport.h"
#include "platform/devicetexture.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;

// A 8 x 4 image whose texels tell their place: red 32 x column, green 32 x row.
std::uint32_t PatternTexel(int x, int y)
{
    return 0xFF000000u | std::uint32_t(x * 32) << 16 | std::uint32_t(y * 32) << 8 | 0x80u;
}

bool GetPatternImage(std::string_view, STexImage& out)
{
    static std::vector<std::uint32_t> pixels = [] {
        std::vector<std::uint32_t> p;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                p.push_back(PatternTexel(x, y));
            }
        }
        return p;
    }();
    out = { 8, 4, pixels.data(), false, nullptr };
    return true;
}

// The GDI colour (red in the low byte) of a pixel, keeping its alpha.
std::uint32_t GdiOf(std::uint32_t argb)
{
    return (argb & 0xFF00FF00u) | (argb & 0xFFu) << 16 | (argb >> 16 & 0xFFu);
}

// Within 8 per channel: the window's children and 16-bit textures keep 5 bits of a channel,
// and 8 is a quarter of the step between neighbouring texels of the pattern.
::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 8) {
            return ::testing::AssertionFailure() << std::hex << actual << " instead of " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

struct GlWindowDeleter {
    void operator()(UIWindow* window) const { UIWindow::Destroy(window); }
};
using GlWindowPtr = std::unique_ptr<UIWindow, GlWindowDeleter>;

} // namespace

class UIWindowGl : public testing::Test {
protected:
    static void SetUpTestSuite() { HoldOffscreenGl(); }

    void SetUp() override
    {
        TexelOffset = {};
        m_window = plat::CreateWindow(plat::WindowBackend::Sdl, plat::WindowOptions { "", 0, 0, 128, 128 });
        ASSERT_NE(m_window, nullptr);
        const SDeviceGuid guid {};
        ASSERT_EQ(g_3dDevice.Init(m_window.get(), nullptr, &guid, nullptr, kInitBackBuffer), kD3dOk);
        g_Renderer = g_3dDevice.CreateRenderer();
        STexMgrHooks hooks;
        hooks.getImage = &GetPatternImage;
        CTexMgr::SetHooks(hooks);
    }
    void TearDown() override
    {
        CTexMgr::SetHooks({});
        g_TexMgr.ReleaseAll();
        g_3dDevice.DeleteRenderer(g_Renderer);
        g_Renderer = nullptr;
        g_3dDevice.ReleaseAll();
        m_window.reset();
        TexelOffset = {};
    }

    // A texel of the window texture as the device holds it: the composition draws it there,
    // not into the texture's memory.
    static std::uint32_t Texel(const UIWindow& window, int x, int y)
    {
        plat::Device3D& device = *g_3dDevice.Device();
        const auto target = device.CreateTextureTarget(*window.WindowTexture()->DeviceTexture());
        std::vector<std::uint32_t> pixels;
        if (!target || !device.ReadRenderTarget(*target, pixels)) {
            ADD_FAILURE() << "the window texture cannot be read";
            return 0;
        }
        return pixels.at(std::size_t(y) * std::size_t(target->Width()) + std::size_t(x));
    }

    std::unique_ptr<plat::Window> m_window;
};

TEST_F(UIWindowGl, ChildSurfaceLandsOneTexelPerPixelOverTheColourQuad)
{
    GlWindowPtr window(new UIWindow(true));
    window->Create(64, 32);
    window->SetColorQuad(64, 32, kRed);
    auto* child = new UIWindow;
    child->Create(8, 4);
    child->Move(8, 8);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            child->DrawBox(x, y, 1, 1, GdiOf(PatternTexel(x, y)));
        }
    }
    window->AddChild(child);
    ComposeTopLevel(*window);
    ASSERT_NE(window->WindowTexture(), nullptr);
    EXPECT_EQ(Texel(*window, 0, 0), kRed);
    EXPECT_EQ(Texel(*window, 63, 31), kRed);
    EXPECT_EQ(Texel(*window, 7, 8), kRed);
    EXPECT_EQ(Texel(*window, 16, 8), kRed);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_TRUE(Near(Texel(*window, 8 + x, 8 + y), PatternTexel(x, y))) << x << "," << y;
        }
    }
}

TEST_F(UIWindowGl, TexturesFromFilesShowTheirUsedSizeCroppedOrStretched)
{
    struct SCase {
        int width;
        int x, y;
        std::uint32_t expected;
    };
    const SCase cases[] = {
        { 0, 0, 0, PatternTexel(0, 0) },
        { 0, 7, 3, PatternTexel(7, 3) },
        { 0, 8, 0, 0 }, // beyond the image: the cleared target
        { 4, 3, 2, PatternTexel(3, 2) },
        { 4, 4, 2, 0 }, // cropped
        { 16, 2, 1, PatternTexel(1, 1) }, // stretched twice as wide
        { 16, 15, 1, PatternTexel(7, 1) },
    };
    for (const SCase& c : cases) {
        GlWindowPtr window(new UIWindow(true));
        window->Create(32, 16);
        window->AddTexture(0, 0, "pattern.bmp", 0xFFFFFFFF, c.width, 0);
        ComposeTopLevel(*window);
        EXPECT_TRUE(Near(Texel(*window, c.x, c.y), c.expected)) << c.width << ": " << c.x << "," << c.y;
    }
}
