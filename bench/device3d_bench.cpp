// Frame time of 20,000 textured, alpha-blended triangles drawn through the 3-D device, one
// draw call per quad grouped by texture as the renderer submits them, against plain OpenGL
// drawing the same triangles from one vertex buffer in one call. Each frame ends with
// glFinish so the figure includes the rasterisation. DeviceOverRaw draws the two frames in
// turn, so a machine whose load changes during the run still gives a fair ratio.

#include "platform/device3d_gl.h"
#include "platform/devicetexture.h"

// glcorearb.h declares the GL functions only when this macro is already defined, so it has to
// stand above each include that may pull that header in.
#define GL_GLEXT_PROTOTYPES 1
#include "rawgltarget.h"

#include <GL/glcorearb.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kQuads = 10000; // 20,000 triangles
// 10,000 quads over 8 textures give runs of 1,250 quads that share one texture.
constexpr int kTextures = 8;
constexpr float kQuadSize = 16.0f;

// Both forms hold the quads in the same order, four vertices each, so blending meets the same
// overlaps whichever one is drawn. In total there are 40,000 vertices and 60,000 indices.
struct Scene {
    // Quads as strips, sorted by texture; quad i uses texture i * kTextures / kQuads.
    std::vector<plat::TLVertex> strips;
    // The same quads in the form the GPU receives, with the indices of their triangles.
    std::vector<plat::TLVertex2> vertices;
    std::vector<std::uint32_t> indices;
};

// The fixed seed gives both renderers, and repeated runs with the same standard library, the same
// quads. The position ranges stop one quad size short of the window's edges, so no quad is
// clipped.
Scene MakeScene()
{
    Scene scene;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0.0f, kWidth - kQuadSize);
    std::uniform_real_distribution<float> y(0.0f, kHeight - kQuadSize);
    std::uniform_real_distribution<float> z(0.1f, 0.9f);
    for (int i = 0; i < kQuads; ++i) {
        // The three values are drawn in the order x, y, depth; changing that order changes the
        // whole scene.
        const float x0 = x(random), y0 = y(random), depth = z(random);
        const float x1 = x0 + kQuadSize, y1 = y0 + kQuadSize;
        // White at alpha 0xC0 (192 of 255, about 0.75) leaves the texture's colour as it is but
        // makes each quad blend with what lies under it.
        const std::uint32_t diffuse = 0xC0FFFFFFu;
        const plat::TLVertex v[4] = {
            { x0, y0, depth, 1.0f, diffuse, 0xFF000000u, 0.0f, 0.0f },
            { x1, y0, depth, 1.0f, diffuse, 0xFF000000u, 1.0f, 0.0f },
            { x0, y1, depth, 1.0f, diffuse, 0xFF000000u, 0.0f, 1.0f },
            { x1, y1, depth, 1.0f, diffuse, 0xFF000000u, 1.0f, 1.0f },
        };
        scene.strips.insert(scene.strips.end(), v, v + 4);
        // Taken before the quad's own vertices are appended, so it is the index of its first
        // corner: quad 3 has base 12 and the indices 12, 13, 14, 13, 14, 15.
        const auto base = std::uint32_t(scene.vertices.size());
        for (const plat::TLVertex& k : v) {
            scene.vertices.push_back({ k.x, k.y, k.z, k.rhw, k.diffuse, k.specular, k.u, k.v, 0, 0 });
        }
        // Splits the strip into its two triangles. They wind in opposite directions, so this list
        // needs face culling off, which is GL's default and is left so by RawScene.
        for (std::uint32_t k : { 0u, 1u, 2u, 1u, 2u, 3u }) {
            scene.indices.push_back(base + k);
        }
    }
    return scene;
}

// Built at the first call and kept until the program ends, so every scene object draws the same
// data and may hold the reference.
const Scene& TheScene()
{
    static const Scene scene = MakeScene();
    return scene;
}

// Writes an opaque 1555 pattern that the seed shifts, so the textures differ. Texel (1, 0) with
// seed 1 is 7 + 911 = 918, stored as 0x8396. If the lock fails, the texture is left as it was.
void FillTexture(plat::DeviceTexture& texture, std::uint16_t seed)
{
    plat::TexLock lock;
    if (!texture.Lock(0, nullptr, lock)) {
        return;
    }
    for (std::uint32_t y = 0; y < texture.Height(); ++y) {
        for (std::uint32_t x = 0; x < texture.Width(); ++x) {
            const std::uint16_t texel = std::uint16_t(0x8000u | ((x * 7 + y * 3 + seed * 911u) & 0x7FFFu));
            // Rows are stepped by the pitch in bytes, which may exceed the width times 2; memcpy
            // makes no demand on the alignment of the target.
            std::memcpy(lock.bits + y * lock.pitchBytes + x * 2, &texel, 2);
        }
    }
    texture.Unlock();
}

