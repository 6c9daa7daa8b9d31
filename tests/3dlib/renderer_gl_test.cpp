// The renderer on the OpenGL device of an offscreen window (Mesa's software rasteriser): what
// the draw order, the texel offset and the stage modes put on the screen, read back pixel by
// pixel. No display or GPU is needed.
#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/screentext.h"
#include "3dlib/texture.h"
#include "glsupport.h"
#include "loggingdevice.h"
#include "platform/devicetexture.h"
#include "platform/display.h"
#include "rendererfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kSize = 64;

struct Rgba {
    float r, g, b, a;
};

Rgba FromArgb(std::uint32_t argb)
{
    return { float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
        float(argb >> 24) / 255.0f };
}

::testing::AssertionResult Near(std::uint32_t actual, std::uint32_t expected, int tolerance = 2)
{
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "pixel %06X, expected %06X", actual & 0xFFFFFF, expected & 0xFFFFFF);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// The device and renderer as start-up makes them, on a hidden OpenGL window; the platform
// device sits behind a LoggingDevice so that a test can make Present fail.
class GlRenderer : public testing::Test {
protected:
    static void SetUpTestSuite() { HoldOffscreenGl(); }

    void SetUp() override
    {
        ResetDeviceGlobals();
        m_window = plat::CreateWindow(plat::WindowBackend::Sdl, plat::WindowOptions { "", 0, 0, kSize, kSize });
        ASSERT_NE(m_window, nullptr);
        m_device.SetDeviceFactory([this](plat::Window& window, int width, int height, std::string* error) {
            auto gl = plat::CreateDevice3D(window, width, height, error);
            if (!gl) {
                return gl;
            }
            auto logging = std::make_unique<LoggingDevice>(std::move(gl));
            logging->SetLogging(false);
            m_log = logging.get();
            return std::unique_ptr<plat::Device3D>(std::move(logging));
        });
        const SDeviceGuid guid {};
        ASSERT_EQ(m_device.Init(m_window.get(), nullptr, &guid, nullptr, kInitBackBuffer), kD3dOk);
        TexelOffset = { 0.0f, 0.0f };
        m_renderer.reset(m_device.CreateRenderer());
        ASSERT_NE(m_renderer, nullptr);
        m_renderer->Clear(true);
    }
    void TearDown() override
    {
        CRenderer::SetLightmapOptionHook(nullptr);
        m_textures.clear();
        m_renderer.reset();
        m_device.ReleaseAll();
        m_window.reset();
        ResetDeviceGlobals();
    }

    std::uint32_t Pixel(int x, int y)
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(m_log->ReadBackBuffer(pixels));
        return pixels.at(std::size_t(y) * kSize + x) & 0xFFFFFFu;
    }

    // A texture of one texel value (a function of the texel's position for patterns).
    template <class Texel, class Fill>
    CTexture* Texture(std::uint32_t w, std::uint32_t h, plat::TexFormat format, Fill fill)
    {
        m_textures.push_back(std::make_unique<CTexture>(m_log->CreateTexture(w, h, format, 1)));
        plat::DeviceTexture* texture = m_textures.back()->DeviceTexture();
        plat::TexLock lock;
        EXPECT_TRUE(texture->Lock(0, nullptr, lock));
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                const Texel texel = fill(x, y);
                std::memcpy(lock.bits + y * lock.pitchBytes + x * sizeof(Texel), &texel, sizeof(Texel));
            }
        }
        texture->Unlock();
        return m_textures.back().get();
    }
    CTexture* Solid(std::uint32_t argb)
    {
        return Texture<std::uint32_t>(
            2, 2, plat::TexFormat::Argb8888, [=](std::uint32_t, std::uint32_t) { return argb; });
    }

    // A quad from the pool over (x0, y0)-(x1, y1), wound counter-clockwise on the screen
    // (the ground's culling keeps it), texture coordinates 0..1.
    SQuadPrim* Quad(float x0, float y0, float x1, float y1, float z, std::uint32_t diffuse,
        CTexture* texture = nullptr, float rhw = 1.0f)
    {
        SQuadPrim* quad = m_renderer->BorrowQuadPrimitive();
        const float corners[4][4] = { { x0, y0, 0, 0 }, { x0, y1, 0, 1 }, { x1, y0, 1, 0 }, { x1, y1, 1, 1 } };
        for (int i = 0; i < 4; ++i) {
            quad->quad[i] = D3DTLVERTEX { corners[i][0], corners[i][1], z, rhw, diffuse, 0xFF000000u, corners[i][2],
                corners[i][3] };
        }
        quad->texture = texture;
        quad->indexCount = 0;
        return quad;
    }

    void Frame()
    {
        ASSERT_TRUE(m_renderer->DrawScene());
        m_renderer->Flip(false);
    }

    std::unique_ptr<plat::Window> m_window;
    C3dDevice m_device;
    LoggingDevice* m_log = nullptr;
    std::unique_ptr<CRenderer> m_renderer;
    std::vector<std::unique_ptr<CTexture>> m_textures;
};

