// The renderer's cost per frame.
//
// GameFrameOverRaw: a synthetic game frame at 800 x 600 on the OpenGL device of an offscreen
// window (1,600 ground quads over 40 textures with their lightmaps in the two-texture path,
// 800 sprite quads on 8 cache pages in the blended list, 200 additive quads, 300 screen
// quads), queued, drawn by DrawScene and finished with glFinish; against the least raw
// OpenGL doing the same work: the same vertices in the same order, uploaded once per frame,
// drawn run by run with a texture bind and a draw call wherever the texture changes. Both
// are timed frame by frame in turn; the counters give the medians of 100 frames and their
// ratio (goal: at most 1.3).
//
// QueueSide: 10,000 quads (half in keyed lists) borrowed, queued and put through DrawScene's
// sorts and states on a device that draws nothing; the counter allocs_per_frame counts heap
// allocations in steady state (goal: 0; time goal: under 1 ms).
//
// Calibration: the texel offset measurement at start-up (goal: under 0.5 s).

#include "countingnew.h"
#include "framecost.h"
#include "platform/devicestates.h"
#include "syntheticframe.h"

#include <GL/glcorearb.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>

namespace {

using namespace bench;

// The same frame through plain OpenGL: the quads in the renderer's draw order, one upload,
// a draw call per run of equal textures and states.
class RawScene {
public:
    // The fixed work is done once here: textures, programs, vertex layout and run list, so that
    // Frame is left with the upload and the draws. Without a context it stops before the first GL
    // call. The vertex array and buffer stay bound in this context, and Frame relies on that.
    RawScene()
        : m_target(kWidth, kHeight)
    {
        if (!m_target.Ready()) {
            return;
        }
        // GL_DITHER is on by default in a new context, so it has to be switched off explicitly.
        glDisable(GL_DITHER);

        for (int i = 0; i < SFrame::kTextures; ++i) {
            // Indices from kPages up to, but not including, kAdditive get 256 x 256 texels, the
            // others 64 x 64. The names are stored in index order because a run's texture numbers
            // index m_textures directly.
            const std::uint32_t size = i >= SFrame::kPages && i < SFrame::kAdditive ? 256 : 64;
            GLuint name = 0;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            const auto texels = TextureTexels(i, size);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, GLsizei(size), GLsizei(size), 0, GL_BGRA,
                GL_UNSIGNED_SHORT_1_5_5_5_REV, texels.data());
            // Only level 0 is uploaded. The default minifying filter wants mipmaps and would leave
            // the texture incomplete, so the level range and the filter are both set.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            m_textures.push_back(name);
        }
        // Unit 1 both adds its colour and scales the lit base by its alpha: with t1.rgb 0.1, t1.a
        // 0.5 and c.rgb 0.8 the result is 0.1 + 0.4 = 0.5. The output alpha comes from the base
        // alone.
        m_ground = Program(R"(
    vec4 t0 = texture(uTex0, vUV0);
    vec4 t1 = texture(uTex1, vUV1);
    vec4 c = t0 * vDiffuse;
    fragColor = vec4(clamp(t1.rgb + t1.a * c.rgb, 0.0, 1.0), c.a);
)");
        // Drops fragments whose alpha would round to 0 of 255. This matters for the additive pass
        // too: its ONE, ONE blend ignores alpha and would otherwise add the colour of transparent
        // texels.
        m_sprite = Program(R"(
    vec4 c = texture(uTex0, vUV0) * vDiffuse;
    if (c.a * 255.0 < 0.5) discard;
    fragColor = c;
)");
        glGenVertexArrays(1, &m_vertexArray);
        glBindVertexArray(m_vertexArray);
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        const GLsizei stride = sizeof(plat::TLVertex2);
        // The offsets follow TLVertex2: four position floats at 0, diffuse at 16, the two texture
        // coordinate pairs at 24 and 32. Location 2 stays disabled, which skips the specular
        // colour at 20. A change to that struct must be repeated here.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        // GL_BGRA as the size reads a 0xAARRGGBB colour as it lies in little-endian memory, blue
        // first, and GL_TRUE scales its bytes to 0..1.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
        BuildRuns();
    }
    // This body runs before m_target is destroyed, so the context still exists for the deletions.
    // The early return covers a constructor that created nothing.
    ~RawScene()
    {
        if (!m_target.Ready()) {
            return;
        }
        // Another context may be current by now, and GL deletes names in whichever context is
        // current.
        m_target.MakeCurrent();
        glDeleteProgram(m_ground);
        glDeleteProgram(m_sprite);
        glDeleteTextures(GLsizei(m_textures.size()), m_textures.data());
        glDeleteBuffers(1, &m_buffer);
        glDeleteVertexArrays(1, &m_vertexArray);
    }
    bool Ready() const { return m_target.Ready(); }

