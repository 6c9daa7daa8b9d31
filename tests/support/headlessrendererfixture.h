#pragma once

#include "support/headlessrenderer.h"

#include <gtest/gtest.h>

#include <memory>

// A test whose process device (g_3dDevice) runs on the headless device of a headless window,
// with a renderer over it as g_Renderer. Fixtures derive from it, start it in their set-up and
// stop it in their tear-down, after releasing what they made on the device.
class HeadlessRendererFixture : public testing::Test {
protected:
    // False when the window or the device could not be made.
    bool StartHeadlessRenderer(int width, int height)
    {
        SHeadlessRenderer made = MakeHeadlessRenderer(width, height);
        m_window = std::move(made.window);
        m_renderer = std::move(made.renderer);
        return m_renderer != nullptr;
    }

    void StopHeadlessRenderer()
    {
        CloseHeadlessRenderer(m_renderer);
    }

    std::unique_ptr<plat::Window> m_window;
    std::unique_ptr<CRenderer> m_renderer;
};
