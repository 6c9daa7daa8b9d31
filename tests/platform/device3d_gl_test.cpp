/*
 * Draws small scenes through the OpenGL device and compares pixels read back from it with values
 * worked out by hand. The fixture gives each test a new hidden window and device, cleared to
 * opaque black at depth 1, so render states set in one test do not reach the next. Within a test
 * they persist from draw to draw, and several tests rely on that. Quads are given in screen pixels
 * with y pointing down, and Fill writes the texels through a texture lock. Other tests cover
 * render targets, access to the back buffer, device lists and textures handled on other threads.
 */
#include "platform/device3d_gl.h"
#include "platform/devicetexture.h"

#include "countedscene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <thread>

using namespace plat;

namespace {

constexpr int kSize = 64;

std::uint32_t U(BlendFactor f)
{
    return std::uint32_t(f);
}
std::uint32_t U(CompareFunc f)
{
    return std::uint32_t(f);
}
std::uint32_t U(TextureOp op)
{
    return std::uint32_t(op);
}

// Two triangles of a strip covering (x0, y0)-(x1, y1), texture coordinates 0..1.
std::array<TLVertex, 4> Quad(
    float x0, float y0, float x1, float y1, float z, std::uint32_t diffuse, std::uint32_t specular = 0xFF000000u)
{
    // The corners run top left, top right, bottom left, bottom right, so the first triangle is
    // clockwise and the default culling keeps it. An rhw of 1 at every corner leaves texturing
    // without perspective, and the default specular alpha of 0xFF means no fog.
    return { {
        { x0, y0, z, 1.0f, diffuse, specular, 0.0f, 0.0f },
        { x1, y0, z, 1.0f, diffuse, specular, 1.0f, 0.0f },
        { x0, y1, z, 1.0f, diffuse, specular, 0.0f, 1.0f },
        { x1, y1, z, 1.0f, diffuse, specular, 1.0f, 1.0f },
    } };
}

// Fills a whole texture level with one texel value.
template <class Texel> void Fill(DeviceTexture& texture, Texel texel, const TexRect* rect = nullptr)
{
    TexLock lock;
    ASSERT_TRUE(texture.Lock(0, rect, lock));
    const std::uint32_t w = rect ? rect->right - rect->left : texture.Width();
    const std::uint32_t h = rect ? rect->bottom - rect->top : texture.Height();
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            // The locked bits start at the rectangle's own first texel, so x and y count from zero
            // even for a part of the texture. Rows are stepped by the pitch, which is in bytes and
            // need not equal the width.
            std::memcpy(lock.bits + y * lock.pitchBytes + x * sizeof(Texel), &texel, sizeof(Texel));
        }
    }
    texture.Unlock();
}

::testing::AssertionResult ColorNear(std::uint32_t actual, std::uint32_t expected, int tolerance = 2)
{
    // Covers blue, green and red at shifts 0, 8 and 16. Alpha is left out, so tests that care
    // about it compare the top byte themselves.
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "pixel %06X, expected %06X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// An OpenGL device on a hidden window of the offscreen video driver (Mesa's software
// rasteriser through EGL), so these tests need no display and no GPU.
class GlDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The last argument keeps a driver that is already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Mesa's EGL and software drivers keep a few allocations until the process ends; when
        // SDL unloads them those become unreachable and the leak checker reports them. Keeping
        // the drivers loaded avoids that; where they live elsewhere the calls do nothing.
        for (const char* library : { "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so" }) {
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        }
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    void SetUp() override
    {
        m_window = SDL_CreateWindow("test", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        std::string error;
        m_device = CreateGlDevice3D(m_window, kSize, kSize, &error);
        ASSERT_NE(m_device, nullptr) << error;
        m_device->Clear(true, 0xFF000000u, true, 1.0f);
    }
    void TearDown() override
    {
        // The device goes first because it draws to the window and must not outlive it.
        m_device.reset();
        if (m_window) {
            SDL_DestroyWindow(m_window);
        }
    }

    std::uint32_t Pixel(int x, int y)
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(m_device->ReadBackBuffer(pixels));
        // Drops the alpha byte, so expected values are plain RRGGBB. Each call reads the whole
        // back buffer, with row 0 at the top.
        return pixels.at(std::size_t(y) * kSize + x) & 0xFFFFFFu;
    }
    void DrawQuad(const std::array<TLVertex, 4>& quad)
    {
        EXPECT_TRUE(m_device->Draw(Topology::TriangleStrip, quad.data(), 4));
    }
    // Makes `target` current and draws red of alpha 0x80 over its top-left 4 x 2 pixels, with
    // the z test off and the alpha taken from the diffuse colour.
    void DrawTranslucentCorner(RenderTarget& target)
    {
        ASSERT_TRUE(m_device->SetRenderTarget(&target));
        m_device->SetRenderState(RenderState::ZEnable, 0);
        m_device->SetStageState(0, StageState::AlphaOp, U(TextureOp::SelectArg2));
        m_device->SetStageState(0, StageState::AlphaArg2, kArgDiffuse);
        ASSERT_TRUE(m_device->BeginScene());
        DrawQuad(Quad(0, 0, 4, 2, 0.5f, 0x80FF0000u));
        m_device->EndScene();
    }
    // Leaves blending on for every later draw of the test, since nothing here turns it off again.
    void Blend(BlendFactor src, BlendFactor dst)
    {
        m_device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        m_device->SetRenderState(RenderState::SrcBlend, U(src));
        m_device->SetRenderState(RenderState::DestBlend, U(dst));
    }

    SDL_Window* m_window = nullptr;
    std::unique_ptr<Device3D> m_device;
};