    // Replays the prepared runs. Blend, depth and program state carry over from run to run and
    // from frame to frame, so each pass's first run sets all of it.
    void Frame()
    {
        m_target.MakeCurrent();
        glClearColor(0, 0, 0, 1);
        // glClear obeys the depth mask, and the blended passes leave it off. Without this line the
        // depth buffer would keep the previous frame's values.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // One upload holds the vertices of all passes; the runs then address it by first vertex
        // and count. It goes to the buffer left bound by the constructor.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(plat::TLVertex2)), m_vertices.data(),
            GL_STREAM_DRAW);
        for (const Run& run : m_runs) {
            if (run.newState) {
                glUseProgram(run.ground ? m_ground : m_sprite);
                run.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
                glDepthMask(run.depthWrite);
                if (run.blend) {
                    glEnable(GL_BLEND);
                    glBlendFunc(run.src, run.dest);
                } else {
                    glDisable(GL_BLEND);
                }
            }
            // The run before may have left unit 1 active, so unit 0 is selected again before the
            // bind.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m_textures[std::size_t(run.texture0)]);
            // A negative texture1 means no second texture. Unit 1 then keeps its old binding,
            // which the sprite program does not sample.
            if (run.texture1 >= 0) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, m_textures[std::size_t(run.texture1)]);
            }
            glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
        }
        // Waits until the GPU is done, so that the caller's clock covers the drawing and not just
        // the submission.
        glFinish();
    }

