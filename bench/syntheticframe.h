#pragma once

// The synthetic game frame of the renderer benchmark, shared with the benchmarks that measure
// their share of such a frame: an 800 x 600 frame on the OpenGL device of an offscreen window
// (1,600 ground quads over 40 textures with their lightmaps in the two-texture path, 800 sprite
// quads on 8 cache pages in the blended list, 200 additive quads, 300 screen quads).

#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/texture.h"
#include "platform/device3d_gl.h"
#include "platform/devicetexture.h"
#include "platform/display.h"

#define GL_GLEXT_PROTOTYPES 1
#include "percentile.h"
#include "rawgltarget.h"

#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace bench {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// <chrono> cannot be compiled with the CP949 execution character set; SDL's counter serves.
inline double MsBetween(std::uint64_t from, std::uint64_t to)
{
    return 1000.0 * double(to - from) / double(SDL_GetPerformanceFrequency());
}

// One quad of the frame: where it goes, its textures and the list it is queued in.
struct SFrameQuad {
    float x, y, w, h, rhw;
    std::uint32_t diffuse;
    int texture0, texture1; // indices into the frame's textures; -1 for none
    std::uint32_t flags; // render flags; 0x800 marks the two-texture ground
};

struct SFrame {
    std::vector<SFrameQuad> quads;
    // Texture groups: 40 ground, 16 lightmaps, 8 sprite pages, 4 additive, 4 interface.
    static constexpr int kGround = 0, kLightmaps = 40, kPages = 56, kAdditive = 64, kInterface = 68, kTextures = 72;
};

inline SFrame MakeFrame()
{
    SFrame frame;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 1600; ++i) {
        const float x = float(i % 40) * 20.0f, y = float(i / 40) * 15.0f;
        frame.quads.push_back(
            { x, y, 20, 15, 0.01f, 0xFFFFFFFFu, SFrame::kGround + i % 40, SFrame::kLightmaps + i % 16, 0x800 });
    }
    for (int i = 0; i < 800; ++i) {
        frame.quads.push_back({ unit(random) * (kWidth - 32), unit(random) * (kHeight - 48), 32, 48,
            0.01f + unit(random) * 0.09f, 0xFFFFFFFFu, SFrame::kPages + i % 8, -1, 0x1 });
    }
    for (int i = 0; i < 200; ++i) {
        frame.quads.push_back({ unit(random) * (kWidth - 64), unit(random) * (kHeight - 64), 64, 64,
            0.01f + unit(random) * 0.09f, 0x80FFFFFFu, SFrame::kAdditive + i % 4, -1, 0x3 });
    }
    for (int i = 0; i < 300; ++i) {
        frame.quads.push_back({ float(i % 20) * 40.0f, 400.0f + float(i / 20) * 12.0f, 40, 12, 1.0f, 0xFFFFFFFFu,
            SFrame::kInterface + (i / 10) % 4, -1, 0x201 });
    }
    return frame;
}

inline const SFrame& TheFrame()
{
    static const SFrame frame = MakeFrame();
    return frame;
}

inline std::vector<std::uint16_t> TextureTexels(int index, std::uint32_t size)
{
    std::vector<std::uint16_t> texels(std::size_t(size) * size);
    for (std::uint32_t i = 0; i < texels.size(); ++i) {
        texels[i] = std::uint16_t(0x8000u | ((i % size) * 7 + (i / size) * 3 + std::uint32_t(index) * 911u) % 0x7FFF);
    }
    return texels;
}

// Corners of a quad in the order that keeps it under clockwise culling.
inline void Corners(const SFrameQuad& q, float out[4][4])
{
    const float c[4][4]
        = { { q.x, q.y, 0, 0 }, { q.x, q.y + q.h, 0, 1 }, { q.x + q.w, q.y, 1, 0 }, { q.x + q.w, q.y + q.h, 1, 1 } };
    std::memcpy(out, c, sizeof c);
}