TEST_F(GlDevice, BlendedTexturedTriangleOverAnotherWithZTest)
{
    auto texture = m_device->CreateTexture(4, 4, TexFormat::Argb8888, 1);
    // Blue at alpha 0x80. White diffuse leaves the texture's colour as it is, so over red the
    // blend gives blue 0x80 and red 0xFF * (1 - 0x80 / 0xFF) = 0x7F.
    Fill<std::uint32_t>(*texture, 0x800000FFu);
    ASSERT_TRUE(m_device->BeginScene());
    DrawQuad(Quad(0, 0, 32, 64, 0.5f, 0xFFFF0000u)); // opaque red on the left half
    m_device->SetTexture(0, texture.get());
    Blend(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    // Overlaps the red quad for x from 16 to 32. At depth 0.7 it loses to the red's 0.5 there but
    // still passes against the cleared depth of 1 further right.
    DrawQuad(Quad(16, 0, 48, 32, 0.7f, 0xFFFFFFFFu)); // behind the red, in front of the clear
    DrawQuad(Quad(16, 32, 48, 64, 0.3f, 0xFFFFFFFFu)); // in front of everything
    m_device->EndScene();

    EXPECT_TRUE(ColorNear(Pixel(8, 8), 0xFF0000));
    EXPECT_TRUE(ColorNear(Pixel(20, 8), 0xFF0000)); // z test failed
    EXPECT_TRUE(ColorNear(Pixel(40, 8), 0x000080)); // half blue over black
    EXPECT_TRUE(ColorNear(Pixel(20, 40), 0x7F0080)); // half blue over red
    EXPECT_TRUE(ColorNear(Pixel(40, 40), 0x000080));
    EXPECT_TRUE(ColorNear(Pixel(56, 56), 0x000000));
}

TEST_F(GlDevice, FogMixesTheFogColourBySpecularAlpha)
{
    m_device->SetRenderState(RenderState::FogColor, 0xFF0000FFu);
    DrawQuad(Quad(0, 0, 32, 64, 0.5f, 0xFFFF0000u, 0x80FFFFFFu));
    m_device->SetRenderState(RenderState::FogEnable, 1);
    DrawQuad(Quad(32, 0, 64, 64, 0.5f, 0xFFFF0000u, 0x80FFFFFFu));
    // Fog off: specular is neither fog nor added light.
    EXPECT_TRUE(ColorNear(Pixel(16, 16), 0xFF0000));
    // The specular alpha is the share of the object's own colour: 0x80 of red remains and the
    // other 0x7F comes from the blue fog. An alpha of 0xFF would mean no fog.
    EXPECT_TRUE(ColorNear(Pixel(48, 16), 0x80007F));
}

TEST_F(GlDevice, AlphaTestComparesTheEightBitAlphaWithTheReference)
{
    struct Case {
        CompareFunc func;
        std::uint32_t ref;
        bool drawsAt0x80;
    };
    const Case cases[] = {
        { CompareFunc::GreaterEqual, 0x80, true },
        { CompareFunc::GreaterEqual, 0x81, false },
        { CompareFunc::Equal, 0x80, true },
        { CompareFunc::Less, 0x80, false },
        { CompareFunc::Less, 0x81, true },
        { CompareFunc::Never, 0, false },
    };
    // Without a texture the stage's default alpha (the texture's) would be 1.
    m_device->SetStageState(0, StageState::AlphaOp, U(TextureOp::SelectArg2));
    m_device->SetStageState(0, StageState::AlphaArg2, kArgDiffuse);
    m_device->SetRenderState(RenderState::AlphaTestEnable, 1);
    for (const Case& c : cases) {
        // Clearing for each case keeps a pixel drawn by the case before from passing as this
        // one's.
        m_device->Clear(true, 0, true, 1.0f);
        m_device->SetRenderState(RenderState::AlphaFunc, U(c.func));
        m_device->SetRenderState(RenderState::AlphaRef, c.ref);
        DrawQuad(Quad(0, 0, 64, 64, 0.5f, 0x8000FF00u));
        EXPECT_EQ(Pixel(30, 30), c.drawsAt0x80 ? 0x00FF00u : 0u) << int(c.func) << " " << c.ref;
    }
}

TEST_F(GlDevice, ColourKeyedTextureDropsKeyTexelsOnlyWithTheKeyOn)
{
    auto texture = m_device->CreateTexture(2, 1, TexFormat::Rgb565Keyed, 1);
    const TexRect left { 0, 0, 1, 1 };
    const TexRect right { 1, 0, 2, 1 };
    // 0xF81F is full red and blue without green, the key colour. With the key on, its half shows
    // the blue clear colour; with the key off, it is drawn as ordinary magenta.
    Fill<std::uint16_t>(*texture, 0xF81F, &left);
    Fill<std::uint16_t>(*texture, 0x07E0, &right);
    m_device->Clear(true, 0xFF0000FFu, true, 1.0f);
    m_device->SetTexture(0, texture.get());
    m_device->SetRenderState(RenderState::ColorKeyEnable, 1);
    DrawQuad(Quad(0, 0, 64, 32, 0.5f, 0xFFFFFFFFu));
    m_device->SetRenderState(RenderState::ColorKeyEnable, 0);
    DrawQuad(Quad(0, 32, 64, 64, 0.5f, 0xFFFFFFFFu));
    EXPECT_EQ(Pixel(10, 10), 0x0000FFu);
    EXPECT_EQ(Pixel(50, 10), 0x00FF00u);
    EXPECT_EQ(Pixel(10, 50), 0xFF00FFu);
    EXPECT_EQ(Pixel(50, 50), 0x00FF00u);
}

TEST_F(GlDevice, SixteenBitFormatsDecodeEveryChannel)
{
    struct Case {
        TexFormat format;
        std::uint16_t texel;
        std::uint32_t blendedOverBlack;
    };
    // Five-bit channels scale by 255 / 31, so R20 becomes 0xA5, G10 0x52 and B5 0x29. In 0x8F48
    // each four-bit digit doubles, 4 to 0x44, and is then multiplied by the alpha: 0x44 * 0x88 /
    // 0xFF is about 0x24.
    const Case cases[] = {
        { TexFormat::Argb1555, 0xD145, 0xA55229 }, // A1 R20 G10 B5
        { TexFormat::Argb1555, 0x5145, 0x000000 }, // alpha bit clear
        { TexFormat::Argb4444, 0x8F48, 0x882448 }, // A8 RF G4 B8: colour times 0x88/0xFF
        { TexFormat::Argb4444, 0xF4C8, 0x44CC88 },
        { TexFormat::Rgb565Keyed, 0x8410, 0x848284 }, // R16 G32 B16, opaque
        { TexFormat::Rgb565Keyed, 0x001F, 0x0000FF },
    };
    Blend(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    for (const Case& c : cases) {
        m_device->Clear(true, 0, true, 1.0f);
        auto texture = m_device->CreateTexture(4, 4, c.format, 1);
        Fill<std::uint16_t>(*texture, c.texel);
        m_device->SetTexture(0, texture.get());
        DrawQuad(Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFFu));
        EXPECT_TRUE(ColorNear(Pixel(32, 32), c.blendedOverBlack)) << std::hex << c.texel;
        // Unbinds before the texture goes out of scope at the end of this pass, so the next case
        // starts with nothing bound.
        m_device->SetTexture(0, nullptr);
    }
}

TEST_F(GlDevice, TexturingIsPerspectiveCorrect)
{
    // A gradient whose red channel is the texel's column.
    auto texture = m_device->CreateTexture(256, 1, TexFormat::Argb8888, 1);
    TexLock lock;
    ASSERT_TRUE(texture->Lock(0, nullptr, lock));
    for (std::uint32_t x = 0; x < 256; ++x) {
        const std::uint32_t texel = 0xFF000000u | (x << 16);
        std::memcpy(lock.bits + x * 4, &texel, 4);
    }
    texture->Unlock();
    m_device->SetTexture(0, texture.get());
    auto quad = Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFFu);
    quad[1].rhw = quad[3].rhw = 0.25f; // the right edge is four times as far away
    DrawQuad(quad);
    // Half-way across the screen the texture is at u = 0.25 / (1 + 0.25) = 0.2, not 0.5.
    const std::uint32_t red = Pixel(32, 32) >> 16;
    // u = 0.2 over 256 columns lands near column 51, and the red channel holds the column. Plain
    // linear interpolation would give about 128, far outside the tolerance.
    EXPECT_NEAR(int(red), 51, 3);
}