private:
    // A stretch of consecutive vertices drawn with one call. newState is set on the first run of a
    // pass only; for later runs the state fields repeat what is already in force.
    struct Run {
        bool newState, ground, depthTest, blend;
        GLboolean depthWrite;
        GLenum src, dest;
        int texture0, texture1;
        std::size_t first, count;
    };

    // Links the shared vertex shader with a fragment shader made from body. Uniform values belong
    // to the program object, so setting them once here is enough, but the program must be in use
    // while they are set.
    GLuint Program(const char* body)
    {
        const GLuint program = glCreateProgram();
        auto compile = [&](GLenum type, const std::string& source) {
            const GLuint shader = glCreateShader(type);
            const char* text = source.c_str();
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            // An attached shader is only marked here; GL frees it when the program is deleted, so
            // no shader names need keeping.
            glDeleteShader(shader);
        };
        compile(GL_VERTEX_SHADER, plat::GlVertexShaderSource());
        // The prologue opens main and the closing brace is appended, so body holds statements
        // only. Its in names have to match the vertex shader's outputs.
        compile(GL_FRAGMENT_SHADER,
            std::string("#version 330 core\nin vec4 vDiffuse;\nin vec4 vSpecular;\nin vec2 vUV0;\nin vec2 vUV1;\n"
                        "uniform sampler2D uTex0;\nuniform sampler2D uTex1;\nout vec4 fragColor;\nvoid main()\n{\n")
                + body + "}\n");
        glLinkProgram(program);
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "uTex0"), 0);
        // The sprite body never reads uTex1, so its location may be -1, a value glUniform1i
        // silently ignores.
        glUniform1i(glGetUniformLocation(program, "uTex1"), 1);
        glUniform2f(glGetUniformLocation(program, "uTarget"), float(kWidth), float(kHeight));
        return program;
    }

    // The quads in the renderer's order: ground sorted by its texture pair; sprites and
    // additive quads far first; the screen quads as queued.
    void BuildRuns()
    {
        const auto& quads = TheFrame().quads;
        // Compares the whole flag word, not single bits: picking 0x1 takes neither 0x3 nor 0x201.
        // Queue order is kept within each list.
        auto pick = [&](std::uint32_t flags) {
            std::vector<const SFrameQuad*> out;
            for (const SFrameQuad& q : quads) {
                if (q.flags == flags) {
                    out.push_back(&q);
                }
            }
            return out;
        };
        auto ground = pick(0x800);
        // Brings equal texture pairs together so that they merge into one run: (2, 9) comes before
        // (3, 1). Being stable, it leaves quads of the same pair in queue order.
        std::stable_sort(ground.begin(), ground.end(),
            [](auto* a, auto* b) { return std::pair(a->texture0, a->texture1) < std::pair(b->texture0, b->texture1); });
        auto sprites = pick(0x1);
        auto additive = pick(0x3);
        // rhw is the reciprocal of w, so ascending order is far to near: 0.01 (w = 100) is drawn
        // before 0.05 (w = 20). Texture changes are not minimised here, since alpha blending
        // depends on the order.
        for (auto* list : { &sprites, &additive }) {
            std::stable_sort(list->begin(), list->end(), [](auto* a, auto* b) { return a->rhw < b->rhw; });
        }
        const auto screen = pick(0x201);
        struct Pass {
            const std::vector<const SFrameQuad*>* quads;
            bool ground, depthTest, blend;
            GLboolean depthWrite;
            GLenum src, dest;
        };
        // The order of the rows is the draw order. Only the ground writes depth; sprites and
        // additive quads are tested against it, and screen quads skip the test and so land on top.
        const Pass passes[] = {
            { &ground, true, true, false, GL_TRUE, GL_ONE, GL_ZERO },
            { &sprites, false, true, true, GL_FALSE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA },
            { &additive, false, true, true, GL_FALSE, GL_ONE, GL_ONE },
            { &screen, false, false, true, GL_FALSE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA },
        };
        for (const Pass& pass : passes) {
            bool newState = true;
            for (const SFrameQuad* q : *pass.quads) {
                float c[4][4];
                Corners(*q, c);
                const std::size_t first = m_vertices.size();
                // Two triangles, 0-1-2 and 2-1-3, sharing the edge between corners 1 and 2. Each
                // quad therefore takes six vertices, the step by which count grows.
                for (int k : { 0, 1, 2, 2, 1, 3 }) {
                    m_vertices.push_back({ c[k][0], c[k][1], pass.ground ? 0.9f : 0.5f, q->rhw, q->diffuse, 0xFF000000u,
                        c[k][2], c[k][3], c[k][2], c[k][3] });
                }
                // newState is tested first, which keeps back() off an empty list and stops a run
                // from reaching across passes with different states. Within a pass, pairs (4, 9),
                // (4, 9), (5, 9) give runs of 12 and 6 vertices.
                if (!newState && m_runs.back().texture0 == q->texture0 && m_runs.back().texture1 == q->texture1) {
                    m_runs.back().count += 6;
                    continue;
                }
                m_runs.push_back({ newState, pass.ground, pass.depthTest, pass.blend, pass.depthWrite, pass.src,
                    pass.dest, q->texture0, q->texture1, first, 6 });
                newState = false;
            }
        }
    }

    RawGlTarget m_target;
    GLuint m_vertexArray = 0, m_buffer = 0;
    GLuint m_ground = 0, m_sprite = 0;
    std::vector<GLuint> m_textures;
    std::vector<plat::TLVertex2> m_vertices;
    std::vector<Run> m_runs;
};