TEST_F(GlRenderer, TexelOffsetMakesScreenQuadsReproduceTexelsOneToOne)
{
    EXPECT_EQ(TexelOffset.u, 0.5f);
    EXPECT_EQ(TexelOffset.v, 0.5f);

    // An 8 x 8 checker of single texels in ARGB1555, drawn as a screen rectangle at (13, 7).
    const std::uint16_t colors[2] = { 0xFC00, 0x83FF }; // red; green and blue
    CTexture* checker = Texture<std::uint16_t>(
        8, 8, plat::TexFormat::Argb1555, [&](std::uint32_t x, std::uint32_t y) { return colors[(x + y) & 1]; });
    SQuadPrim* quad = Quad(13, 7, 21, 15, 0.5f, 0xFFFFFFFFu, checker);
    for (D3DTLVERTEX& v : quad->quad) {
        v.u = (v.u * 8 + TexelOffset.u) / 8;
        v.v = (v.v * 8 + TexelOffset.v) / 8;
    }
    m_renderer->AddPrimitive(quad, 0x201);
    ASSERT_TRUE(m_renderer->DrawScene());
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(m_log->ReadBackBuffer(pixels));
    for (int y = 6; y <= 15; ++y) {
        for (int x = 12; x <= 21; ++x) {
            const bool inside = x >= 13 && x < 21 && y >= 7 && y < 15;
            const std::uint32_t expected = !inside ? 0 : ((x - 13 + y - 7) & 1) ? 0x00FFFF : 0xFF0000;
            EXPECT_EQ(pixels[std::size_t(y) * kSize + x] & 0xFFFFFF, expected) << x << "," << y;
        }
    }
}

