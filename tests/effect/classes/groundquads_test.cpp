// Quads laid on the ground: the trap mark fixed in the world, the spinning floor circles and
// the tainted-ground patch of attribute cells with its scrolling picture and its capped side.
#include "effecttestscene.h"
#include "quadworld.h"

#include "3dlib/trigtables.h"
#include "effect/classes/bindtrapeffect.h"
#include "effect/classes/commonflooreffect.h"
#include "effect/classes/evillandeffect.h"
#include "effect/classes/multitexparticle.h"
#include "effect/effectlimits.h"
#include "resource/3dattr.h"
#include "resource/gndres.h"
#include "support/gndwriter.h"
#include "world/3dground15.h"

#include <cmath>

namespace groundquads {

class GroundQuadsTest : public EffectTestScene {
protected:
    void SetUp() override
    {
        EffectTestScene::SetUp();
        // The spinning and turned quads take their sines from this table, so it is built before
        // any effect exists.
        BuildTrigTables();
    }
    void TearDown() override
    {
        mgr.RemoveAllEffects();
        EffectTestScene::TearDown();
    }
    // `param` goes through to the effect as its last argument. The tainted ground reads it as the
    // number of cells along its side.
    template <class T> T* Make(int effectId, std::array<float, 3> at, int param = -1)
    {
        return dynamic_cast<T*>(mgr.CreateEffect(0, effectId, at[0], at[1], at[2], 0, param));
    }
};

TEST_F(GroundQuadsTest, TheTrapMarkLiesFlatAndKeepsItsWorldHeading)
{
    auto* trap = Make<CBindTrapEffect>(1070, { 10, 0, 20 });
    ASSERT_NE(trap, nullptr);
    ASSERT_EQ(trap->Marks().size(), 1u);
    std::array<std::array<std::array<float, 3>, 4>, 2> seen {};
    const float yaws[2] = { 0, 73 };
    for (std::size_t n = 0; n < 2; ++n) {
        view.PlaceYaw(yaws[n]);
        // The mark is updated again after the camera turns, because its corners are worked out for
        // the current heading.
        trap->Update();
        seen[n] = QuadWorldCorners(*trap->Marks()[0], yaws[n]);
        for (const auto& corner : seen[n]) {
            // Each corner lies 15 from the centre along both axes, so x is -5 or 25 and z is 5 or
            // 35. The absolute value accepts the corners in either order.
            EXPECT_NEAR(std::fabs(corner[0] - 10), 15, 1e-4);
            EXPECT_NEAR(corner[1], -1, 1e-4) << "1 unit above the position";
            EXPECT_NEAR(std::fabs(corner[2] - 20), 15, 1e-4);
        }
    }
    // Comparing by index also catches corners that have swapped places, which the absolute
    // distances above would let through.
    for (std::size_t c = 0; c < 4; ++c) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(seen[0][c][axis], seen[1][c][axis], 1e-4);
        }
    }
    struct Size {
        int effectId;
        float size;
    };
    for (const Size& s : { Size { 1069, 9 }, Size { 1071, 21 } }) {
        auto* other = Make<CBindTrapEffect>(s.effectId, {});
        ASSERT_EQ(other->Marks().size(), 1u);
        EXPECT_FLOAT_EQ(other->Marks()[0]->m_size, s.size);
    }
    // An id outside the trap marks creates no quad at all, rather than one of a default size.
    CBindTrapEffect unknown(1000);
    unknown.Init();
    EXPECT_TRUE(unknown.Marks().empty());
}

TEST_F(GroundQuadsTest, TheFloorCirclesSpinHalfATurnApart)
{
    auto* floor = Make<CCommonFloorEffect>(1056, {});
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->Circles().size(), 2u);
    const auto angles = [floor] {
        return std::array<float, 2> { floor->Circles()[0]->m_angle, floor->Circles()[1]->m_angle };
    };
    floor->Update();
    EXPECT_EQ(angles(), (std::array<float, 2> { 6, 186 }));
    // Each update adds 6 degrees. After 59 of them the first circle is at 354 and the second at
    // 186 + 58 * 6 - 360 = 174; the next update wraps the first to exactly 0, not 360.
    for (int n = 2; n <= 59; ++n) {
        floor->Update();
    }
    EXPECT_EQ(angles(), (std::array<float, 2> { 354, 174 }));
    floor->Update();
    EXPECT_EQ(angles(), (std::array<float, 2> { 0, 180 }));

    // A colour channel of -1 becomes 255, and the alpha of 90 is left as it was.
    floor->SetColor(10, -1, 30);
    floor->SetTexture("effect\\other.tga");
    for (const CParticle* circle : floor->Circles()) {
        EXPECT_EQ(circle->m_red, 10);
        EXPECT_EQ(circle->m_green, 255);
        EXPECT_EQ(circle->m_blue, 30);
        EXPECT_EQ(circle->Texture(), floor->Circles()[0]->Texture());
        EXPECT_EQ(circle->m_alpha, 90);
    }
}