// Raw and renderer frames alternate, so a drift in machine speed touches both sides alike. There
// is no warm-up; the medians keep a few slow first frames from weighing much.
void GameFrameOverRaw(benchmark::State& state)
{
    RawScene raw;
    RendererScene renderer;
    if (!raw.Ready() || !renderer.Ready()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    constexpr int kFrames = 100;
    std::vector<double> rawMs, rendererMs;
    CFrameCost cost;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            const std::uint64_t start = SDL_GetPerformanceCounter();
            raw.Frame();
            const std::uint64_t middle = SDL_GetPerformanceCounter();
            cost.Measure(g_3dDevice.Device(), [&] { renderer.Frame(); });
            const std::uint64_t end = SDL_GetPerformanceCounter();
            rawMs.push_back(MsBetween(start, middle));
            rendererMs.push_back(MsBetween(middle, end));
        }
        // Manual time is in seconds: a median of 2.5 ms is reported as 0.0025. One iteration
        // stands for 100 frames but is reported as a single frame's time.
        state.SetIterationTime(Median(rendererMs) / 1000.0);
    }
    state.counters["raw_median_ms"] = Median(rawMs);
    state.counters["renderer_median_ms"] = Median(rendererMs);
    state.counters["ratio"] = Median(rendererMs) / Median(rawMs);
    cost.Report(state, "renderer_");
}

// A device that keeps its states and draws nothing: the renderer's own work alone.
plat::DeviceCaps NullCaps()
{
    plat::DeviceCaps caps;
    caps.maxTextureWidth = 4096;
    caps.maxTextureHeight = 4096;
    caps.textureStages = 3;
    caps.modulateAlphaAddColor = true;
    caps.vertexFog = true;
    caps.linearMipLinear = true;
    return caps;
}

// State setters and getters share m_states, so reading a state back gives what was stored. Draws
// report success without looking at their vertices, while texture creation and back buffer access
// report failure.
class NullDevice final : public plat::Device3D {
public:
    const plat::DeviceCaps& Caps() const override { return m_caps; }
    int Width() const override { return kWidth; }
    int Height() const override { return kHeight; }
    bool BeginScene() override { return true; }
    void EndScene() override { }
    void Clear(bool, std::uint32_t, bool, float) override { }
    bool SetRenderState(plat::RenderState state, std::uint32_t value) override
    {
        return m_states.SetRender(state, value);
    }
    std::uint32_t GetRenderState(plat::RenderState state) const override { return m_states.Render(state); }
    bool SetStageState(int stage, plat::StageState state, std::uint32_t value) override
    {
        return m_states.SetStage(stage, state, value);
    }
    std::uint32_t GetStageState(int stage, plat::StageState state) const override
    {
        return m_states.Stage(stage, state);
    }
    void SetTexture(int, plat::DeviceTexture*) override { }
    void SetWorldTransform(const plat::Matrix4& world) override { m_states.SetWorld(world); }
    const plat::Matrix4& GetWorldTransform() const override { return m_states.World(); }
    void SetDirectionalLight(const plat::DirectionalLight& light) override { m_states.SetDirectionalLight(light); }
    const plat::DirectionalLight& GetDirectionalLight() const override { return m_states.Light(); }
    bool Draw(plat::Topology, const plat::TLVertex*, std::uint32_t) override { return true; }
    bool Draw(plat::Topology, const plat::TLVertex2*, std::uint32_t) override { return true; }
    bool DrawIndexed(plat::Topology, const plat::TLVertex*, std::uint32_t, const std::uint16_t*, std::uint32_t) override
    {
        return true;
    }
    bool DrawIndexed(
        plat::Topology, const plat::TLVertex2*, std::uint32_t, const std::uint16_t*, std::uint32_t) override
    {
        return true;
    }
    std::unique_ptr<plat::DeviceTexture> CreateTexture(
        std::uint32_t, std::uint32_t, plat::TexFormat, std::uint32_t) override
    {
        return nullptr;
    }
    bool ReadBackBuffer(std::vector<std::uint32_t>&) override { return false; }
    bool LockBackBuffer(plat::BackBufferLock&) override { return false; }
    void UnlockBackBuffer() override { }
    bool SaveFrame() override { return true; }
    bool RestoreFrame() override { return true; }
    bool Present(bool) override { return true; }

private:
    plat::DeviceCaps m_caps = NullCaps();
    plat::DeviceStates m_states;
};

