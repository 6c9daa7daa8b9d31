#pragma once

#include "platform/device3d.h"
#include "platform/devicetexture.h"

#include <gtest/gtest.h>

#include <array>

// A scene whose device counts are known, drawn the same way on every device backend so that a
// test can check that they count alike. It needs a 64 x 64 back buffer and a device with a
// scissor and render targets.
namespace countedscene {

inline std::array<plat::TLVertex, 4> Quad(float left, float top, float right, float bottom)
{
    // Clockwise on the screen as a strip's first triangle, so the default culling keeps it.
    return { plat::TLVertex { left, top, 0.5f, 1, 0xFFFFFFFFu }, plat::TLVertex { right, top, 0.5f, 1, 0xFFFFFFFFu },
        plat::TLVertex { left, bottom, 0.5f, 1, 0xFFFFFFFFu }, plat::TLVertex { right, bottom, 0.5f, 1, 0xFFFFFFFFu } };
}

inline void Draw(plat::Device3D& device)
{
    using namespace plat;
    auto first = device.CreateTexture(4, 4, TexFormat::Argb8888, 1);
    auto second = device.CreateTexture(4, 4, TexFormat::Argb8888, 1);
    ASSERT_TRUE(first && second);
    // A textured quad inside the screen: 32 x 32 pixels.
    device.SetTexture(0, first.get());
    const auto whole = Quad(0, 0, 32, 32);
    EXPECT_TRUE(device.Draw(Topology::TriangleStrip, whole.data(), 4));
    // Setting what is set already, a refused value and a draw that draws nothing are free.
    device.SetTexture(0, first.get());
    device.SetRenderState(RenderState::ZEnable, 1);
    EXPECT_FALSE(device.SetRenderState(RenderState::SrcBlend, 0));
    const std::uint16_t pastTheEnd[3] = { 0, 1, 4 };
    EXPECT_FALSE(device.DrawIndexed(Topology::TriangleList, whole.data(), 4, pastTheEnd, 3));
    // Blending on with both factors in one call, a stage operation and a second texture.
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, std::uint32_t(BlendFactor::BothSrcAlpha));
    device.SetStageState(0, StageState::ColorOp, std::uint32_t(TextureOp::SelectArg1));
    device.SetTexture(0, second.get());
    // A 48 x 48 quad under a 32 x 24 scissor, in the two-pair form with indices.
    const PixelRect scissor { 16, 16, 48, 40 };
    EXPECT_TRUE(device.SetScissor(&scissor));
    std::array<TLVertex2, 4> big {};
    const auto corners = Quad(8, 8, 56, 56);
    for (std::size_t i = 0; i < 4; ++i) {
        big[i].x = corners[i].x;
        big[i].y = corners[i].y;
        big[i].rhw = 1;
    }
    const std::uint16_t indices[6] = { 0, 1, 2, 2, 1, 3 };
    EXPECT_TRUE(device.DrawIndexed(Topology::TriangleList, big.data(), 4, indices, 6));
    EXPECT_TRUE(device.SetScissor(nullptr));
    // A counter-clockwise triangle, culled by default, and a fan reaching past the corner of the
    // screen that fills the last 16 x 16 pixels.
    const TLVertex culled[3] = { { 0, 0, 0.5f, 1 }, { 0, 40, 0.5f, 1 }, { 40, 0, 0.5f, 1 } };
    EXPECT_TRUE(device.Draw(Topology::TriangleList, culled, 3));
    const TLVertex corner[3] = { { 48, 48, 0.5f, 1 }, { 80, 48, 0.5f, 1 }, { 48, 80, 0.5f, 1 } };
    EXPECT_TRUE(device.Draw(Topology::TriangleFan, corner, 3));
    // The first quad again into a 16 x 16 target.
    auto target = device.CreateRenderTarget(16, 16);
    ASSERT_TRUE(target);
    EXPECT_TRUE(device.SetRenderTarget(target.get()));
    EXPECT_TRUE(device.Draw(Topology::TriangleStrip, whole.data(), 4));
    EXPECT_TRUE(device.SetRenderTarget(nullptr));
    device.SetTexture(0, nullptr);
}

// Two textures bound and unbound once, the blend switch and the two factors, the stage
// operation with the scissor and the target set and reset; fill (1024 + 768 + 256 + 256) / 4096.
inline void Expect(const plat::DeviceCounts& counts)
{
    EXPECT_EQ(counts.drawCalls, 5u);
    EXPECT_EQ(counts.textureBinds, 3u);
    EXPECT_EQ(counts.blendChanges, 2u);
    EXPECT_EQ(counts.stateChanges, 5u);
    EXPECT_EQ(counts.vertices, 18u);
    EXPECT_DOUBLE_EQ(counts.fillScreens, 2304.0 / 4096.0);
}

// Draws the scene in one frame with its fill measured and checks that it is the last presented
// frame's, that what is drawn after the present counts towards the totals only, and that a draw
// once the fill is no longer asked for counts without any.
inline void DrawAndCheck(plat::Device3D& device)
{
    device.MeasureFill(true);
    const plat::DeviceCounts before = device.Counts();
    Draw(device);
    device.Present(false);
    Expect(device.LastFrameCounts());
    Expect(device.Counts() - before);
    const auto quad = Quad(0, 0, 64, 64);
    EXPECT_TRUE(device.Draw(plat::Topology::TriangleStrip, quad.data(), 4));
    Expect(device.LastFrameCounts());
    EXPECT_DOUBLE_EQ(device.Counts().fillScreens - before.fillScreens, 2304.0 / 4096.0 + 1.0);
    device.Present(false);
    EXPECT_EQ(device.LastFrameCounts().drawCalls, 1u);
    device.MeasureFill(false);
    EXPECT_TRUE(device.Draw(plat::Topology::TriangleStrip, quad.data(), 4));
    device.Present(false);
    EXPECT_EQ(device.LastFrameCounts().drawCalls, 1u);
    EXPECT_EQ(device.LastFrameCounts().fillScreens, 0.0);
}

} // namespace countedscene