// The first cell is the centre minus half the side, rounded down: 40 - 1 = 39 for side 3 and 40 -
// 2 = 38 for side 4. An even side therefore reaches one cell further towards the lower numbers.
TEST_F(GroundQuadsTest, TheTaintedGroundCoversCellsAroundItsCentre)
{
    struct Case {
        int centre;
        int side;
        int first;
        int last;
    };
    for (const Case& c : { Case { 40, 3, 39, 41 }, Case { 40, 4, 38, 41 }, Case { 0, 1, 0, 0 } }) {
        EXPECT_EQ(CEvilLandEffect::FirstCell(c.centre, c.side), c.first);
        EXPECT_EQ(CEvilLandEffect::FirstCell(c.centre, c.side) + c.side - 1, c.last);
    }

    auto* patch = Make<CEvilLandEffect>(1555, {}, 4);
    ASSERT_NE(patch, nullptr);
    ASSERT_EQ(patch->Cells().size(), 16u);
    // With a side of 4, entry 6 is column 2 of row 1. Its quarter of the picture runs from 0.5 to
    // 0.75 in u and from 0.25 to 0.5 in v.
    const CMultiTexParticle& cell = *patch->Cells()[6];
    EXPECT_EQ(cell.m_index, 2);
    EXPECT_EQ(cell.m_row, 1);
    EXPECT_EQ(cell.VertexCount(), 4);
    // The missing pictures load as 1 x 1 placeholders: each cell shows a quarter of them.
    EXPECT_FLOAT_EQ(cell.m_uv0[0][0], 0.5f);
    EXPECT_FLOAT_EQ(cell.m_uv0[3][0], 0.75f);
    EXPECT_FLOAT_EQ(cell.m_uv0[3][1], 0.5f);
    // Both texture layers start on the same coordinates; only the ground picture then moves, by
    // its scroll offset.
    EXPECT_EQ(cell.m_uv0, cell.m_uv1);
    for (int n = 0; n < 1000; ++n) {
        patch->Update();
    }
    // A thousand updates of 0.001 each; the tolerance takes up the rounding that builds up over so
    // many additions.
    EXPECT_NEAR(cell.m_scroll[1], 1.0f, 1e-3) << "the ground picture scrolls in v";
    EXPECT_FLOAT_EQ(cell.m_scroll[0], 0);
    EXPECT_EQ(cell.m_uv1[0][1], 0.25f) << "the mask stays";
}

// The fake game mode's cells are 5 wide with cell 50 at the origin: the attribute map of a
// ground of 50 x 50 cells of 10.
TEST_F(GroundQuadsTest, TheTaintedGroundLaysEachQuadOnOneAttributeCell)
{
    CGndRes res;
    // Only the file part of the resource is filled in, from a ground built in memory, so no ground
    // file is needed.
    static_cast<SGndFile&>(res) = GndWriter::Flat(50, 50).ground;
    auto ground = std::make_unique<C3dGround15>();
    const float up[3] = { 0, 1, 0 }, white[3] = { 1, 1, 1 }, black[3] = {};
    ground->Build(res, up, white, black);
    C3dAttr attr;
    // Fifty ground cells of 10 span the same 500 units as 100 attribute cells of 5.
    attr.SetSize(100, 100);
    // The ground is given the address of a local map, so it has to be dropped from the world
    // before this function returns.
    ground->SetAttr(&attr);
    world.SetGround(std::move(ground));

    ASSERT_NE(Make<CEvilLandEffect>(1555, {}, 1), nullptr);
    // Only the effects are rendered, without drawing a whole frame, so the queued quad can still
    // be inspected.
    mgr.RenderEffects();
    ASSERT_EQ(g_Renderer->QueuedCount(RenderList::MultiTexture), 1u);
    const auto* prim = static_cast<const SRenderPrim2*>(g_Renderer->QueuedEntry(RenderList::MultiTexture, 0));
    // Cell 50 begins at the origin and is 5 wide. The corners run along x first and then along z.
    const float corners[4][3] = { { 0, 0, 0 }, { 5, 0, 0 }, { 0, 0, 5 }, { 5, 0, 5 } };
    for (std::size_t i = 0; i < 4; ++i) {
        D3DTLVERTEX expected;
        g_Renderer->ProjectVertex(corners[i], view.ViewMatrix(), expected);
        EXPECT_NEAR(prim->vertices[i].x, expected.x, 0.01) << i;
        EXPECT_NEAR(prim->vertices[i].y, expected.y, 0.01) << i;
    }
    // The queued quad is never drawn here, so the lists are emptied to leave nothing for a later
    // frame.
    g_Renderer->ResetLists();
    world.SetGround(nullptr);
}

TEST_F(GroundQuadsTest, TheTaintedGroundSideIsLimited)
{
    struct Case {
        int param;
        std::size_t cells;
    };
    // A side of -1 or 0 gives a patch without cells. A million would ask for 10^12 cells and is
    // cut to the limit on both axes; the cast makes the product a std::size_t instead of an int.
    const Case cases[] = { { -1, 0 }, { 0, 0 }, { 1000000, std::size_t(kMaxEvilLandSide) * kMaxEvilLandSide } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        auto* patch = Make<CEvilLandEffect>(1555, {}, c.param);
        ASSERT_NE(patch, nullptr);
        EXPECT_EQ(patch->Cells().size(), c.cells);
        Step();
        Frame();
        EXPECT_NE(mgr.Resolve(patch->m_serial), nullptr) << "lives like the others";
        mgr.RemoveAllEffects();
    }
}

} // namespace groundquads