TEST_F(GlDevice, ListsStripsFansAndIndicesCoverTheSameQuad)
{
    const auto q = Quad(8, 8, 40, 40, 0.5f, 0xFF00FF00u);
    // The second triangle is listed as 2, 1, 3 to stay clockwise; 1, 2, 3 would run the other way
    // and be culled.
    const TLVertex list[6] = { q[0], q[1], q[2], q[2], q[1], q[3] };
    // A fan walks round the rim from its first corner, so the last two vertices swap places
    // compared with the strip.
    const TLVertex fan[4] = { q[0], q[1], q[3], q[2] };
    const std::uint16_t stripIndices[4] = { 0, 1, 2, 3 };
    std::vector<std::uint32_t> expected;
    DrawQuad(q);
    ASSERT_TRUE(m_device->ReadBackBuffer(expected));
    auto check = [&](const char* what) {
        std::vector<std::uint32_t> pixels;
        ASSERT_TRUE(m_device->ReadBackBuffer(pixels));
        EXPECT_EQ(pixels, expected) << what;
        // Clears after each comparison. Without it a topology that draws nothing would pass on the
        // pixels the one before it left behind.
        m_device->Clear(true, 0, true, 1.0f);
    };
    m_device->Clear(true, 0, true, 1.0f);
    EXPECT_TRUE(m_device->Draw(Topology::TriangleList, list, 6));
    check("list");
    EXPECT_TRUE(m_device->Draw(Topology::TriangleFan, fan, 4));
    check("fan");
    EXPECT_TRUE(m_device->DrawIndexed(Topology::TriangleStrip, q.data(), 4, stripIndices, 4));
    check("indexed strip");
}

