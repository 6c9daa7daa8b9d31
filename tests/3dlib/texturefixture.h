#pragma once

#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "platform/device3d_headless.h"
#include "platform/devicetexture.h"
#include "platform/display.h"
#include "state/displaysettings.h"
#include "rendererfixture.h"
#include "support/headlessrendererfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// The process's device (g_3dDevice) on the headless device of a headless window, with the
// renderer as g_Renderer: what textures, surfaces and the texture manager use. Everything is
// put back at the end.
class HeadlessTextures : public HeadlessRendererFixture {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        ResetDeviceGlobals();
        ASSERT_TRUE(StartHeadlessRenderer(kWidth, kHeight));
    }
    void TearDown() override
    {
        g_TexMgr.ReleaseAll();
        CTexMgr::SetHooks({});
        g_textureDetailDivisor = 1;
        StopHeadlessRenderer();
        ResetDeviceGlobals();
    }

    plat::HeadlessDevice3D& Headless() { return static_cast<plat::HeadlessDevice3D&>(*g_3dDevice.Device()); }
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