TEST_F(GlRenderer, DrawOrderOnAProbeFrame)
{
    // Opaque list: alpha reference 207 keeps texels of alpha 207 and drops 206.
    CTexture* alphas = Texture<std::uint32_t>(2, 1, plat::TexFormat::Argb8888,
        [](std::uint32_t x, std::uint32_t) { return x == 0 ? 0xCFFFFFFFu : 0xCEFFFFFFu; });
    SQuadPrim* alphaQuad = Quad(0, 0, 16, 8, 0.5f, 0xFFFFFFFFu, alphas);
    for (D3DTLVERTEX& v : alphaQuad->quad) {
        v.u = v.u * 0.5f + 0.25f; // texel 0 on the left half, texel 1 on the right, point-exact
    }
    m_renderer->AddPrimitive(alphaQuad, 0);
    // Blended: the near red quad is queued first, the far blue one after; far is drawn first.
    m_renderer->AddPrimitive(Quad(0, 16, 16, 32, 0.1f, 0x80FF0000u, nullptr, 0.9f), 0x1);
    m_renderer->AddPrimitive(Quad(0, 16, 16, 32, 0.9f, 0x800000FFu, nullptr, 0.1f), 0x1);
    // Screen list: last of all and in queue order, over a nearer opaque quad.
    m_renderer->AddPrimitive(Quad(16, 0, 32, 16, 0.0f, 0xFF00FF00u), 0);
    m_renderer->AddPrimitive(Quad(16, 0, 32, 16, 1.0f, 0xFFFF0000u), 0x201);
    m_renderer->AddPrimitive(Quad(24, 0, 32, 16, 1.0f, 0xFF0000FFu), 0x201);
    // Additive overlay ignores depth: green over a nearer opaque red gives yellow.
    m_renderer->AddPrimitive(Quad(32, 0, 48, 16, 0.1f, 0xFFFF0000u), 0);
    m_renderer->AddPrimitive(Quad(32, 0, 48, 16, 0.9f, 0xFF00FF00u), 0x203);
    // Custom list: each entry's factors; a factor code the device refuses keeps the last one.
    m_renderer->AddPrimitive(Quad(48, 0, 64, 16, 0.5f, 0xFF0000FFu), 0);
    SQuadPrim* replace = Quad(48, 0, 64, 16, 0.4f, 0xFF800000u);
    replace->srcBlend = std::uint32_t(plat::BlendFactor::One);
    replace->destBlend = std::uint32_t(plat::BlendFactor::Zero);
    replace->stageMode = 0;
    m_renderer->AddPrimitive(replace, 0x5);
    SQuadPrim* add = Quad(48, 0, 64, 16, 0.4f, 0xFF004000u);
    add->srcBlend = 99;
    add->destBlend = std::uint32_t(plat::BlendFactor::One);
    add->stageMode = 0;
    m_renderer->AddPrimitive(add, 0x5);
    ASSERT_TRUE(m_renderer->DrawScene());

    EXPECT_EQ(Pixel(3, 3), 0xFFFFFFu);
    EXPECT_EQ(Pixel(12, 3), 0x000000u);
    EXPECT_TRUE(Near(Pixel(8, 24), 0x80003F));
    EXPECT_EQ(Pixel(18, 8), 0xFF0000u);
    EXPECT_EQ(Pixel(28, 8), 0x0000FFu);
    EXPECT_EQ(Pixel(40, 8), 0xFFFF00u);
    EXPECT_TRUE(Near(Pixel(56, 8), 0x804000));
}

TEST_F(GlRenderer, DepthIsClearedEachFrameAndStatesCarryOver)
{
    static bool s_lightmaps = false;
    CRenderer::SetLightmapOptionHook([] { return s_lightmaps; });
    // Frame 1 ends with depth writes off; its near quad must not hide frame 2's far one.
    m_renderer->AddPrimitive(Quad(0, 0, 16, 16, 0.1f, 0xFFFF0000u), 0);
    Frame();
    m_renderer->Clear(true);
    m_renderer->AddPrimitive(Quad(0, 0, 16, 16, 0.9f, 0xFF00FF00u), 0);

    // Clockwise triangles: kept in the opaque list (cull none, left by the last frame),
    // culled in the ground list; the counter-clockwise ground one is kept.
    auto triangle = [&](float x, bool clockwise, std::uint32_t flags) {
        D3DTLVERTEX* v = m_renderer->AllocVertices(3);
        const float ys[3] = { 20, clockwise ? 20.0f : 36.0f, clockwise ? 36.0f : 20.0f };
        const float xs[3] = { x, clockwise ? x + 16 : x, clockwise ? x : x + 16 };
        for (int i = 0; i < 3; ++i) {
            v[i] = D3DTLVERTEX { xs[i], ys[i], 0.5f, 1.0f, 0xFFFFFFFFu, 0xFF000000u, 0, 0 };
        }
        SRenderPrim* prim = m_renderer->BorrowPolygonPrimitive();
        prim->vertices = v;
        prim->vertexCount = 3;
        prim->texture = nullptr;
        prim->primitiveType = kPrimTriangleList;
        m_renderer->AddPrimitive(prim, flags);
    };
    triangle(0, true, 0);
    triangle(20, true, 0x800);
    triangle(40, false, 0x800);
    Frame();
    EXPECT_EQ(Pixel(8, 8), 0x00FF00u);
    EXPECT_EQ(Pixel(3, 23), 0xFFFFFFu);
    EXPECT_EQ(Pixel(23, 23), 0x000000u);
    EXPECT_EQ(Pixel(43, 23), 0xFFFFFFu);
}

