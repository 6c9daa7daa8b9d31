#pragma once

#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "platform/device3d_headless.h"
#include "platform/display.h"

#include <memory>
#include <string>

// A headless window with the process device (g_3dDevice) on its headless device and a
// renderer over it as g_Renderer, for tests and benchmarks that draw.
struct SHeadlessRenderer {
    std::unique_ptr<plat::Window> window;
    std::unique_ptr<CRenderer> renderer; // null when the window or the device could not be made
};

inline SHeadlessRenderer MakeHeadlessRenderer(int width, int height)
{
    SHeadlessRenderer made;
    made.window = plat::CreateWindow(plat::WindowBackend::Headless, plat::WindowOptions { "", 0, 0, width, height });
    if (!made.window) {
        return made;
    }
    g_3dDevice.SetDeviceFactory([](plat::Window&, int deviceWidth, int deviceHeight, std::string*) {
        return plat::CreateHeadlessDevice3D(deviceWidth, deviceHeight);
    });
    const SDeviceGuid guid {};
    if (g_3dDevice.Init(made.window.get(), nullptr, &guid, nullptr, kInitBackBuffer) != kD3dOk) {
        return made;
    }
    made.renderer = std::make_unique<CRenderer>(g_3dDevice);
    made.renderer->SetScreenSize(width, height);
    g_Renderer = made.renderer.get();
    return made;
}

// Undoes MakeHeadlessRenderer, once the caller has released what it made on the device:
// g_Renderer no longer points at the renderer, the renderer is gone and the process device is
// back to having no factory.
inline void CloseHeadlessRenderer(std::unique_ptr<CRenderer>& renderer)
{
    g_Renderer = nullptr;
    renderer.reset();
    g_3dDevice.ReleaseAll();
    g_3dDevice.SetDeviceFactory(nullptr);
}
