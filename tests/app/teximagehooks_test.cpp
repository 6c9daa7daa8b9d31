// The texture manager gets its images from the picture resources of the process's resource
// manager, through the hooks the start-up installs.
#include "app/teximagehooks.h"

#include "3dlib/3ddevice.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "app/resourcetypes.h"
#include "platform/device3d_headless.h"
#include "platform/display.h"
#include "resource/resmgr.h"
#include "support/bmpwriter.h"
#include "support/tempinstallroot.h"
#include "support/tgawriter.h"

#include <gtest/gtest.h>

namespace {

class TexImageHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = plat::CreateWindow(plat::WindowBackend::Headless, plat::WindowOptions { "", 0, 0, 64, 48 });
        ASSERT_NE(m_window, nullptr);
        g_3dDevice.SetDeviceFactory([](plat::Window&, int width, int height, std::string*) {
            return plat::CreateHeadlessDevice3D(width, height);
        });
        const SDeviceGuid guid {};
        ASSERT_EQ(g_3dDevice.Init(m_window.get(), nullptr, &guid, nullptr, kInitBackBuffer), kD3dOk);
        RegisterResourceTypes(InstanceCResMgr());
        InstallTexImageHooks();
        const std::vector<std::uint8_t> bmp = WriteBmp24(3, 2, std::vector<std::uint32_t>(6, 0x336699));
        const std::string bytes(bmp.begin(), bmp.end());
        m_root.WriteFile("data/texture/a.bmp", bytes);
        m_root.WriteFile("data/texture/held.bmp", bytes);
    }
    void TearDown() override
    {
        g_TexMgr.ReleaseAll();
        CTexMgr::SetHooks({});
        InstanceCResMgr().UnloadAll();
        g_3dDevice.ReleaseAll();
        g_3dDevice.SetDeviceFactory(nullptr);
    }

    TempInstallRoot m_root;
    std::unique_ptr<plat::Window> m_window;
};

TEST_F(TexImageHooksTest, TexturesAreMadeFromPictureResourcesWhichGoAfterwards)
{
    CTexture* texture = g_TexMgr.GetTexture("a.bmp", false, true);
    ASSERT_NE(texture, &CTexture::Default());
    EXPECT_EQ(texture->UsedWidth(), 3u);
    EXPECT_EQ(texture->UsedHeight(), 2u);
    EXPECT_EQ(InstanceCResMgr().CachedCount(), 0u);

    // A picture somebody holds stays cached.
    CRes* held = InstanceCResMgr().Get("held.bmp");
    ASSERT_NE(held, nullptr);
    held->AddRef();
    ASSERT_NE(g_TexMgr.GetTexture("held.bmp", false, true), &CTexture::Default());
    EXPECT_EQ(InstanceCResMgr().Get("held.bmp"), held);
    EXPECT_EQ(held->GetRefCount(), 1);
    held->Release();

    // A name no picture answers gets the placeholder, not a picture.
    EXPECT_EQ(g_TexMgr.GetTexture("missing.bmp", false, true)->UsedWidth(), 1u);
}

// Effects name their textures below "effect\"; the pictures lie below "data\texture\effect\".
// One that is missing is reported once, however many frames ask for it.
TEST_F(TexImageHooksTest, EffectTexturesComeFromTheTextureFolderAndAMissingOneIsReportedOnce)
{
    const std::vector<std::uint8_t> tga = WriteTga(4, 4, 32, std::vector<std::uint32_t>(16, 0xFF20C0E0u));
    m_root.WriteFile("data/texture/effect/Ring_Blue.tga", std::string(tga.begin(), tga.end()));
    EXPECT_EQ(g_TexMgr.GetTexture("effect\\ring_blue.tga", false, false)->UsedWidth(), 4u);

    testing::internal::CaptureStderr();
    const CTexture* missing = g_TexMgr.GetTexture("effect\\gone_white.tga", false, false);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(g_TexMgr.GetTexture("effect\\gone_white.tga", false, false), missing);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Resource File Loading fail: texture\\effect\\gone_white.tga\n");
    EXPECT_EQ(missing->UsedWidth(), 1u);
}

} // namespace