TEST_F(GlRenderer, LightmapInOnePassEqualsTheTwoPassFallback)
{
    static bool s_lightmaps = true;
    CRenderer::SetLightmapOptionHook([] { return s_lightmaps; });
    CTexture* ground = Texture<std::uint32_t>(4, 4, plat::TexFormat::Argb8888,
        [](std::uint32_t x, std::uint32_t y) { return 0xFF000000u | (x * 60) << 16 | (y * 70) << 8 | 0x40; });
    CTexture* lightmap = Texture<std::uint16_t>(4, 4, plat::TexFormat::Argb4444,
        [](std::uint32_t x, std::uint32_t y) { return std::uint16_t((x * 4 + 3) << 12 | y << 8 | x << 4 | 2); });
    // Texture coordinates over texel centres only, so neither the border nor the clamp shows.
    const float lo = 0.5f / 4, hi = 3.5f / 4;
    auto draw = [&](bool onePass) {
        m_renderer->Clear(true);
        CanModulateAlphaAddColor = onePass ? 1 : 0;
        if (onePass) {
            SQuadPrim2* quad = m_renderer->BorrowQuadPrimitive2();
            const float c[4][4] = { { 8, 8, lo, lo }, { 8, 40, lo, hi }, { 40, 8, hi, lo }, { 40, 40, hi, hi } };
            for (int i = 0; i < 4; ++i) {
                quad->quad[i] = STLVertex2 { c[i][0], c[i][1], 0.5f, 1, 0xFFFFFFFFu, 0xFF000000u, c[i][2], c[i][3],
                    c[i][2], c[i][3] };
            }
            quad->texture0 = ground;
            quad->texture1 = lightmap;
            m_renderer->AddPrimitive2(quad, 0);
        } else {
            for (auto [texture, flags] : { std::pair { ground, 0x800u }, std::pair { lightmap, 0x1000u } }) {
                SQuadPrim* quad = Quad(8, 8, 40, 40, 0.5f, 0xFFFFFFFFu, texture);
                for (D3DTLVERTEX& v : quad->quad) {
                    v.u = v.u == 0 ? lo : hi;
                    v.v = v.v == 0 ? lo : hi;
                }
                m_renderer->AddPrimitive(quad, flags);
            }
        }
        EXPECT_TRUE(m_renderer->DrawScene());
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(m_log->ReadBackBuffer(pixels));
        return pixels;
    };
    const auto single = draw(true);
    const auto twoPass = draw(false);
    int compared = 0;
    for (int y = 8; y < 40; ++y) {
        for (int x = 8; x < 40; ++x) {
            const std::size_t i = std::size_t(y) * kSize + x;
            ASSERT_TRUE(Near(single[i], twoPass[i])) << x << "," << y;
            compared += (single[i] & 0xFFFFFF) != 0;
        }
    }
    EXPECT_GT(compared, 1000);
}

// The texture-stage formulas, computed on the CPU.
struct StageReference {
    Rgba t0, d, t1;

    static float Clamp(float x) { return std::clamp(x, 0.0f, 1.0f); }
    static Rgba Map(Rgba a, float (*f)(float)) { return { f(a.r), f(a.g), f(a.b), f(a.a) }; }