TEST_F(GlDevice, CullModesFollowTheScreenWinding)
{
    // (0,0) (40,0) (0,40) runs clockwise on a screen whose y points down.
    const TLVertex clockwise[3]
        = { { 0, 0, 0.5f, 1, 0xFFFFFFFFu }, { 40, 0, 0.5f, 1, 0xFFFFFFFFu }, { 0, 40, 0.5f, 1, 0xFFFFFFFFu } };
    const TLVertex counter[3] = { clockwise[0], clockwise[2], clockwise[1] };
    struct Case {
        CullMode mode;
        bool clockwiseDrawn, counterDrawn;
    };
    // The mode names the winding that is dropped, not the one that is kept.
    const Case cases[] = {
        { CullMode::None, true, true },
        { CullMode::Clockwise, false, true },
        { CullMode::CounterClockwise, true, false },
    };
    for (const Case& c : cases) {
        m_device->SetRenderState(RenderState::CullMode, std::uint32_t(c.mode));
        for (const auto* tri : { clockwise, counter }) {
            m_device->Clear(true, 0, true, 1.0f);
            m_device->Draw(Topology::TriangleList, tri, 3);
            // Compares the arrays' addresses to tell which of the two triangles this pass draws.
            const bool expected = tri == clockwise ? c.clockwiseDrawn : c.counterDrawn;
            EXPECT_EQ(Pixel(5, 5) != 0, expected) << int(c.mode);
        }
    }
}

TEST_F(GlDevice, ClearResetsDepthEvenWithDepthWritesOff)
{
    DrawQuad(Quad(0, 0, 64, 64, 0.1f, 0xFFFF0000u));
    // In OpenGL the depth mask applies to clears as well, so the device has to lift it for the
    // clear. Otherwise the depth of 0.1 would survive and hide the green quad at 0.5.
    m_device->SetRenderState(RenderState::ZWriteEnable, 0);
    m_device->Clear(true, 0, true, 1.0f);
    DrawQuad(Quad(0, 0, 64, 64, 0.5f, 0xFF00FF00u));
    EXPECT_EQ(Pixel(10, 10), 0x00FF00u);
}

TEST_F(GlDevice, UpdatedTexelsShowInLaterDrawsOnly)
{
    auto texture = m_device->CreateTexture(4, 4, TexFormat::Argb1555, 1);
    Fill<std::uint16_t>(*texture, 0xFC00); // red
    m_device->SetTexture(0, texture.get());
    DrawQuad(Quad(0, 0, 32, 64, 0.5f, 0xFFFFFFFFu));
    const TexRect part { 0, 0, 4, 4 };
    // The rectangle covers the whole texture but takes the partial lock path. The left quad was
    // asked for before this write, so it must keep its red even if the device holds draws back for
    // a while.
    Fill<std::uint16_t>(*texture, 0x83E0, &part); // green
    DrawQuad(Quad(32, 0, 64, 64, 0.5f, 0xFFFFFFFFu));
    EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(Pixel(50, 10), 0x00FF00u);
}

TEST_F(GlDevice, TexturesMadeOnAnotherThreadAreUploadedOnFirstUse)
{
    std::unique_ptr<DeviceTexture> texture;
    // The loader thread has no OpenGL context of its own, so creating and filling must not need
    // one; the texels wait in memory until the draw below.
    std::thread loader([&] {
        texture = m_device->CreateTexture(8, 8, TexFormat::Argb4444, 1);
        Fill<std::uint16_t>(*texture, 0xF00F);
    });
    loader.join();
    m_device->SetTexture(0, texture.get());
    DrawQuad(Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFFu));
    EXPECT_EQ(Pixel(10, 10), 0x0000FFu);
    // Destroyed on another thread: its GPU copy goes at the next scene, on this thread.
    m_device->SetTexture(0, nullptr);
    std::thread([&] { texture.reset(); }).join();
    // This is where the deferred release takes place; the test only asks that the scene still
    // starts.
    ASSERT_TRUE(m_device->BeginScene());
    m_device->EndScene();
}

TEST_F(GlDevice, TextureDestroyedWhileBoundIsDrawnFirstAndUnbound)
{
    auto texture = m_device->CreateTexture(4, 4, TexFormat::Argb8888, 1);
    Fill<std::uint32_t>(*texture, 0xFF00FF00u);
    m_device->SetTexture(0, texture.get());
    DrawQuad(Quad(0, 0, 32, 64, 0.5f, 0xFFFFFFFFu));
    // The left quad must come out with the texture it was drawn with, although the texture is gone
    // before any pixel is read.
    texture.reset();
    DrawQuad(Quad(32, 0, 64, 64, 0.5f, 0xFFFF0000u)); // untextured now
    EXPECT_EQ(Pixel(10, 10), 0x00FF00u);
    EXPECT_EQ(Pixel(50, 10), 0xFF0000u);
}

