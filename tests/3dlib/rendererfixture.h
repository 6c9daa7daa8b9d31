#pragma once

#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "loggingdevice.h"
#include "platform/device3d_headless.h"
#include "platform/display.h"

#include <gtest/gtest.h>

#include <memory>

// Puts the process-wide values of the device back to their start-up values.
inline void ResetDeviceGlobals()
{
    TexelOffset = {};
    TextureMipmapFlags.descFlags = 0;
    TextureMipmapFlags.caps = 0;
    CanModulateAlphaAddColor = 0;
}

// A C3dDevice on a headless window whose platform device is the recording headless device
// behind a LoggingDevice, and a renderer on it (made directly, without the texel
// measurement). The device can two-stage lightmaps unless a test says otherwise.
class HeadlessRenderer : public testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        ResetDeviceGlobals();
        m_window = plat::CreateWindow(plat::WindowBackend::Headless, plat::WindowOptions { "", 0, 0, kWidth, kHeight });
        ASSERT_NE(m_window, nullptr);
        m_device.SetDeviceFactory([this](plat::Window&, int width, int height, std::string*) {
            auto logging = std::make_unique<LoggingDevice>(plat::CreateHeadlessDevice3D(width, height));
            m_log = logging.get();
            return logging;
        });
        const SDeviceGuid guid {};
        ASSERT_EQ(m_device.Init(m_window.get(), nullptr, &guid, nullptr, kInitBackBuffer), kD3dOk);
        CanModulateAlphaAddColor = 1;
        m_renderer = std::make_unique<CRenderer>(m_device);
        m_renderer->SetScreenSize(kWidth, kHeight);
        m_log->TakeLog();
    }
    void TearDown() override
    {
        m_renderer.reset();
        m_device.ReleaseAll();
        ResetDeviceGlobals();
    }

    plat::HeadlessDevice3D& Headless() { return static_cast<plat::HeadlessDevice3D&>(m_log->Inner()); }

    std::unique_ptr<plat::Window> m_window;
    C3dDevice m_device;
    LoggingDevice* m_log = nullptr;
    std::unique_ptr<CRenderer> m_renderer;
};