    Rgba Result(int mode) const
    {
        auto comp = [](Rgba a) { return Rgba { 1 - a.r, 1 - a.g, 1 - a.b, 1 - a.a }; };
        auto alphaRep = [](Rgba a) { return Rgba { a.a, a.a, a.a, a.a }; };
        auto op = [](Rgba a, Rgba b, auto f) {
            return Rgba { Clamp(f(a.r, b.r)), Clamp(f(a.g, b.g)), Clamp(f(a.b, b.b)), 0 };
        };
        auto mod = [](float a, float b) { return a * b; };
        auto add = [](float a, float b) { return a + b; };
        auto blendBy = [](float alpha) { return [alpha](float a, float b) { return a * alpha + b * (1 - alpha); }; };
        Rgba c {};
        float alpha = 0;
        switch (mode) {
        case 3:
        case 13:
            c = op(t0, d, add);
            break;
        case 4:
            c = op(t0, d, blendBy(t0.a));
            break;
        case 6:
            c = op(comp(t0), d, mod);
            break;
        case 7:
            c = t0;
            break;
        default:
            c = op(t0, d, mod);
            break;
        }
        switch (mode) {
        case 0:
            alpha = t0.a * d.a;
            break;
        case 1:
        case 2:
        case 7:
        case 8:
        case 13:
            alpha = t0.a;
            break;
        default:
            alpha = d.a;
            break;
        }
        if (mode <= 4) {
            return { c.r, c.g, c.b, alpha };
        }
        Rgba s {};
        switch (mode) {
        case 5:
        case 13:
            s = op(t1, c, mod);
            break;
        case 6:
            s = op(comp(t1), c, mod);
            break;
        case 7:
            s = op(alphaRep(t1), c, mod);
            break;
        case 8:
        case 11:
            s = op(t1, c, add);
            break;
        case 9:
            s = op(t1, c, blendBy(t1.a));
            break;
        case 10:
            s = op(t1, c, blendBy(d.a));
            break;
        case 12:
            s = op(comp(t1), c, add);
            break;
        case 14:
            s = op(t1, c, [](float a, float b) { return 2 * a * b; });
            break;
        case 15:
            s = op(t1, c, [](float a, float b) { return a + b - 0.5f; });
            break;
        }
        return { s.r, s.g, s.b, t1.a };
    }
};