// The device and renderer as start-up makes them, on a window of the bench's own: the OpenGL
// device of an offscreen window, or the headless device, which draws nothing and so leaves the
// program's own CPU time alone in a frame.
class RendererSetup {
public:
    // On `device` (g_3dDevice by default, so that code drawing through the globals reaches it).
    RendererSetup(int width, int height, bool calibrate, C3dDevice& device = g_3dDevice, bool headless = false)
        : m_device(device)
        , m_sdlWindow(headless ? nullptr : MakeBenchWindow(width, height))
        , m_window(plat::CreateWindow(plat::WindowBackend::Headless, { "", 0, 0, width, height }))
    {
        if (headless) {
            m_device.SetDeviceFactory([](plat::Window&, int w, int h, std::string*) {
                return plat::CreateHeadlessDevice3D(w, h);
            });
        } else if (m_sdlWindow) {
            m_device.SetDeviceFactory([this](plat::Window&, int w, int h, std::string* error) {
                return plat::CreateGlDevice3D(m_sdlWindow, w, h, error);
            });
        } else {
            return;
        }
        const SDeviceGuid guid {};
        if (m_device.Init(m_window.get(), nullptr, &guid, nullptr, kInitBackBuffer) != kD3dOk) {
            return;
        }
        m_context = SDL_GL_GetCurrentContext();
        if (calibrate) {
            m_renderer.reset(m_device.CreateRenderer());
        } else {
            CanModulateAlphaAddColor = 1;
            m_renderer = std::make_unique<CRenderer>(m_device);
            m_renderer->SetScreenSize(width, height);
        }
    }
    ~RendererSetup()
    {
        if (m_renderer) {
            MakeCurrent();
        }
        m_textures.clear();
        m_renderer.reset();
        m_device.ReleaseAll();
        if (m_sdlWindow) {
            SDL_DestroyWindow(m_sdlWindow);
        }
    }
    bool Ready() const { return m_renderer != nullptr; }
    void MakeCurrent()
    {
        if (m_sdlWindow) {
            SDL_GL_MakeCurrent(m_sdlWindow, m_context);
        }
    }
    // Waits until the OpenGL device has drawn what it was given; nothing to wait for headless.
    void Finish()
    {
        if (m_sdlWindow) {
            glFinish();
        }
    }

    C3dDevice& m_device;
    std::unique_ptr<CRenderer> m_renderer;
    std::vector<std::unique_ptr<CTexture>> m_textures;

private:
    SDL_Window* m_sdlWindow;
    SDL_GLContext m_context = nullptr;
    std::unique_ptr<plat::Window> m_window;
};

class RendererScene {
public:
    RendererScene()
        : m_setup(kWidth, kHeight, false)
    {
        if (!m_setup.Ready()) {
            return;
        }
        for (int i = 0; i < SFrame::kTextures; ++i) {
            const std::uint32_t size = i >= SFrame::kPages && i < SFrame::kAdditive ? 256 : 64;
            auto texture = m_setup.m_device.Device()->CreateTexture(size, size, plat::TexFormat::Argb1555, 1);
            plat::TexLock lock;
            texture->Lock(0, nullptr, lock);
            const auto texels = TextureTexels(i, size);
            std::memcpy(lock.bits, texels.data(), texels.size() * 2);
            texture->Unlock();
            m_setup.m_textures.push_back(std::make_unique<CTexture>(std::move(texture), m_setup.m_device));
        }
    }
    bool Ready() const { return m_setup.Ready(); }

    CRenderer& Renderer() { return *m_setup.m_renderer; }

    // One frame; `overlay` queues more between the frame's quads and the scene drawing.
    void Frame(const std::function<void()>& overlay = {})
    {
        m_setup.MakeCurrent();
        CRenderer& r = *m_setup.m_renderer;
        auto texture = [&](int i) { return i < 0 ? nullptr : m_setup.m_textures[std::size_t(i)].get(); };
        r.Clear(true);
        for (const SFrameQuad& q : TheFrame().quads) {
            float c[4][4];
            Corners(q, c);
            if (q.flags == 0x800) {
                SQuadPrim2* quad = r.BorrowQuadPrimitive2();
                for (int i = 0; i < 4; ++i) {
                    quad->quad[i]
                        = { c[i][0], c[i][1], 0.9f, q.rhw, q.diffuse, 0xFF000000u, c[i][2], c[i][3], c[i][2], c[i][3] };
                }
                quad->texture0 = texture(q.texture0);
                quad->texture1 = texture(q.texture1);
                r.AddPrimitive2(quad, 0);
                continue;
            }
            SQuadPrim* quad = r.BorrowQuadPrimitive();
            for (int i = 0; i < 4; ++i) {
                quad->quad[i] = { c[i][0], c[i][1], 0.5f, q.rhw, q.diffuse, 0xFF000000u, c[i][2], c[i][3] };
            }
            quad->texture = texture(q.texture0);
            r.AddPrimitive(quad, q.flags);
        }
        if (overlay) {
            overlay();
        }
        r.DrawScene();
        glFinish();
    }

private:
    RendererSetup m_setup;
};

} // namespace bench
