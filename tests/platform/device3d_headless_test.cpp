/*
 * Checks with GoogleTest how the render state store, the textures and the headless device behave
 * at their limits, and how screen area is counted for clipped triangles. Each test builds its own
 * objects, so no state passes from one to another. The device tests set textures, states and a
 * target, draw, and then read the outcome back from the draw records, the counters or the pixels.
 * Order matters there: a record holds the state at the time of its draw, and a successful
 * BeginScene empties the list. Failures are forced with switches such as SetPresentFails.
 */
#include "platform/device3d_headless.h"
#include "platform/devicecounter.h"
#include "platform/devicestates.h"
#include "platform/devicetexture.h"

#include "countedscene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace plat;

TEST(DeviceStates, RefusedValuesKeepThePreviousOne)
{
    struct Case {
        RenderState state;
        std::uint32_t value;
    };
    // Each value is one its state must not take, such as 256 for AlphaRef. BothSrcAlpha is refused
    // here only as a destination: as a source factor it is a valid change, as the next test shows.
    const Case refused[] = {
        { RenderState::SrcBlend, 0 },
        { RenderState::SrcBlend, 14 },
        { RenderState::DestBlend, std::uint32_t(BlendFactor::BothSrcAlpha) },
        { RenderState::ZFunc, 9 },
        { RenderState::AlphaRef, 256 },
        { RenderState::CullMode, 0 },
    };
    DeviceStates states;
    for (const Case& c : refused) {
        // Reading the value first lets the loop hold for any default, since it compares before
        // with after and not with a fixed number.
        const std::uint32_t before = states.Render(c.state);
        EXPECT_EQ(states.CheckRender(c.state, c.value), DeviceStates::Change::Refused);
        EXPECT_FALSE(states.SetRender(c.state, c.value));
        EXPECT_EQ(states.Render(c.state), before);
    }
    // An operation can be refused for alpha, and a stage number equal to kTextureStages is already
    // one past the last.
    EXPECT_FALSE(states.SetStage(0, StageState::AlphaOp, std::uint32_t(TextureOp::ModulateAlphaAddColor)));
    EXPECT_FALSE(states.SetStage(0, StageState::ColorOp, 6));
    EXPECT_FALSE(states.SetStage(kTextureStages, StageState::ColorOp, std::uint32_t(TextureOp::Disable)));
    EXPECT_FALSE(states.SetStage(0, StageState::TexCoordIndex, 2));
}

TEST(DeviceStates, BothFactorsSetSourceAndDestination)
{
    DeviceStates states;
    // One write sets two states: the source becomes InvSrcAlpha and the destination its
    // counterpart, SrcAlpha.
    ASSERT_TRUE(states.SetRender(RenderState::SrcBlend, std::uint32_t(BlendFactor::BothInvSrcAlpha)));
    EXPECT_EQ(states.Render(RenderState::SrcBlend), std::uint32_t(BlendFactor::InvSrcAlpha));
    EXPECT_EQ(states.Render(RenderState::DestBlend), std::uint32_t(BlendFactor::SrcAlpha));
    // SrcBlend now reads InvSrcAlpha, not the value that was passed in, so the check has to
    // compare the expanded pair. A plain comparison with the stored source would report Changed
    // for a repeated call.
    EXPECT_EQ(states.CheckRender(RenderState::SrcBlend, std::uint32_t(BlendFactor::BothInvSrcAlpha)),
        DeviceStates::Change::Same);
    EXPECT_EQ(states.CheckRender(RenderState::SrcBlend, std::uint32_t(BlendFactor::BothSrcAlpha)),
        DeviceStates::Change::Changed);
    // Flags are kept as 0 or 1 whatever true value is given.
    ASSERT_TRUE(states.SetRender(RenderState::FogEnable, 7));
    EXPECT_EQ(states.Render(RenderState::FogEnable), 1u);
}