// GL copies the source text, so the string need only live through the call. The caller owns the
// returned shader.
GLuint Compile(GLenum type, const std::string& source)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The scene through the device, on its own window and context.
class DeviceScene {
public:
    // Without a window or a device the constructor stops early and Ready() is false; Frame may be
    // called only when Ready() is true.
    DeviceScene()
        : m_window(MakeBenchWindow(kWidth, kHeight))
    {
        std::string error;
        m_device = m_window ? plat::CreateGlDevice3D(m_window, kWidth, kHeight, &error) : nullptr;
        if (!m_device) {
            return;
        }
        // Relies on the device's creation leaving its context current. It is kept because a
        // RawScene alive at the same time makes its own context current.
        m_context = SDL_GL_GetCurrentContext();
        for (int i = 0; i < kTextures; ++i) {
            m_textures.push_back(m_device->CreateTexture(64, 64, plat::TexFormat::Argb1555, 1));
            FillTexture(*m_textures.back(), std::uint16_t(i));
        }
        m_device->SetRenderState(plat::RenderState::CullMode, std::uint32_t(plat::CullMode::None));
        m_device->SetRenderState(plat::RenderState::AlphaBlendEnable, 1);
        m_device->SetStageState(0, plat::StageState::MinFilter, std::uint32_t(plat::TextureFilter::Linear));
        m_device->SetStageState(0, plat::StageState::MagFilter, std::uint32_t(plat::TextureFilter::Linear));
        // Multiplies the texture's alpha by the vertex's, as the raw scene's fragment shader does,
        // so that both blend with the same alpha.
        m_device->SetStageState(0, plat::StageState::AlphaOp, std::uint32_t(plat::TextureOp::Modulate));
        m_device->SetStageState(0, plat::StageState::AlphaArg2, plat::kArgDiffuse);
    }
    // The order matters: the device's context is made current first, then the textures go before
    // the device that made them, and the device before its window.
    ~DeviceScene()
    {
        if (m_device) {
            SDL_GL_MakeCurrent(m_window, m_context);
        }
        m_textures.clear();
        m_device.reset();
        if (m_window) {
            SDL_DestroyWindow(m_window);
        }
    }
    bool Ready() const { return m_device != nullptr; }

    void Frame()
    {
        SDL_GL_MakeCurrent(m_window, m_context);
        const Scene& scene = TheScene();
        m_device->Clear(true, 0xFF000000u, true, 1.0f);
        m_device->BeginScene();
        // Quads 0 to 1249 use texture 0, quad 1250 starts texture 1, and quad 9999 gives 79992 /
        // 10000 = 7, the last one.
        for (int i = 0; i < kQuads; ++i) {
            // The renderer sets texture and blend factors for every entry of its list.
            m_device->SetTexture(0, m_textures[std::size_t(i) * kTextures / kQuads].get());
            m_device->SetRenderState(plat::RenderState::SrcBlend, std::uint32_t(plat::BlendFactor::SrcAlpha));
            m_device->SetRenderState(plat::RenderState::DestBlend, std::uint32_t(plat::BlendFactor::InvSrcAlpha));
            m_device->Draw(plat::Topology::TriangleStrip, &scene.strips[std::size_t(i) * 4], 4);
        }
        m_device->EndScene();
        // Waiting here also keeps this frame's drawing out of the time of the raw frame that
        // follows in DeviceOverRaw.
        glFinish();
    }

private:
    SDL_Window* m_window;
    SDL_GLContext m_context = nullptr;
    std::unique_ptr<plat::Device3D> m_device;
    std::vector<std::unique_ptr<plat::DeviceTexture>> m_textures;
};