TEST_F(GlDevice, TextureDestroyedOnAnotherThreadWhileBoundIsUnboundBeforeTheNextDraw)
{
    auto texture = m_device->CreateTexture(4, 4, TexFormat::Argb8888, 1);
    Fill<std::uint32_t>(*texture, 0xFF00FF00u);
    m_device->SetTexture(0, texture.get());
    // Bound to two stages so that the destruction has to clear both of them, not just the first
    // one found.
    m_device->SetTexture(1, texture.get());
    DrawQuad(Quad(0, 0, 32, 64, 0.5f, 0xFFFFFFFFu));
    std::thread([&] { texture.reset(); }).join();
    DrawQuad(Quad(32, 0, 64, 64, 0.5f, 0xFFFF0000u)); // untextured now, on both stages
    EXPECT_EQ(Pixel(10, 10), 0x00FF00u);
    EXPECT_EQ(Pixel(50, 10), 0xFF0000u);
    ASSERT_TRUE(m_device->BeginScene());
    m_device->EndScene();
}

TEST_F(GlDevice, LaterStageWithoutATextureLeavesTheFirstStageAlone)
{
    auto texture = m_device->CreateTexture(2, 2, TexFormat::Argb8888, 1);
    Fill<std::uint32_t>(*texture, 0xFF804020u);
    m_device->SetTexture(0, texture.get());
    // The operation asks for a texture that stage 1 lacks, so the stage must drop out. The result
    // is then stage 0's texture times white, 0x804020, with nothing added.
    m_device->SetStageState(1, StageState::ColorOp, U(TextureOp::ModulateAlphaAddColor));
    m_device->SetStageState(1, StageState::ColorArg1, kArgTexture);
    m_device->SetStageState(1, StageState::ColorArg2, kArgCurrent);
    DrawQuad(Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFFu));
    EXPECT_TRUE(ColorNear(Pixel(32, 32), 0x804020));
}

TEST_F(GlDevice, MipLevelsAreUploadedAndChosenByTheMipFilter)
{
    auto texture = m_device->CreateTexture(64, 64, TexFormat::Argb8888, 2);
    ASSERT_EQ(texture->Levels(), 2u);
    // Fill locks level 0 only, so the 32 x 32 level 1 is filled by hand below in another colour,
    // which tells from a pixel which level was sampled.
    Fill<std::uint32_t>(*texture, 0xFFFF0000u);
    TexLock lock;
    ASSERT_TRUE(texture->Lock(1, nullptr, lock));
    for (std::uint32_t y = 0; y < texture->Height(1); ++y) {
        for (std::uint32_t x = 0; x < texture->Width(1); ++x) {
            const std::uint32_t blue = 0xFF0000FFu;
            std::memcpy(lock.bits + y * lock.pitchBytes + x * 4, &blue, 4);
        }
    }
    texture->Unlock();
    m_device->SetTexture(0, texture.get());
    // The 64-texel texture on 32 pixels: level 1 when mip maps are on.
    DrawQuad(Quad(0, 0, 32, 32, 0.5f, 0xFFFFFFFFu));
    // Changes the filter between two equal draws: the left quad keeps the default and shows level
    // 0 in red, and the right one shows level 1 in blue.
    m_device->SetStageState(0, StageState::MipFilter, std::uint32_t(TextureFilter::Point));
    DrawQuad(Quad(32, 0, 64, 32, 0.5f, 0xFFFFFFFFu));
    EXPECT_EQ(Pixel(16, 16), 0xFF0000u);
    EXPECT_EQ(Pixel(48, 16), 0x0000FFu);
}