TEST(DeviceTexture, LockChecksItsRectangleAndCollectsChanges)
{
    // Each level halves the one before: 8x4, 4x2, 2x1. With three levels the valid numbers are 0
    // to 2, so the lock of level 3 below must fail.
    DeviceTexture texture(nullptr, 8, 4, TexFormat::Argb4444, 3);
    EXPECT_EQ(texture.Width(2), 2u);
    EXPECT_EQ(texture.Height(2), 1u);
    TexLock lock;
    // The right edge 9 passes the width of 8. The other rectangle has left equal to right, so it
    // covers no texels and is refused too.
    const TexRect outside { 4, 0, 9, 2 };
    const TexRect empty { 2, 2, 2, 3 };
    EXPECT_FALSE(texture.Lock(0, &outside, lock));
    EXPECT_FALSE(texture.Lock(0, &empty, lock));
    EXPECT_FALSE(texture.Lock(3, nullptr, lock));

    // Takes whatever is pending after creation, so that the later call reports only the two writes
    // below.
    texture.TakeChanges([](std::uint32_t, const TexRect&, const std::uint8_t*, int) {});
    EXPECT_FALSE(texture.HasChanges());
    const TexRect first { 1, 1, 3, 2 };
    const TexRect second { 5, 2, 6, 4 };
    for (const TexRect& r : { first, second }) {
        ASSERT_TRUE(texture.Lock(0, &r, lock));
        const std::uint16_t texel = 0xF123;
        // The lock's bits point at the top left texel of the locked rectangle, so this writes
        // texel (1,1) in the first pass and (5,2) in the second.
        std::memcpy(lock.bits, &texel, 2);
        texture.Unlock();
    }
    EXPECT_TRUE(texture.HasChanges());
    int calls = 0;
    // The two locked areas come back as one call with their bounding box: {1,1,3,2} and {5,2,6,4}
    // give {1,1,6,4}. The pitch is that of the whole level, 8 texels of 2 bytes, and the pointer
    // starts at the box's corner (1,1), where the first write left 0xF123.
    texture.TakeChanges([&](std::uint32_t level, const TexRect& r, const std::uint8_t* texels, int pitchBytes) {
        ++calls;
        EXPECT_EQ(level, 0u);
        EXPECT_EQ(pitchBytes, 16);
        EXPECT_EQ(r.left, 1u);
        EXPECT_EQ(r.top, 1u);
        EXPECT_EQ(r.right, 6u);
        EXPECT_EQ(r.bottom, 4u);
        std::uint16_t texel = 0;
        std::memcpy(&texel, texels, 2);
        EXPECT_EQ(texel, 0xF123);
    });
    EXPECT_EQ(calls, 1);
}

TEST(DeviceTexture, CreateRefusesSizesAndFormatsOutsideTheCaps)
{
    HeadlessDevice3D device(64, 64);
    EXPECT_EQ(device.CreateTexture(0, 8, TexFormat::Argb1555, 1), nullptr);
    EXPECT_EQ(device.CreateTexture(8192, 8, TexFormat::Argb1555, 1), nullptr);
    EXPECT_EQ(device.CreateTexture(8, 8, TexFormat(3), 1), nullptr);
    // Asking for too many levels is not an error; the count is cut to the full chain. From 256
    // down to 1 there are nine sizes, and the longer side decides.
    auto texture = device.CreateTexture(256, 64, TexFormat::Argb8888, 20);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Levels(), 9u);
    EXPECT_EQ(texture->BytesPerTexel(), 4);
}