// The least a GL program must do for the same picture: one program, one texture, one upload
// of the vertices and one indexed draw per frame into a back buffer like the device's.
class RawScene {
public:
    RawScene()
        : m_target(kWidth, kHeight)
    {
        if (!m_target.Ready()) {
            return;
        }

        std::vector<std::uint16_t> texels(64 * 64);
        // The same pattern as FillTexture with seed 0, column i % 64 and row i / 64. The largest
        // sum is 63 * 10 = 630, so no mask is needed to keep bit 15 for alpha.
        for (std::uint32_t i = 0; i < texels.size(); ++i) {
            texels[i] = std::uint16_t(0x8000u | ((i % 64) * 7 + (i / 64) * 3));
        }
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, 64, 64, 0, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

        m_program = glCreateProgram();
        // Uses the device's own vertex shader, so the uniform uTarget and the attribute locations
        // below must agree with it, and the fragment shader's inputs must match its outputs by
        // name.
        const GLuint vertex = Compile(GL_VERTEX_SHADER, plat::GlVertexShaderSource());
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, R"(#version 330 core
in vec4 vDiffuse;
in vec2 vUV0;
uniform sampler2D uTex0;
out vec4 fragColor;
void main() { fragColor = texture(uTex0, vUV0) * vDiffuse; }
)");
        glAttachShader(m_program, vertex);
        glAttachShader(m_program, fragment);
        glLinkProgram(m_program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        glUseProgram(m_program);
        // glUniform2f acts on the program in use, hence after glUseProgram. The sampler uTex0
        // keeps its initial value 0, the unit the texture is bound to.
        glUniform2f(glGetUniformLocation(m_program, "uTarget"), float(kWidth), float(kHeight));

        const GLsizei stride = sizeof(plat::TLVertex2);
        glGenVertexArrays(1, &m_vertexArray);
        glBindVertexArray(m_vertexArray);
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glGenBuffers(1, &m_indexBuffer);
        // The vertex array records this binding, so it must be bound first.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        // Diffuse follows the four position floats at byte 16. GL_BGRA matches the byte order of a
        // packed ARGB word on a little-endian machine and requires normalised unsigned bytes.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
        glEnableVertexAttribArray(3);
        // The first texture coordinates start at byte 24, after diffuse and specular; these
        // offsets must follow any change to TLVertex2.
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
        const Scene& scene = TheScene();
        // The indices never change, so they are uploaded once here, outside the timed frames.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(scene.indices.size() * sizeof(std::uint32_t)),
            scene.indices.data(), GL_STATIC_DRAW);

        // These states belong to the context and Frame changes none of them, so setting them once
        // is enough.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DITHER);
    }
    ~RawScene()
    {
        if (!m_target.Ready()) {
            return;
        }
        // Another scene's context may be current, and the names below mean something only in this
        // one.
        m_target.MakeCurrent();
        glDeleteProgram(m_program);
        glDeleteBuffers(1, &m_indexBuffer);
        glDeleteBuffers(1, &m_buffer);
        glDeleteVertexArrays(1, &m_vertexArray);
        glDeleteTextures(1, &m_texture);
    }
    bool Ready() const { return m_target.Ready(); }

    void Frame()
    {
        m_target.MakeCurrent();
        const Scene& scene = TheScene();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Relies on m_buffer still being bound to GL_ARRAY_BUFFER since the constructor. Giving
        // the buffer a new store each frame lets the driver avoid waiting for a draw that still
        // reads the old one.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scene.vertices.size() * sizeof(plat::TLVertex2)),
            scene.vertices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(scene.indices.size()), GL_UNSIGNED_INT, nullptr);
        glFinish();
    }

private:
    // Destroyed only after the destructor's body has run, so the context still exists while the GL
    // objects are deleted.
    RawGlTarget m_target;
    GLuint m_vertexArray = 0, m_buffer = 0, m_indexBuffer = 0;
    GLuint m_texture = 0, m_program = 0;
};

// SceneType needs Ready() and Frame(). The scene is made before the loop, so its setup is not
// timed.
template <class SceneType> void Frames(benchmark::State& state)
{
    SceneType scene;
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    for (auto _ : state) {
        scene.Frame();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// <chrono> cannot be compiled with the CP949 execution character set; SDL's counter serves.
double SecondsBetween(std::uint64_t from, std::uint64_t to)
{
    return double(to - from) / double(SDL_GetPerformanceFrequency());
}

// Both scenes live side by side, each Frame switching to its own context, and that switch is part
// of its time.
void DeviceOverRaw(benchmark::State& state)
{
    RawScene raw;
    DeviceScene device;
    if (!raw.Ready() || !device.Ready()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    double rawMs = 0, deviceMs = 0;
    for (auto _ : state) {
        const std::uint64_t start = SDL_GetPerformanceCounter();
        raw.Frame();
        const std::uint64_t middle = SDL_GetPerformanceCounter();
        device.Frame();
        const std::uint64_t end = SDL_GetPerformanceCounter();
        rawMs += 1000.0 * SecondsBetween(start, middle);
        deviceMs += 1000.0 * SecondsBetween(middle, end);
        // Only the device's frame counts as the iteration's time, so the minimum time is filled by
        // device frames alone; the raw frame shows up in the counters.
        state.SetIterationTime(SecondsBetween(middle, end));
    }
    const double frames = double(state.iterations());
    state.counters["raw_ms"] = rawMs / frames;
    state.counters["device_ms"] = deviceMs / frames;
    // A ratio of the summed times: 6 ms against 2 ms a frame gives 3, and above 1 the device is
    // the slower.
    state.counters["ratio"] = deviceMs / rawMs;
}

} // namespace

// Wall time, because waiting in glFinish need not use this thread's CPU time.
BENCHMARK(Frames<RawScene>)->Name("RawGlOneCall")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Frames<DeviceScene>)->Name("DeviceBatches")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(DeviceOverRaw)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4.0);
BENCHMARK_MAIN();
