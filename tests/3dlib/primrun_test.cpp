#include "3dlib/primrun.h"
#include "platform/device3d_headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using plat::TLVertex;

// A strip quad from (left, top) to (right, bottom), clockwise on the screen.
std::array<TLVertex, 4> QuadAt(float left, float top, float right, float bottom)
{
    return { TLVertex { left, top, 0.5f, 1, 0xFFFFFFFFu }, TLVertex { right, top, 0.5f, 1, 0xFFFFFFFFu },
        TLVertex { left, bottom, 0.5f, 1, 0xFFFFFFFFu }, TLVertex { right, bottom, 0.5f, 1, 0xFFFFFFFFu } };
}

} // namespace

// The run must hand the device the same triangles, wound the same way, as drawing each
// primitive alone: with culling on, a wrongly wound triangle would fill nothing.
TEST(PrimRun, OneDrawFillsWhatThePrimitivesFillOneByOne)
{
    auto first = QuadAt(0, 0, 10, 10);
    auto second = QuadAt(20, 0, 30, 20);
    std::array<TLVertex, 4> listed = QuadAt(0, 20, 10, 30);
    std::uint16_t listIndices[6] = { 0, 1, 2, 2, 1, 3 };
    std::array<TLVertex, 3> counter = { first[0], first[2], first[1] }; // culled by default
    std::uint16_t pastTheEnd[3] = { 0, 1, 7 };

    SQuadPrim a, b;
    std::copy(first.begin(), first.end(), a.quad);
    std::copy(second.begin(), second.end(), b.quad);
    SRenderPrim indexed, culled, broken, empty;
    indexed.vertices = listed.data();
    indexed.vertexCount = 4;
    indexed.indices = listIndices;
    indexed.indexCount = 6;
    culled.vertices = counter.data();
    culled.vertexCount = 3;
    broken.vertices = listed.data();
    broken.vertexCount = 4;
    broken.indices = pastTheEnd;
    broken.indexCount = 3;
    const SRenderPrim* prims[] = { &a, &empty, &b, &broken, &indexed, &culled };

    plat::HeadlessDevice3D alone(64, 64), together(64, 64);
    alone.MeasureFill(true);
    together.MeasureFill(true);
    for (const SRenderPrim* prim : prims) {
        prim->DrawNow(alone);
    }
    CPrimRun run;
    for (const SRenderPrim* prim : prims) {
        ASSERT_TRUE(run.Append(*prim));
    }
    run.Draw(together);
    run.Draw(together); // emptied by the first

    EXPECT_EQ(alone.Counts().drawCalls, 4u);
    EXPECT_EQ(together.Counts().drawCalls, 1u);
    EXPECT_EQ(together.Counts().vertices, alone.Counts().vertices);
    EXPECT_DOUBLE_EQ(together.Counts().fillScreens, alone.Counts().fillScreens);
    EXPECT_DOUBLE_EQ(alone.Counts().fillScreens, (100.0 + 200.0 + 100.0) / 4096.0);

    // A run of one primitive reaches the device as it came.
    ASSERT_TRUE(run.Append(a));
    run.Draw(together);
    ASSERT_FALSE(together.Draws().empty());
    EXPECT_EQ(together.Draws().back().topology, plat::Topology::TriangleStrip);
}

TEST(PrimRun, FullRunRefusesWhatIndicesCannotReach)
{
    std::vector<TLVertex> many(40000, TLVertex { 1, 1, 0.5f, 1 });
    SRenderPrim big;
    big.vertices = many.data();
    big.vertexCount = std::int32_t(many.size());
    CPrimRun run;
    EXPECT_TRUE(run.Append(big));
    EXPECT_FALSE(run.Append(big));
    plat::HeadlessDevice3D device(8, 8);
    run.Draw(device);
    EXPECT_TRUE(run.Append(big));
}
