// The texel offset measured on an OpenGL device and kept in the settings store per renderer,
// driver and screen size.
#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/texeloffsetcache.h"
#include "glsupport.h"
#include "platform/display.h"
#include "platform/registry.h"
#include "rendererfixture.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kScreenSize = 128;

class GlTexelOffsetCache : public testing::Test {
protected:
    static void SetUpTestSuite() { HoldOffscreenGl(); }

    void SetUp() override
    {
        ResetDeviceGlobals();
        m_window = plat::CreateWindow(plat::WindowBackend::Sdl, plat::WindowOptions { "", 0, 0, kScreenSize, kScreenSize });
        ASSERT_NE(m_window, nullptr);
        const SDeviceGuid guid {};
        ASSERT_EQ(m_device.Init(m_window.get(), nullptr, &guid, nullptr, kInitBackBuffer), kD3dOk);
        // The store must be set before the first CreateRenderer, because that call looks up a kept
        // offset there and writes back what it measured.
        m_device.SetSettingsStore(&m_store);
    }
    void TearDown() override
    {
        // The device was initialised with the raw window pointer, so it is released while the
        // window still exists.
        m_device.ReleaseAll();
        m_window.reset();
        ResetDeviceGlobals();
    }

    // The offset start-up sets, in 1/256 texel.
    std::pair<float, float> StartUpOffset()
    {
        // Zeroed first, so an offset left from the previous call cannot pass for one that
        // CreateRenderer set. The renderer itself is dropped on return; only the global matters
        // here.
        TexelOffset = { 0.0f, 0.0f };
        std::unique_ptr<CRenderer> renderer(m_device.CreateRenderer());
        return { TexelOffset.u * 256, TexelOffset.v * 256 };
    }
    std::string ThisDevice() const
    {
        const plat::DeviceCaps& caps = m_device.Device()->Caps();
        return CTexelOffsetCache::DeviceName(caps.renderer, caps.driver, kScreenSize, kScreenSize);
    }

    // m_store takes its path from m_root and m_device keeps a pointer to m_store, so this
    // declaration order also gives the right order of destruction.
    TempInstallRoot m_root;
    plat::RegistryStore m_store { m_root.Path() / "registry.json" };
    std::unique_ptr<plat::Window> m_window;
    C3dDevice m_device;
};

TEST_F(GlTexelOffsetCache, AMeasurementIsKeptAndUsedUntilTheDeviceChanges)
{
    // Pixel centres meet texel centres half a texel in on this device.
    EXPECT_EQ(StartUpOffset(), std::make_pair(128.0f, 128.0f));
    CTexelOffsetCache cache(m_store);
    ASSERT_TRUE(cache.Find(ThisDevice()).has_value());
    EXPECT_EQ(cache.Find(ThisDevice())->u, 128u);
    EXPECT_FALSE(m_device.Device()->Caps().renderer.empty());

    struct Case {
        const char* what;
        std::string device;
        std::uint32_t u, v;
        std::pair<float, float> expected;
    };
    // The rows build on each other. The first leaves 64/192 under this device's name, yet the
    // second expects a fresh 128/128, so storing for another device must displace the earlier
    // entry. In the last row 256 would be a whole texel, one past the largest fraction, and is
    // measured again instead of being used.
    const Case cases[] = {
        { "kept for this device", ThisDevice(), 64, 192, { 64.0f, 192.0f } },
        { "kept for another driver", CTexelOffsetCache::DeviceName("x", "y", kScreenSize, kScreenSize), 64, 192,
            { 128.0f, 128.0f } },
        { "kept for another screen size", CTexelOffsetCache::DeviceName(m_device.Device()->Caps().renderer,
                                              m_device.Device()->Caps().driver, kScreenSize, kScreenSize + 4),
            64, 192, { 128.0f, 128.0f } },
        { "out of range", ThisDevice(), 256, 0, { 128.0f, 128.0f } },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(cache.Store(c.device, { c.u, c.v }));
        EXPECT_EQ(StartUpOffset(), c.expected) << c.what;
        // Whatever was found, the store now holds what this device uses.
        const auto kept = cache.Find(ThisDevice());
        ASSERT_TRUE(kept.has_value()) << c.what;
        // The kept value is in 1/256 texel like the expected one, so 64 compares with 64.0f
        // without scaling.
        EXPECT_EQ(float(kept->u), c.expected.first) << c.what;
    }
}

} // namespace