void QueueSide(benchmark::State& state)
{
    auto window = plat::CreateWindow(plat::WindowBackend::Headless, { "", 0, 0, kWidth, kHeight });
    C3dDevice device;
    // Set before Init, so that the device comes from this factory and no GL context is involved.
    device.SetDeviceFactory([](plat::Window&, int, int, std::string*) { return std::make_unique<NullDevice>(); });
    const SDeviceGuid guid {};
    device.Init(window.get(), nullptr, &guid, nullptr, kInitBackBuffer);
    CRenderer renderer(device);
    renderer.SetScreenSize(kWidth, kHeight);
    // Distinct textures to sort by, with texels only in memory; the null device ignores them.
    std::vector<std::unique_ptr<CTexture>> handles;
    for (int i = 0; i < 64; ++i) {
        handles.push_back(std::make_unique<CTexture>(
            std::make_unique<plat::DeviceTexture>(nullptr, 1, 1, plat::TexFormat::Argb1555, 1), device));
    }
    auto handle = [&](int i) { return handles[std::size_t(i % 64)].get(); };
    // A fixed seed gives the same depths in every run, and drawing them here keeps the generator
    // out of the measured frame.
    std::mt19937 random(3);
    std::vector<float> depths(10000);
    for (float& d : depths) {
        d = std::uniform_real_distribution<float>(0.001f, 0.1f)(random);
    }
    const std::uint32_t flags[4] = { 0x0, 0x1, 0x20, 0x3 }; // half opaque, half keyed
    auto frame = [&] {
        for (int i = 0; i < 10000; ++i) {
            SQuadPrim* quad = renderer.BorrowQuadPrimitive();
            for (D3DTLVERTEX& v : quad->quad) {
                v.rhw = depths[std::size_t(i)];
            }
            // 7 and 64 share no factor, so the textures go 0, 7, 14 ... 63, 6 and all 64 appear
            // before one repeats. Neighbouring quads never share a texture, which leaves the sort
            // real work.
            quad->texture = handle(i * 7);
            renderer.AddPrimitive(quad, flags[i % 4]);
        }
        renderer.DrawScene();
    };
    frame(); // the pools and lists reach their size
    std::uint64_t frames = 0;
    // Zeroed after the warm-up frame, so that growth of pools and lists is not counted.
    g_allocations = 0;
    g_countAllocations = true;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    // Counting stops before the counter is stored, because inserting into state.counters allocates
    // itself.
    g_countAllocations = false;
    // The lower bound of 1 prevents a division by zero. 50 allocations in 200 frames would show as
    // 0.25.
    state.counters["allocs_per_frame"] = double(g_allocations.load()) / double(std::max<std::uint64_t>(frames, 1));
}

void Calibration(benchmark::State& state)
{
    // Built outside the loop, so creating the window and context is not part of the measured time.
    // The two ranges are width and height from Args.
    RendererSetup setup(int(state.range(0)), int(state.range(1)), false);
    if (!setup.Ready()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    for (auto _ : state) {
        setup.MakeCurrent();
        setup.m_device.CalibrateTexelOffset();
    }
}

} // namespace

// UseManualTime makes the benchmark report what SetIterationTime is given; a single iteration
// suffices because it already holds 100 frames.
BENCHMARK(GameFrameOverRaw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(QueueSide)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Calibration)->Args({ 800, 600 })->Args({ 1024, 768 })->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
