/*
 * Checks the ground marker: where it is placed, its tint, when it hides and how it is drawn.
 * Messages sent through SendMsg place it or set its countdown, and each OnProcess call counts one
 * frame down and picks the animation frame from the clock.
 */
#include "actorfixture.h"

#include "actor/actormsg.h"
#include "actor/mousepointer.h"

#include "world/actorpicknode.h"

#include <optional>

namespace {

class MousePointerTest : public ActorFixture {
protected:
    void SetUp() override
    {
        ActorFixture::SetUp();
        m_made.emplace();
    }
    void TearDown() override
    {
        m_made.reset();
        g_ActorPickNode.Clear();
        ActorFixture::TearDown();
    }

    // The message argument carries the address of an x and z pair. The array is gone once this
    // returns, and the tests read the position only afterwards.
    void Place(float x, float z, std::intptr_t red)
    {
        const float point[2] = { x, z };
        m_made->SendMsg(nullptr, AMSG_POINTER_SET_POS, reinterpret_cast<std::intptr_t>(point), red, 0, 0);
    }

    std::optional<CMousePointer> m_made;
};

TEST_F(MousePointerTest, PlacedRedOrWhiteAndHiddenAfterItsCountdown)
{
    EXPECT_EQ(m_made->m_visible, 0);
    EXPECT_EQ(m_made->m_baseAction, 3);
    Place(12, 34, 1);
    EXPECT_EQ(m_made->m_visible, 1);
    EXPECT_EQ(m_made->m_tint, 0xFFFF0000);
    EXPECT_EQ(m_made->m_pos[0], 12);
    EXPECT_EQ(m_made->m_pos[2], 34);
    Place(1, 2, 0);
    EXPECT_EQ(m_made->m_tint, 0xFFFFFFFF);

    // A count of 3 keeps the marker visible through two frames and hides it on the third.
    m_made->SendMsg(nullptr, AMSG_POINTER_SET, 3, 0, 0, 0);
    EXPECT_TRUE(m_made->OnProcess());
    EXPECT_TRUE(m_made->OnProcess());
    EXPECT_EQ(m_made->m_visible, 1);
    EXPECT_TRUE(m_made->OnProcess());
    EXPECT_EQ(m_made->m_visible, 0);

    // Placing cancels a countdown; 0 hides at once; a negative count never runs down.
    m_made->SendMsg(nullptr, AMSG_POINTER_SET, 1, 0, 0, 0);
    Place(1, 2, 0);
    m_made->OnProcess();
    EXPECT_EQ(m_made->m_visible, 1);
    m_made->SendMsg(nullptr, AMSG_POINTER_SET, 0, 0, 0, 0);
    EXPECT_EQ(m_made->m_visible, 0);
    Place(1, 2, 0);
    m_made->SendMsg(nullptr, AMSG_POINTER_SET, -2, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        m_made->OnProcess();
    }
    EXPECT_EQ(m_made->m_markFrames, -2);
    EXPECT_EQ(m_made->m_visible, 1);
    m_made->SendMsg(nullptr, 99, 0, 0, 0, 0);
    m_made->SendMsg(nullptr, AMSG_POINTER_SET_POS, 0, 0, 0, 0); // no point: nothing
    EXPECT_EQ(m_made->m_visible, 1);
}

// Placing the marker does not restart its animation. In total 7 * 96 ms pass, and frame 7 wraps to
// 1 in the 6 motions.
TEST_F(MousePointerTest, FrameFollowsTheTimeSinceConstruction)
{
    // cursors.act: 6 motions of 4 ticks (96 ms).
    m_clock.AdvanceMs(96 * 2);
    m_made->OnProcess();
    EXPECT_EQ(m_made->m_curMotion, 2);
    Place(5, 5, 0);
    m_made->OnProcess();
    EXPECT_EQ(m_made->m_curMotion, 2);
    m_clock.AdvanceMs(96 * 5);
    m_made->OnProcess();
    EXPECT_EQ(m_made->m_curMotion, 1);
    EXPECT_EQ(m_made->m_curAction, 3);
}

TEST_F(MousePointerTest, DrawsAtScreenDepthWithoutShadowOrPickBox)
{
    Place(0, 0, 0);
    // Even when marked as pickable the pointer leaves no pick record, and the single quad shows
    // that no shadow is drawn.
    m_made->m_pickable = 1;
    m_made->Render(LookAtOrigin(0, 100));
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].RhwTop(), quads[0].RhwBottom());
    EXPECT_EQ(g_ActorPickNode.RecordCount(), 0u);
}

} // namespace