TEST(HeadlessDevice3D, RecordsEachDrawWithItsTexturesAndBlendState)
{
    HeadlessDevice3D device(64, 48);
    auto a = device.CreateTexture(16, 16, TexFormat::Argb1555, 1);
    auto b = device.CreateTexture(16, 16, TexFormat::Argb4444, 1);
    TLVertex quad[4];
    TLVertex2 quad2[4];
    const std::uint16_t indices[6] = { 0, 1, 2, 2, 1, 3 };
    // Index 4 is one past the last of the four vertices, so the draw that uses it must be refused.
    const std::uint16_t badIndices[3] = { 0, 1, 4 };

    ASSERT_TRUE(device.BeginScene());
    EXPECT_FALSE(device.BeginScene());
    device.Clear(true, 0x00123456, true, 1.0f);
    device.SetTexture(0, a.get());
    EXPECT_TRUE(device.Draw(Topology::TriangleStrip, quad, 4));
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, std::uint32_t(BlendFactor::One));
    device.SetRenderState(RenderState::DestBlend, std::uint32_t(BlendFactor::One));
    // Changing stage 0 after the first draw must not alter that draw's record, which is expected
    // to name the first texture still.
    device.SetTexture(0, b.get());
    device.SetTexture(1, a.get());
    EXPECT_TRUE(device.DrawIndexed(Topology::TriangleList, quad2, 4, indices, 6));
    // Refused draws return false and leave no record, which is why two are expected below and not
    // four.
    EXPECT_FALSE(device.DrawIndexed(Topology::TriangleList, quad, 4, badIndices, 3));
    EXPECT_FALSE(device.Draw(Topology(1), quad, 4));
    device.EndScene();
    device.Present(false);

    const auto& draws = device.Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].textures[0], a.get());
    EXPECT_EQ(draws[0].vertexCount, 4u);
    EXPECT_EQ(draws[0].topology, Topology::TriangleStrip);
    EXPECT_FALSE(draws[0].Blends());
    EXPECT_TRUE(draws[0].inScene);
    EXPECT_EQ(draws[1].textures[0], b.get());
    EXPECT_EQ(draws[1].textures[1], a.get());
    EXPECT_EQ(draws[1].indexCount, 6u);
    EXPECT_TRUE(draws[1].twoTexturePairs);
    EXPECT_TRUE(draws[1].Blends());
    EXPECT_EQ(draws[1].SrcBlend(), BlendFactor::One);
    EXPECT_EQ(draws[1].DestBlend(), BlendFactor::One);
    EXPECT_EQ(device.Clears(), 1);
    EXPECT_EQ(device.Presents(), 1);

    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(device.ReadBackBuffer(pixels));
    ASSERT_EQ(pixels.size(), 64u * 48u);
    // The clear colour had zero alpha, but the back buffer reads as opaque: 0x00123456 comes back
    // as 0xFF123456.
    EXPECT_EQ(pixels[100], 0xFF123456u);

    device.SetBeginSceneFails(true);
    EXPECT_FALSE(device.BeginScene());
}

TEST(HeadlessDevice3D, BackBufferKeepsClearsLockedWritesAndSavedFrames)
{
    HeadlessDevice3D device(8, 4);
    std::vector<std::uint32_t> pixels;
    device.Clear(true, 0x00112233, true, 1.0f);
    ASSERT_TRUE(device.SaveFrame());
    BackBufferLock lock;
    ASSERT_TRUE(device.LockBackBuffer(lock));
    // Only one lock can be held at a time; a second is refused until UnlockBackBuffer.
    EXPECT_FALSE(device.LockBackBuffer(lock));
    EXPECT_EQ(lock.pitchBytes, 32);
    EXPECT_EQ(lock.pixels[9], 0xFF112233u);
    // With 8 pixels a row, index 9 is row 1, column 1. The zero alpha written here reads back as
    // 0xFF, just as it does for a clear.
    lock.pixels[9] = 0x00445566;
    device.UnlockBackBuffer();
    ASSERT_TRUE(device.ReadBackBuffer(pixels));
    EXPECT_EQ(pixels[9], 0xFF445566u);
    EXPECT_EQ(pixels[10], 0xFF112233u);
    // The saved frame was taken before the locked write, so restoring it brings back the cleared
    // colour at pixel 9.
    ASSERT_TRUE(device.RestoreFrame());
    ASSERT_TRUE(device.ReadBackBuffer(pixels));
    EXPECT_EQ(pixels[9], 0xFF112233u);

    EXPECT_TRUE(device.Present(false));
    device.SetPresentFails(true);
    EXPECT_FALSE(device.Present(false));
    // Presents counts attempts, so the failed one is included.
    EXPECT_EQ(device.Presents(), 2);
}