TEST_F(GlDevice, StageOperationsCombineTextureAndDiffuse)
{
    // Texture 0x80C04020 (alpha 0x80), diffuse 0x40206080 (alpha 0x40).
    struct Case {
        TextureOp op;
        std::uint32_t arg1, arg2;
        std::uint32_t expected;
    };
    // Worked for red, texture 0xC0 and diffuse 0x20: Modulate gives 0xC0 * 0x20 / 0xFF = 0x18, and
    // BlendTextureAlpha about half of each, 0x70. ModulateAlphaAddColor adds the second argument
    // scaled by the first one's alpha, 0xC0 + 0x20 * 0x80 / 0xFF = 0xD0.
    const Case cases[] = {
        { TextureOp::SelectArg1, kArgTexture, kArgDiffuse, 0xC04020 },
        { TextureOp::SelectArg2, kArgTexture, kArgDiffuse, 0x206080 },
        { TextureOp::Modulate, kArgTexture, kArgDiffuse, 0x181810 },
        { TextureOp::Modulate2x, kArgTexture, kArgDiffuse, 0x303020 },
        { TextureOp::Add, kArgTexture, kArgDiffuse, 0xE0A0A0 },
        { TextureOp::AddSigned, kArgTexture, kArgDiffuse, 0x612121 },
        { TextureOp::BlendTextureAlpha, kArgTexture, kArgDiffuse, 0x705050 },
        { TextureOp::BlendDiffuseAlpha, kArgTexture, kArgDiffuse, 0x485868 },
        { TextureOp::SelectArg1, kArgTexture | kArgComplement, kArgDiffuse, 0x3FBFDF },
        { TextureOp::SelectArg1, kArgTexture | kArgAlphaReplicate, kArgDiffuse, 0x808080 },
        { TextureOp::ModulateAlphaAddColor, kArgTexture, kArgDiffuse, 0xD07060 },
    };
    auto texture = m_device->CreateTexture(2, 2, TexFormat::Argb8888, 1);
    Fill<std::uint32_t>(*texture, 0x80C04020u);
    m_device->SetTexture(0, texture.get());
    for (const Case& c : cases) {
        m_device->SetStageState(0, StageState::ColorOp, U(c.op));
        m_device->SetStageState(0, StageState::ColorArg1, c.arg1);
        m_device->SetStageState(0, StageState::ColorArg2, c.arg2);
        // Repeats at depth 0.5 without a clear, which works because equal depth passes the default
        // z test. Blending is off, so each quad replaces the last.
        DrawQuad(Quad(0, 0, 64, 64, 0.5f, 0x40206080u));
        EXPECT_TRUE(ColorNear(Pixel(32, 32), c.expected, 3)) << int(c.op) << " " << c.arg1;
    }
}

TEST_F(GlDevice, LightmapInOnePassEqualsTheTwoPassFallback)
{
    auto base = m_device->CreateTexture(4, 4, TexFormat::Argb1555, 1);
    auto lightmap = m_device->CreateTexture(4, 4, TexFormat::Argb4444, 1);
    Fill<std::uint16_t>(*base, 0xD145);
    Fill<std::uint16_t>(*lightmap, 0x9420);
    TLVertex2 quad[4];
    const auto q = Quad(0, 0, 64, 64, 0.5f, 0xFFC0C0C0u);
    for (int i = 0; i < 4; ++i) {
        // Both coordinate pairs get the same values, so the base and the lightmap line up texel
        // for texel.
        quad[i] = { q[i].x, q[i].y, q[i].z, q[i].rhw, q[i].diffuse, q[i].specular, q[i].u, q[i].v, q[i].u, q[i].v };
    }
    m_device->SetTexture(0, base.get());
    m_device->SetTexture(1, lightmap.get());
    // Computes lightmap colour + lightmap alpha * lit base. For red the base gives 0xA5 * 0xC0 /
    // 0xFF, about 124, and with alpha 0x99 the result is 68 + 0.6 * 124, about 142.
    m_device->SetStageState(1, StageState::ColorOp, U(TextureOp::ModulateAlphaAddColor));
    m_device->SetStageState(1, StageState::ColorArg1, kArgTexture);
    m_device->SetStageState(1, StageState::ColorArg2, kArgCurrent);
    ASSERT_TRUE(m_device->Draw(Topology::TriangleStrip, quad, 4));
    const std::uint32_t onePass = Pixel(32, 32);

    m_device->Clear(true, 0, true, 1.0f);
    m_device->SetStageState(1, StageState::ColorOp, U(TextureOp::Disable));
    m_device->SetTexture(1, nullptr);
    ASSERT_TRUE(m_device->Draw(Topology::TriangleStrip, quad, 4));
    m_device->SetTexture(0, lightmap.get());
    // Takes the lightmap's colour alone; the diffuse 0xC0 has already dimmed the base in the first
    // pass and must not dim the lightmap too.
    m_device->SetStageState(0, StageState::ColorOp, U(TextureOp::SelectArg1));
    // The second pass lies at exactly the depth the first one wrote, so equal depth has to pass.
    m_device->SetRenderState(RenderState::ZFunc, U(CompareFunc::LessEqual));
    // Source times one plus destination times source alpha is the same sum as the single pass,
    // with the frame buffer in the place of the current colour.
    Blend(BlendFactor::One, BlendFactor::SrcAlpha);
    ASSERT_TRUE(m_device->Draw(Topology::TriangleStrip, quad, 4));
    EXPECT_TRUE(ColorNear(Pixel(32, 32), onePass));
    // Rules out two black results agreeing with each other.
    EXPECT_NE(onePass, 0u);
}

