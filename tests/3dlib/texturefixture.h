#pragma once

#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "platform/device3d_headless.h"
#include "platform/devicetexture.h"
#include "platform/display.h"
#include "rendererfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// The process's device (g_3dDevice) on the headless device of a headless window, with the
// renderer as g_Renderer: what textures, surfaces and the texture manager use. Everything is
// put back at the end.
class HeadlessTextures : public testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        ResetDeviceGlobals();
        m_window = plat::CreateWindow(plat::WindowBackend::Headless, plat::WindowOptions { "", 0, 0, kWidth, kHeight });
        ASSERT_NE(m_window, nullptr);
        g_3dDevice.SetDeviceFactory([](plat::Window&, int width, int height, std::string*) {
            return plat::CreateHeadlessDevice3D(width, height);
        });
        const SDeviceGuid guid {};
        ASSERT_EQ(g_3dDevice.Init(m_window.get(), nullptr, &guid, nullptr, kInitBackBuffer), kD3dOk);
        m_renderer = std::make_unique<CRenderer>(g_3dDevice);
        m_renderer->SetScreenSize(kWidth, kHeight);
        g_Renderer = m_renderer.get();
    }
    void TearDown() override
    {
        g_TexMgr.ReleaseAll();
        CTexMgr::SetHooks({});
        g_TexMgr.SetDetailDivisor(1);
        g_Renderer = nullptr;
        m_renderer.reset();
        g_3dDevice.ReleaseAll();
        g_3dDevice.SetDeviceFactory(nullptr);
        ResetDeviceGlobals();
    }

    plat::HeadlessDevice3D& Headless() { return static_cast<plat::HeadlessDevice3D&>(*g_3dDevice.Device()); }

    std::unique_ptr<plat::Window> m_window;
    std::unique_ptr<CRenderer> m_renderer;
};

// The texels of one level of a texture, 16-bit formats widened to 32 bits.
inline std::vector<std::uint32_t> Texels(const CTexture& texture, std::uint32_t level = 0)
{
    plat::DeviceTexture* device = texture.DeviceTexture();
    std::vector<std::uint32_t> out;
    plat::TexLock lock;
    if (!device || !device->Lock(level, nullptr, lock)) {
        return out;
    }
    const std::uint32_t w = device->Width(level), h = device->Height(level);
    const int bytes = device->BytesPerTexel();
    out.resize(std::size_t(w) * h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint32_t texel = 0;
            std::memcpy(
                &texel, lock.bits + std::size_t(y) * lock.pitchBytes + std::size_t(x) * bytes, std::size_t(bytes));
            out[std::size_t(y) * w + x] = texel;
        }
    }
    device->Unlock();
    return out;
}

inline std::uint32_t TexelAt(const CTexture& texture, std::uint32_t x, std::uint32_t y, std::uint32_t level = 0)
{
    const std::vector<std::uint32_t> texels = Texels(texture, level);
    return texels.at(std::size_t(y) * texture.DeviceTexture()->Width(level) + x);
}
