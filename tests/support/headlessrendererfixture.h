#pragma once

#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "platform/device3d_headless.h"
#include "platform/display.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A test whose process device (g_3dDevice) runs on the headless device of a headless window,
// with a renderer over it as g_Renderer. Fixtures derive from it, start it in their set-up and
// stop it in their tear-down, after releasing what they made on the device.
class HeadlessRendererFixture : public testing::Test {
protected:
    // False when the window or the device could not be made.
    bool StartHeadlessRenderer(int width, int height)
    {
        m_window = plat::CreateWindow(plat::WindowBackend::Headless, plat::WindowOptions { "", 0, 0, width, height });
        if (!m_window) {
            return false;
        }
        g_3dDevice.SetDeviceFactory([](plat::Window&, int deviceWidth, int deviceHeight, std::string*) {
            return plat::CreateHeadlessDevice3D(deviceWidth, deviceHeight);
        });
        const SDeviceGuid guid {};
        if (g_3dDevice.Init(m_window.get(), nullptr, &guid, nullptr, kInitBackBuffer) != kD3dOk) {
            return false;
        }
        m_renderer = std::make_unique<CRenderer>(g_3dDevice);
        m_renderer->SetScreenSize(width, height);
        g_Renderer = m_renderer.get();
        return true;
    }

    void StopHeadlessRenderer()
    {
        g_Renderer = nullptr;
        m_renderer.reset();
        g_3dDevice.ReleaseAll();
        g_3dDevice.SetDeviceFactory(nullptr);
    }

    std::unique_ptr<plat::Window> m_window;
    std::unique_ptr<CRenderer> m_renderer;
};