TEST_F(GlDevice, AddressModesRepeatMirrorClampOrShowTheBorder)
{
    struct Case {
        TextureAddress address;
        std::uint32_t at42, at58; // u = 1.31 and 1.81 on a two-texel texture
    };
    // Texels are red below u = 0.5 and green above. Wrap keeps the fraction, so 1.31 reads 0.31,
    // red. Mirror turns the second copy round, so 1.31 reads 0.69, green, and 1.81 reads 0.19,
    // red. Clamp stays on the last texel, and Border shows the blue set below.
    const Case cases[] = {
        { TextureAddress::Wrap, 0xFF0000, 0x00FF00 },
        { TextureAddress::Mirror, 0x00FF00, 0xFF0000 },
        { TextureAddress::Clamp, 0x00FF00, 0x00FF00 },
        { TextureAddress::Border, 0x0000FF, 0x0000FF },
    };
    auto texture = m_device->CreateTexture(2, 1, TexFormat::Argb8888, 1);
    const TexRect left { 0, 0, 1, 1 };
    const TexRect right { 1, 0, 2, 1 };
    Fill<std::uint32_t>(*texture, 0xFFFF0000u, &left);
    Fill<std::uint32_t>(*texture, 0xFF00FF00u, &right);
    m_device->SetTexture(0, texture.get());
    m_device->SetStageState(0, StageState::BorderColor, 0xFF0000FFu);
    auto quad = Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFFu);
    quad[1].u = quad[3].u = 2.0f;
    for (const Case& c : cases) {
        m_device->SetStageState(0, StageState::AddressU, std::uint32_t(c.address));
        DrawQuad(quad);
        EXPECT_EQ(Pixel(42, 10), c.at42) << int(c.address);
        EXPECT_EQ(Pixel(58, 10), c.at58) << int(c.address);
    }
}

TEST(DeviceLists, OneHardwareDeviceAndModesAtBothDepths)
{
    const auto devices = ListDevices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_TRUE(devices[0].hardware);
    EXPECT_NE(devices[0].deviceGuid, decltype(devices[0].deviceGuid) {});
    EXPECT_EQ(devices[0].renderDepths, (std::vector<int> { 16, 32 }));
    const auto modes = ListDisplayModes();
    // The loop reads entries in pairs, a 16-bit mode followed by the 32-bit mode of the same
    // width, so an odd count would run past the end.
    ASSERT_EQ(modes.size() % 2, 0u);
    for (std::size_t i = 0; i < modes.size(); i += 2) {
        EXPECT_EQ(modes[i].bitsPerPixel, 16);
        EXPECT_EQ(modes[i + 1].bitsPerPixel, 32);
        EXPECT_EQ(modes[i].width, modes[i + 1].width);
        EXPECT_GT(modes[i].width, 0);
    }
}

TEST_F(GlDevice, RefusedBlendFactorKeepsThePreviousOne)
{
    Blend(BlendFactor::One, BlendFactor::One);
    EXPECT_FALSE(m_device->SetRenderState(RenderState::SrcBlend, 0));
    EXPECT_FALSE(m_device->SetRenderState(RenderState::DestBlend, 14));
    m_device->Clear(true, 0xFF400000u, true, 1.0f);
    DrawQuad(Quad(0, 0, 64, 64, 0.5f, 0xFF004000u));
    // One plus One adds the red of the clear to the green of the quad. A refused value that had
    // replaced either factor would break this sum.
    EXPECT_EQ(Pixel(5, 5), 0x404000u);
}

TEST_F(GlDevice, PresentKeepsTheBackBuffer)
{
    DrawQuad(Quad(0, 0, 64, 64, 0.5f, 0xFF123456u));
    // A buffer swap leaves OpenGL's back buffer undefined, so the device has to keep the frame by
    // other means for this read to hold.
    EXPECT_TRUE(m_device->Present(false));
    EXPECT_EQ(Pixel(3, 60), 0x123456u);
}

TEST_F(GlDevice, SavedFrameComesBackOverLaterDrawing)
{
    EXPECT_TRUE(m_device->RestoreFrame()); // nothing saved yet: black
    EXPECT_EQ(Pixel(1, 1), 0x000000u);
    DrawQuad(Quad(0, 0, 32, 64, 0.5f, 0xFF00FF00u));
    EXPECT_TRUE(m_device->SaveFrame());
    // Drawn nearer than the saved quad so that it passes the z test and covers the whole frame
    // before the restore.
    DrawQuad(Quad(0, 0, 64, 64, 0.4f, 0xFF0000FFu));
    EXPECT_EQ(Pixel(10, 10), 0x0000FFu);
    EXPECT_TRUE(m_device->RestoreFrame());
    EXPECT_EQ(Pixel(10, 10), 0x00FF00u);
    EXPECT_EQ(Pixel(40, 10), 0x000000u);
}

TEST_F(GlDevice, LockedBackBufferShowsTheFrameAndTakesWritesBack)
{
    DrawQuad(Quad(0, 0, 64, 32, 0.5f, 0xFF102030u)); // top half
    BackBufferLock lock;
    ASSERT_TRUE(m_device->LockBackBuffer(lock));
    BackBufferLock second;
    // A second lock is refused while the first one is held.
    EXPECT_FALSE(m_device->LockBackBuffer(second));
    ASSERT_NE(lock.pixels, nullptr);
    EXPECT_EQ(lock.pitchBytes, kSize * 4);
    EXPECT_EQ(lock.bitsPerPixel, 32);
    EXPECT_EQ(lock.pixels[5 * kSize + 5] & 0xFFFFFFu, 0x102030u); // row 5 is near the top
    EXPECT_EQ(lock.pixels[50 * kSize + 5] & 0xFFFFFFu, 0x000000u);
    // Written at row 50, column 7, and carried back to the frame by the unlock. The check at (5,
    // 5) shows that the untouched pixels survive the trip.
    lock.pixels[50 * kSize + 7] = 0xFFABCDEFu;
    m_device->UnlockBackBuffer();
    EXPECT_EQ(Pixel(7, 50), 0xABCDEFu);
    EXPECT_EQ(Pixel(5, 5), 0x102030u);
    // Drawing goes on over what was written.
    DrawQuad(Quad(0, 48, 64, 64, 0.5f, 0xFF0000FFu));
    EXPECT_EQ(Pixel(7, 50), 0x0000FFu);
}

} // namespace