std::uint32_t ToRgb(Rgba c)
{
    auto byte = [](float x) { return std::uint32_t(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

TEST_F(GlRenderer, StageModesMatchTheirFormulas)
{
    const std::uint32_t t0 = 0xB0C08040u, t1 = 0x90406080u, diffuse = 0xA080C0E0u;
    // One-pair vertices give stage 1 the coordinate (0, 0): its linear sample at that corner
    // is a quarter of the texel and three quarters of the black, opaque border colour.
    const Rgba texel1 = FromArgb(t1);
    const Rgba sampled1 { texel1.r / 4, texel1.g / 4, texel1.b / 4, texel1.a / 4 + 0.75f };
    const StageReference reference { FromArgb(t0), FromArgb(diffuse), sampled1 };
    CTexture* texture0 = Solid(t0);
    CTexture* texture1 = Solid(t1);
    CanModulateAlphaAddColor = 1;
    // A ground entry without vertices leaves the lightmap texture bound on stage 1.
    SQuadPrim2* binder = m_renderer->BorrowQuadPrimitive2();
    binder->vertexCount = 0;
    binder->texture0 = nullptr;
    binder->texture1 = texture1;
    m_renderer->AddPrimitive2(binder, 0);
    // Each mode twice: colour replaced (ONE, ZERO) and colour times alpha (SRCALPHA, ZERO).
    for (int mode = 0; mode < 16; ++mode) {
        for (int withAlpha = 0; withAlpha < 2; ++withAlpha) {
            const float x = float((mode % 4) * 16 + withAlpha * 8), y = float((mode / 4) * 8);
            SQuadPrim* quad = Quad(x, y, x + 8, y + 8, 0.5f, diffuse, texture0);
            quad->stageMode = std::uint32_t(mode);
            quad->srcBlend = std::uint32_t(withAlpha ? plat::BlendFactor::SrcAlpha : plat::BlendFactor::One);
            quad->destBlend = std::uint32_t(plat::BlendFactor::Zero);
            m_renderer->AddPrimitive(quad, 0x5);
        }
    }
    ASSERT_TRUE(m_renderer->DrawScene());
    for (int mode = 0; mode < 16; ++mode) {
        const Rgba expected = reference.Result(mode);
        const int x = (mode % 4) * 16 + 4, y = (mode / 4) * 8 + 4;
        EXPECT_TRUE(Near(Pixel(x, y), ToRgb(expected))) << "mode " << mode;
        const Rgba scaled { expected.r * expected.a, expected.g * expected.a, expected.b * expected.a, 1 };
        EXPECT_TRUE(Near(Pixel(x + 8, y), ToRgb(scaled))) << "mode " << mode << " alpha";
    }
}

TEST_F(GlRenderer, FogMixesBySpecularAlphaAndSpecularColourIsNeverAdded)
{
    m_renderer->Fog() = SFogParams { 3, 0xFF0000FFu, 0, 0, 0, 1 };
    m_renderer->SetFog(true);
    // Half way through the depth range: the fog factor is 127 of 255.
    m_renderer->AddPrimitive(Quad(0, 0, 16, 16, 0.5f, 0xFFFF0000u, nullptr, 1.0f / 755.0f), 0);
    m_renderer->SetFog(false);
    ASSERT_TRUE(m_renderer->DrawScene());
    // Fog was switched off again before the frame: the quad keeps its colour.
    EXPECT_EQ(Pixel(8, 8), 0xFF0000u);

    m_renderer->SetFog(true);
    m_renderer->AddPrimitive(Quad(0, 0, 16, 16, 0.5f, 0xFFFF0000u, nullptr, 1.0f / 755.0f), 0);
    SQuadPrim* specular = Quad(16, 0, 32, 16, 0.5f, 0xFF204060u, nullptr, 1.0f / 10.0f);
    m_renderer->AddPrimitive(specular, 0);
    for (D3DTLVERTEX& v : specular->quad) {
        v.specular = 0xFFFFFFFFu; // after the fog step: full factor, white colour
    }
    ASSERT_TRUE(m_renderer->DrawScene());
    const float f = 127.0f / 255.0f;
    EXPECT_TRUE(Near(Pixel(8, 8), ToRgb({ f, 0, 1 - f, 1 })));
    EXPECT_EQ(Pixel(24, 8), 0x204060u); // untextured: the diffuse colour, no specular added
}

TEST_F(GlRenderer, FlipKeepsTheBackBufferAndAFailedPresentRestoresTheSavedFrame)
{
    m_renderer->AddPrimitive(Quad(0, 0, 64, 64, 0.5f, 0xFF336699u), 0x201);
    ASSERT_TRUE(m_renderer->DrawScene());
    m_renderer->SaveFrame();
    m_renderer->Flip(false);
    EXPECT_EQ(Pixel(30, 30), 0x336699u);

    m_renderer->AddPrimitive(Quad(0, 0, 64, 64, 0.5f, 0xFFCC0000u), 0x201);
    ASSERT_TRUE(m_renderer->DrawScene());
    EXPECT_EQ(Pixel(30, 30), 0xCC0000u);
    m_log->SetPresentFails(true);
    m_renderer->Flip(false);
    EXPECT_EQ(Pixel(30, 30), 0x336699u);

    // The back buffer can be read and written between frames.
    ASSERT_TRUE(m_renderer->LockBackBuffer());
    EXPECT_EQ(m_renderer->BackBufferPitch(), kSize * 4);
    std::uint32_t* row = m_renderer->BackBufferPixels() + 5 * kSize;
    EXPECT_EQ(row[5] & 0xFFFFFF, 0x336699u);
    row[5] = 0x00010203u;
    m_renderer->UnlockBackBuffer();
    EXPECT_EQ(Pixel(5, 5), 0x010203u);
    m_renderer->RestoreFrame();
    EXPECT_EQ(Pixel(5, 5), 0x336699u);
}

// Screen text on the OpenGL device lands in the back buffer of the drawn frame: inside its
// extent and nowhere else, and still there for the read-back that a screenshot makes.
TEST_F(GlRenderer, ScreenTextIsWrittenIntoTheDrawnFrame)
{
    m_renderer->AddPrimitive(Quad(0, 0, 64, 64, 0.5f, 0xFF203040u), 0x201);
    Frame();
    const int top = kSize - 16;
    m_renderer->TextOutScreen(4, top, "Hi!", 0x00FFFFFF);
    const STextSize size = MeasureScreenText("Hi!", 0, 12, false);
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(m_log->ReadBackBuffer(pixels));
    int white = 0, changedOutside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const std::uint32_t p = pixels[std::size_t(y) * kSize + x] & 0xFFFFFF;
            const bool inside = x >= 4 && x < 4 + size.cx && y >= top && y < top + size.cy;
            white += p == 0xFFFFFF;
            changedOutside += !inside && p != 0x203040;
        }
    }
    EXPECT_GT(white, 10);
    EXPECT_EQ(changedOutside, 0);
}

} // namespace