TEST(HeadlessDevice3D, RecordsOnlyTheLastSceneSoALongRunStaysBounded)
{
    HeadlessDevice3D device(8, 8);
    TLVertex quad[4];
    for (int frame = 0; frame < 1000; ++frame) {
        ASSERT_TRUE(device.BeginScene());
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(device.Draw(Topology::TriangleStrip, quad, 4));
        }
        device.EndScene();
        device.Present(false);
        // The count stays at three however many frames have run, because each BeginScene drops the
        // records of the scene before it.
        ASSERT_EQ(device.Draws().size(), 3u) << "frame " << frame;
    }
    // A draw after the scene belongs to the last frame; the next scene starts afresh.
    device.Draw(Topology::TriangleStrip, quad, 4);
    EXPECT_EQ(device.Draws().size(), 4u);
    EXPECT_FALSE(device.Draws().back().inScene);
    ASSERT_TRUE(device.BeginScene());
    EXPECT_TRUE(device.Draws().empty());
    // A scene that could not begin keeps the last frame's records.
    device.EndScene();
    device.Draw(Topology::TriangleStrip, quad, 4);
    device.SetBeginSceneFails(true);
    EXPECT_FALSE(device.BeginScene());
    EXPECT_EQ(device.Draws().size(), 1u);
    EXPECT_EQ(device.Presents(), 1000);
}

TEST(HeadlessDevice3D, RenderTargetsKeepTheirClearsAndTagTheirDraws)
{
    HeadlessDevice3D device(8, 8);
    auto target = device.CreateRenderTarget(4, 2);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(device.CreateRenderTarget(4, 0), nullptr);
    ASSERT_TRUE(device.SetRenderTarget(target.get()));
    device.Clear(true, 0x12345678u, false, 1.0f);
    const TLVertex vertices[3] {};
    ASSERT_TRUE(device.Draw(Topology::TriangleList, vertices, 3));
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(device.ReadRenderTarget(*target, pixels));
    // The target has 4 x 2 = 8 pixels and keeps the alpha it was cleared with, 0x12, unlike the
    // back buffer, which forces it to 0xFF.
    EXPECT_EQ(pixels, std::vector<std::uint32_t>(8, 0x12345678u));
    EXPECT_EQ(device.Draws().back().target, target.get());
    std::vector<std::uint32_t> back;
    ASSERT_TRUE(device.ReadBackBuffer(back));
    EXPECT_EQ(back[0], 0xFF000000u); // the back buffer was not cleared

    // The forced failure applies to binding a target only; going back to the back buffer with null
    // must still succeed.
    device.SetRenderTargetFails(true);
    EXPECT_FALSE(device.SetRenderTarget(target.get()));
    EXPECT_TRUE(device.SetRenderTarget(nullptr));
    device.SetRenderTargetFails(false);
    device.SetRenderTarget(target.get());
    // Destroying a target while it is bound must unbind it, or the device would keep a dangling
    // pointer.
    target.reset();
    EXPECT_EQ(device.GetRenderTarget(), nullptr);
}

TEST(HeadlessDevice3D, TextureTargetsClearTheTexturesOwnTexelsAndTagTheirDraws)
{
    HeadlessDevice3D device(8, 8);
    auto sixteenBit = device.CreateTexture(4, 2, TexFormat::Argb1555, 1);
    // A 16-bit texture cannot be a target, so the call returns null; the 32-bit one below is
    // accepted.
    EXPECT_EQ(device.CreateTextureTarget(*sixteenBit), nullptr);
    auto texture = device.CreateTexture(4, 2, TexFormat::Argb8888, 2);
    auto target = device.CreateTextureTarget(*texture);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Height(), 2);
    ASSERT_TRUE(device.SetRenderTarget(target.get()));
    device.Clear(true, 0x12345678u, false, 1.0f);
    const TLVertex vertices[3] {};
    ASSERT_TRUE(device.Draw(Topology::TriangleList, vertices, 3));
    EXPECT_EQ(device.Draws().back().target, target.get());
    // Puts the back buffer in place again; the last draw of this test relies on it when it expects
    // a null target in its record.
    ASSERT_TRUE(device.SetRenderTarget(nullptr));

    TexLock lock;
    for (std::uint32_t level : { 0u, 1u }) {
        ASSERT_TRUE(texture->Lock(level, nullptr, lock));
        std::uint32_t last = 0;
        // Reads the last texel of the level, at the last row and last column with 4 bytes a texel.
        // For the 2x1 level the offset is 4 bytes. Checking the far corner shows that the clear
        // reached the whole of level 0.
        std::memcpy(
            &last, lock.bits + lock.pitchBytes * (texture->Height(level) - 1) + 4 * (texture->Width(level) - 1), 4);
        texture->Unlock();
        EXPECT_EQ(last, level == 0 ? 0x12345678u : 0u) << level; // level 0 only
    }
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(device.ReadRenderTarget(*target, pixels));
    EXPECT_EQ(pixels, std::vector<std::uint32_t>(8, 0x12345678u));
    std::vector<std::uint32_t> back;
    ASSERT_TRUE(device.ReadBackBuffer(back));
    EXPECT_EQ(back[0], 0xFF000000u);

    device.SetTexture(0, texture.get());
    ASSERT_TRUE(device.Draw(Topology::TriangleList, vertices, 3));
    EXPECT_EQ(device.Draws().back().target, nullptr);
    EXPECT_EQ(device.Draws().back().textures[0], texture.get());
}