TEST_F(GlDevice, RenderTargetTakesDrawsWithAlphaAtItsOwnSizeAndTheBackBufferStays)
{
    EXPECT_EQ(m_device->CreateRenderTarget(0, 8), nullptr);
    auto target = m_device->CreateRenderTarget(16, 8);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(m_device->SetRenderTarget(target.get()));
    EXPECT_EQ(m_device->GetRenderTarget(), target.get());
    m_device->Clear(true, 0x00000000u, false, 1.0f);
    // Blending is off, so the red arrives at full strength and the 0x80 is simply stored as the
    // pixel's alpha.
    DrawTranslucentCorner(*target);
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(m_device->ReadRenderTarget(*target, pixels));
    ASSERT_EQ(pixels.size(), 16u * 8u);
    EXPECT_EQ(pixels[0] >> 24, 0x80u); // alpha is written
    EXPECT_TRUE(ColorNear(pixels[0], 0xFF0000));
    EXPECT_TRUE(ColorNear(pixels[1 * 16 + 3], 0xFF0000));
    EXPECT_EQ(pixels[2 * 16 + 0], 0u); // row 2 is below the quad: rows run from the top
    // Column 4 is the first one right of the quad, which ends at x = 4.
    EXPECT_EQ(pixels[4], 0u);

    target.reset(); // a destroyed target stops being the current one
    EXPECT_EQ(m_device->GetRenderTarget(), nullptr);
    EXPECT_TRUE(ColorNear(Pixel(1, 1), 0x000000));
    ASSERT_TRUE(m_device->BeginScene());
    DrawQuad(Quad(0, 0, 64, 64, 0.5f, 0xFF00FF00u));
    m_device->EndScene();
    // This pixel lies outside the 16 x 8 target, so it turns green only if the drawing area has
    // gone back to the size of the back buffer.
    EXPECT_TRUE(ColorNear(Pixel(63, 63), 0x00FF00)); // the full back buffer again
}

TEST_F(GlDevice, CountsWhatTheSceneAsksForAsTheHeadlessDeviceDoes)
{
    // The scene's expected fill assumes a 64 x 64 back buffer, so kSize cannot change without
    // changing those counts.
    countedscene::DrawAndCheck(*m_device);
}

TEST_F(GlDevice, TextureTargetDrawsIntoTheTextureThatIsThenDrawnAsAnyOther)
{
    auto keyed = m_device->CreateTexture(8, 8, TexFormat::Rgb565Keyed, 1);
    // A colour-keyed texture cannot be drawn into, and the refusal is a null result.
    EXPECT_EQ(m_device->CreateTextureTarget(*keyed), nullptr);

    auto texture = m_device->CreateTexture(8, 8, TexFormat::Argb8888, 1);
    Fill<std::uint32_t>(*texture, 0xFF0000FFu); // blue, still waiting in memory
    auto target = m_device->CreateTextureTarget(*texture);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Width(), 8);
    DrawTranslucentCorner(*target);
    std::vector<std::uint32_t> texels;
    ASSERT_TRUE(m_device->ReadRenderTarget(*target, texels));
    EXPECT_EQ(texels[0] >> 24, 0x80u); // alpha is written
    ASSERT_TRUE(m_device->SetRenderTarget(nullptr));
    // The target can go before the texture; what was drawn through it stays in the texture.
    target.reset();

    // One texel over 8 x 8 pixels of the back buffer, rows from the top.
    m_device->SetStageState(0, StageState::AlphaOp, U(TextureOp::SelectArg1));
    m_device->SetTexture(0, texture.get());
    DrawQuad(Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFFu));
    EXPECT_TRUE(ColorNear(Pixel(4, 4), 0xFF0000));
    // Each texel covers 8 x 8 pixels, so the 4 x 2 red texels fill 32 x 16 pixels. This pixel is
    // texel (3, 1), the last one inside, while the two below fall in column 4 and row 2 and stay
    // blue.
    EXPECT_TRUE(ColorNear(Pixel(28, 12), 0xFF0000));
    EXPECT_EQ(Pixel(36, 4), 0x0000FFu); // the memory's texels were uploaded before the drawing
    EXPECT_EQ(Pixel(4, 20), 0x0000FFu);

    // A later write to memory covers the drawing only where it writes.
    const TexRect corner { 0, 0, 1, 1 };
    Fill<std::uint32_t>(*texture, 0xFF00FF00u, &corner);
    DrawQuad(Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFFu));
    EXPECT_EQ(Pixel(4, 4), 0x00FF00u);
    // Texel (1, 0) is still blue in memory, so uploading the whole memory copy instead of the
    // written rectangle would wipe out the red drawn here.
    EXPECT_TRUE(ColorNear(Pixel(12, 4), 0xFF0000));
}
