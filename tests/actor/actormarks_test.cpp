#include "actordoubles.h"

#include "actor/actormsg.h"

namespace {

using ActorMarksTest = ActorWorldFixture;

TEST_F(ActorMarksTest, ADetachingMarkClearsTheFirstSlotThatHoldsItAndLeavesTheFollowers)
{
    auto* actor = AddActor(1);
    auto* mark = AddActor(2); // any object stands in for the mark
    const std::uint64_t id = mark->ObjectId();
    // Held in Mark9 and Mark10: Mark10 comes first in the detach order.
    actor->m_marks[std::size_t(ActorMark::Mark9)] = id;
    actor->m_marks[std::size_t(ActorMark::Mark10)] = id;
    actor->m_followers = { 7, id };
    actor->SendMsg(mark, AMSG_MSG_EFFECT_DETACH, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_marks[std::size_t(ActorMark::Mark10)], 0u);
    EXPECT_EQ(actor->m_marks[std::size_t(ActorMark::Mark9)], id);
    EXPECT_EQ(actor->m_followers, (std::vector<std::uint64_t> { 7 }));

    // Not a follower (any more): nothing changes.
    actor->SendMsg(mark, AMSG_MSG_EFFECT_DETACH, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_marks[std::size_t(ActorMark::Mark9)], id);
    actor->SendMsg(nullptr, AMSG_MSG_EFFECT_DETACH, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_followers.size(), 1u);
}

TEST_F(ActorMarksTest, ColourOverrideSavesTheTintOnceUntilReset)
{
    auto* actor = AddActor(1);
    actor->m_tint = 0x80102030;
    actor->SendMsg(nullptr, AMSG_COLOR_SET, 50, 150, 255, 0);
    EXPECT_EQ(actor->m_tint, 0xFF3296FFu);
    EXPECT_EQ(actor->m_overrideColor, 0xFF3296FFu);
    EXPECT_EQ(actor->m_savedColor, 0x80102030u);
    EXPECT_EQ(actor->m_tintLocked, 1);

    actor->SendMsg(nullptr, AMSG_COLOR_SET, 1, 2, 3, 0);
    EXPECT_EQ(actor->m_savedColor, 0x80102030u); // the first save stays

    actor->SendMsg(nullptr, AMSG_COLOR_RESET, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_savedColor, 0u);
    EXPECT_EQ(actor->m_tintLocked, 0);
    EXPECT_EQ(actor->m_tint, 0xFF010203u); // untouched by the reset
    actor->SendMsg(nullptr, AMSG_COLOR_SET, 9, 9, 9, 0);
    EXPECT_EQ(actor->m_savedColor, 0xFF010203u);

    // Values beyond a byte spill into the tint as the 32-bit arithmetic does, not into the
    // override colour; 64-bit values keep their low 32 bits.
    actor->SendMsg(nullptr, AMSG_COLOR_SET, 0x1FF, -1, std::intptr_t(0x1234500000077), 0);
    EXPECT_EQ(actor->m_overrideColor, 0xFFFFFF77u);
    EXPECT_EQ(actor->m_tint, 0xFFFFFF77u);
}

} // namespace