TEST(HeadlessDevice3D, CountsWhatTheSceneAsksForAsTheOpenGlDeviceDoes)
{
    HeadlessDevice3D device(64, 64);
    countedscene::DrawAndCheck(device);
    // This must be an ASSERT, since calling back() on an empty list is undefined.
    ASSERT_FALSE(device.Draws().empty());
    EXPECT_FALSE(device.Draws().back().scissor);
}

TEST(DeviceCounter, TriangleAreaInsideTheClip)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The clip is 10 x 10, so no triangle can count for more than 100.
    const PixelRect clip { 10, 10, 20, 20 };
    struct Case {
        const char* what;
        float a[2], b[2], c[2];
        CullMode cull;
        double area;
    };
    // In "cut by the left side alone" the triangle is 10 wide and 6 high, area 30. The clip keeps
    // the half of its width beyond x = 10, a similar triangle at half scale, so 30 / 4 = 7.5. In
    // "far out" the long side runs along x + y = 0 and the clip lies beyond it, so 0 is the true
    // area; the edges are 6e38 long, more than a float can hold.
    const Case cases[] = {
        { "inside", { 10, 10 }, { 20, 10 }, { 10, 20 }, CullMode::None, 50 },
        { "covering the clip", { -100, -100 }, { 300, -100 }, { -100, 300 }, CullMode::None, 100 },
        { "a corner cut", { 15, 15 }, { 25, 15 }, { 15, 25 }, CullMode::None, 25 },
        { "cut by the left side alone", { 5, 12 }, { 15, 12 }, { 5, 18 }, CullMode::None, 7.5 },
        { "cut by the top alone", { 12, 5 }, { 18, 5 }, { 12, 15 }, CullMode::None, 7.5 },
        { "beside it", { 0, 0 }, { 10, 0 }, { 0, 10 }, CullMode::None, 0 },
        { "degenerate", { 12, 12 }, { 14, 14 }, { 16, 16 }, CullMode::None, 0 },
        { "clockwise, culled", { 10, 10 }, { 20, 10 }, { 10, 20 }, CullMode::Clockwise, 0 },
        { "clockwise, kept", { 10, 10 }, { 20, 10 }, { 10, 20 }, CullMode::CounterClockwise, 50 },
        { "not a number", { nan, 10 }, { 20, 10 }, { 10, 20 }, CullMode::None, 0 },
        { "far out", { -3e38f, -3e38f }, { 3e38f, -3e38f }, { -3e38f, 3e38f }, CullMode::None, 0 },
    };
    for (const Case& c : cases) {
        // A NaN result would fail EXPECT_NEAR, so the function has to turn a NaN corner into 0 and
        // not pass it on.
        EXPECT_NEAR(ClippedTriangleArea(c.a, c.b, c.c, c.cull, clip), c.area, 1e-9) << c.what;
    }
    // The same triangle counted 50 in the clip above; with an empty rectangle nothing is left of
    // it.
    EXPECT_EQ(ClippedTriangleArea(cases[0].a, cases[0].b, cases[0].c, CullMode::None, PixelRect {}), 0);
}
