// The ground on the OpenGL device of an offscreen window (Mesa's software rasteriser): a flat
// patch seen from above, queued by the ground and drawn by the renderer as a frame does, read
// back pixel by pixel. No display or GPU is needed.
#include "groundfixture.h"

#include "3dlib/3ddevice.h"
#include "3dlib/glsupport.h"
#include "3dlib/matrix.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "platform/display.h"
#include "world/3dground15.h"
#include "world/mapenvironment.h"
#include "world/playerblindflag.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kGroundGlSize = 64;
constexpr std::uint32_t kGroundGlGrass = 0xFF30A040u;

bool GetGroundGlImage(std::string_view, STexImage& out)
{
    static const std::vector<std::uint32_t> pixels(16, kGroundGlGrass);
    out = { 4, 4, pixels.data(), false, nullptr };
    return true;
}

// Within 8 per channel: the ground's texture may be kept in 16 bits.
::testing::AssertionResult GroundGlNear(std::uint32_t actual, std::uint32_t expected)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 8) {
            char text[64];
            std::snprintf(text, sizeof text, "pixel %06X, expected %06X", actual, expected & 0xFFFFFFu);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

class GroundGl : public testing::Test {
protected:
    static void SetUpTestSuite() { HoldOffscreenGl(); }

    void SetUp() override
    {
        BuildTrigTables();
        TexelOffset = {};
        g_MapEnvironment = CMapEnvironment {};
        PlayerBlindFlag = 0;
        m_window = plat::CreateWindow(
            plat::WindowBackend::Sdl, plat::WindowOptions { "", 0, 0, kGroundGlSize, kGroundGlSize });
        ASSERT_NE(m_window, nullptr);
        const SDeviceGuid guid {};
        ASSERT_EQ(g_3dDevice.Init(m_window.get(), nullptr, &guid, nullptr, kInitBackBuffer), kD3dOk);
        g_Renderer = g_3dDevice.CreateRenderer();
        ASSERT_NE(g_Renderer, nullptr);
        g_Renderer->SetScreenSize(kGroundGlSize, kGroundGlSize);
        STexMgrHooks hooks;
        hooks.getImage = &GetGroundGlImage;
        CTexMgr::SetHooks(hooks);
    }
    void TearDown() override
    {
        m_ground.reset();
        CRenderer::SetLightmapOptionHook(nullptr);
        CTexMgr::SetHooks({});
        g_TexMgr.ReleaseAll();
        g_3dDevice.DeleteRenderer(g_Renderer);
        g_Renderer = nullptr;
        g_3dDevice.ReleaseAll();
        m_window.reset();
        TexelOffset = {};
        g_MapEnvironment = CMapEnvironment {};
    }

    // A 4 x 4 flat ground of grass with a full-light lightmap.
    void BuildGround()
    {
        SGndFile file = FlatGround(4, 4);
        std::fill(file.lightmaps[0].begin(), file.lightmaps[0].begin() + 64, 255);
        file.textureNames = { "grass.bmp" };
        CGndRes res;
        static_cast<SGndFile&>(res) = file;
        const float up[3] = { 0, 1, 0 }, white[3] = { 1, 1, 1 }, black[3] = { 0, 0, 0 };
        m_ground = std::make_unique<C3dGround15>();
        m_ground->Build(res, up, white, black);
    }

    // One frame looking straight down at the ground's centre from 200 above, the pixel in the
    // middle of the screen read back.
    std::uint32_t DrawnCentre()
    {
        CMatrix view;
        view.m = { 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 200 };
        g_Renderer->Clear(true);
        m_ground->Render(view, { 0, 0, 3, 3 }, true);
        EXPECT_TRUE(g_Renderer->DrawScene());
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(g_3dDevice.Device()->ReadBackBuffer(pixels));
        g_Renderer->Flip(false);
        return pixels.at(std::size_t(kGroundGlSize / 2) * kGroundGlSize + kGroundGlSize / 2) & 0xFFFFFFu;
    }

    std::unique_ptr<plat::Window> m_window;
    std::unique_ptr<C3dGround15> m_ground;
};

TEST_F(GroundGl, FlatGroundShowsItsTextureWithAndWithoutLightmaps)
{
    static bool s_groundGlLightmaps = true;
    CRenderer::SetLightmapOptionHook([] { return s_groundGlLightmaps; });
    for (const bool lightmaps : { true, false }) {
        s_groundGlLightmaps = lightmaps;
        BuildGround();
        EXPECT_TRUE(GroundGlNear(DrawnCentre(), kGroundGlGrass)) << "lightmaps " << lightmaps;
    }
}
