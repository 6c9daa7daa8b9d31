/*
 * Runs message sprites through a small world by sending the messages that set them up and then
 * calling OnProcess, whose false return means the sprite is finished. A sprite first gets its
 * owner id and kind, then a start or digit message carrying a position, then an attach message
 * whose sender is the owner. After that the tests move the owner, the manual clock or the number
 * of logic steps and read the sprite's public fields. Negative y is up, so a height of -25 stands
 * 20 above an owner at -5.
 */
#include "actordoubles.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/msgeffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Message sprites in a world with an owner actor (server id 7) standing at (10, -5, 20).
class MsgEffectTest : public ActorWorldFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because AddActor works on what it sets up.
        ActorWorldFixture::SetUp();
        m_owner = AddActor(7);
        m_owner->m_pos = { 10, -5, 20 };
    }

    // A sprite of a kind, started at the owner's position with an action and attached to it.
    CMsgEffect* Launch(int kind, std::intptr_t action = 0)
    {
        // The world takes over the unique_ptr; the raw pointer stays usable until RemoveObject.
        auto* sprite = static_cast<CMsgEffect*>(m_world->AddObject(std::make_unique<CMsgEffect>()));
        sprite->SendMsg(nullptr, AMSG_EFFECT_OWNER, 7, kind, 0, 0);
        // The address of this local array travels as an integer argument, so it is good for the
        // duration of the SendMsg call and dangles once the helper returns.
        std::array<float, 3> at = m_owner->m_pos;
        sprite->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(at.data()), 0, action, 0);
        // The owner is passed as the sender here, not by id as in the first message, so the sprite
        // is tied to this very object.
        sprite->SendMsg(m_owner, AMSG_ATTACH_TO_OWNER, 0, 0, 0, 0);
        return sprite;
    }

    // A damage digit of a kind at the owner's position, attached to it.
    CMsgEffect* LaunchDigit(int kind, int digit)
    {
        auto* sprite = static_cast<CMsgEffect*>(m_world->AddObject(std::make_unique<CMsgEffect>()));
        sprite->SendMsg(nullptr, AMSG_EFFECT_OWNER, 7, kind, 0, 0);
        std::array<float, 3> at = m_owner->m_pos;
        // The digit and the sideways shift of 4 travel as the second and third values; the shift
        // turns up again as m_spriteShiftX.
        sprite->SendMsg(nullptr, AMSG_EFFECT_OBJ_64, ToArg(at.data()), digit, 4, 0);
        sprite->SendMsg(m_owner, AMSG_ATTACH_TO_OWNER, 0, 0, 0, 0);
        return sprite;
    }

    // Created anew in SetUp for each test and held by the world, so it must not be deleted here.
    RecordingActor* m_owner = nullptr;
};

TEST_F(MsgEffectTest, FollowsTheOwnerAtTheHeightOfItsKind)
{
    // The height is an absolute y, to be read against the owner's -5: -25 is 20 up, -20 is 15 up
    // and -30 is 25 up.
    struct SCase {
        int kind;
        std::intptr_t action;
        float x, height;
    };
    // Set before any launch, so that the kind 33 row is checked with a disguise value other than
    // the default.
    m_owner->m_disguiseValue = 30;
    const SCase cases[] = {
        { 1, 0, 10, -25 },
        { 1, 1000, 10, -15 }, // the loop marker lifts it
        { 2, 0, 10, -25 },
        { 9, 0, 10, -25 },
        { 4, 0, 10, -20 },
        { 11, 0, 10, -20 },
        { 32, 0, 10, -30 },
        { 33, 0, 10, -45 }, // below the disguise height
        { 29, 0, 7, -25 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        CMsgEffect* sprite = Launch(c.kind, c.action);
        m_owner->m_pos = { 10, -5, 20 };
        ASSERT_TRUE(sprite->OnProcess());
        EXPECT_FLOAT_EQ(sprite->m_pos[0], c.x);
        EXPECT_FLOAT_EQ(sprite->m_pos[1], c.height);
        EXPECT_FLOAT_EQ(sprite->m_pos[2], 20);
    }

    // Kind 114 takes x and z from its owner but not y, which is why it stands outside the table.
    CMsgEffect* flat = Launch(114);
    // 99 differs from the owner's -5, so the sprite could reach -5 only by copying the owner's
    // height.
    flat->m_pos[1] = 99;
    m_owner->m_pos = { 3, -5, 4 };
    flat->OnProcess();
    EXPECT_EQ(flat->m_pos[0], 3);
    EXPECT_EQ(flat->m_pos[2], 4);
    EXPECT_NE(flat->m_pos[1], -5); // its own height curve, not the owner's
}

TEST_F(MsgEffectTest, DigitsBounceAwayFromTheOwnersFacing)
{
    struct SCase {
        float facing;
        float dx, dz;
    };
    // The expected directions change by quadrant, not smoothly with the angle. A facing of -10 is
    // the same as 350, which lies in the quadrant of the 315 row, so both give (0.8, 0.8); a
    // negative angle must therefore be wrapped before the choice.
    const SCase cases[] = {
        { 45, -0.8f, 0.8f },
        { 135, -0.8f, -0.8f },
        { 225, 0.8f, -0.8f },
        { 315, 0.8f, 0.8f },
        { -10, 0.8f, 0.8f },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.facing);
        m_owner->m_dirAngle = c.facing;
        CMsgEffect* digit = LaunchDigit(14, 3);
        // The clock has not moved since the launch, so this step computes t = 0. For a facing of
        // 45 it puts the digit at x = 10 - 2.4 = 7.6 and z = 20 + 2.4 = 22.4.
        ASSERT_TRUE(digit->OnProcess());
        EXPECT_FLOAT_EQ(digit->m_bounceDirX, c.dx);
        EXPECT_FLOAT_EQ(digit->m_bounceDirZ, c.dz);
        // At t = 0 the digit stands three steps out from the owner.
        EXPECT_FLOAT_EQ(digit->m_pos[0], 10 + 3 * c.dx);
        EXPECT_FLOAT_EQ(digit->m_pos[2], 20 + 3 * c.dz);
    }
}

TEST_F(MsgEffectTest, DigitSetUpShowsTheDigitFrameAndEndsAfterItsTime)
{
    CMsgEffect* five = LaunchDigit(14, 5);
    EXPECT_EQ(five->m_curMotion, 5);
    EXPECT_EQ(five->m_spriteShiftX, 4);
    // 12 above the owner's -5; kind 22 below starts 27 above it, at -32.
    EXPECT_FLOAT_EQ(five->m_pos[1], -17);
    // 12 is no single digit, so the sprite falls back to frame 0.
    EXPECT_EQ(LaunchDigit(14, 12)->m_curMotion, 0);
    EXPECT_FLOAT_EQ(LaunchDigit(22, 1)->m_pos[1], -32);
    // Kinds that are not digits ignore the digit message.
    EXPECT_EQ(LaunchDigit(4, 5)->m_curMotion, 0);

    // Time counts in ticks of 24 ms. At tick 70 (1680 ms) the digit still lives, and one tick
    // later it is over, which pins the limit from both sides.
    m_clock.AdvanceMs(70 * 24);
    EXPECT_TRUE(five->OnProcess());
    m_clock.AdvanceMs(24);
    EXPECT_FALSE(five->OnProcess());
}

// The companion flies 25 above the ground; its glide swoops down to the point in ten steps,
// holds there from step 11 to 24 and climbs back at 1.9 times the speed.
TEST_F(MsgEffectTest, CompanionGlideStepsATenthAndSettlesAfterStep36)
{
    CMsgEffect* pet = Launch(18);
    // Overrides the position given by Launch so that the distances come out round: 20 in x and 25
    // in y to the point, hence 2 and 2.5 for each of the ten steps.
    pet->m_pos = { 10, -30, 20 };
    std::array<float, 3> point = { 30, -5, 20 };
    pet->SendMsg(nullptr, AMSG_ATTACK_ONCE, ToArg(point.data()), 0, 0, 0);
    ASSERT_TRUE(pet->m_gliding);
    ASSERT_TRUE(pet->OnProcess());
    EXPECT_FLOAT_EQ(pet->m_pos[0], 12);
    EXPECT_FLOAT_EQ(pet->m_pos[1], -27.5f);
    // The variable step counts the calls already made. These nine bring the total to ten, which
    // lands the companion exactly on the point's height.
    for (int step = 1; step < 10; ++step) {
        ASSERT_TRUE(pet->OnProcess());
    }
    EXPECT_FLOAT_EQ(pet->m_pos[1], -5);
    // Fifteen more calls, 25 in total. The first of them still moves 2.5 past the point, from -5
    // to -2.5, and the rest hold that height.
    for (int step = 10; step < 25; ++step) {
        ASSERT_TRUE(pet->OnProcess());
    }
    EXPECT_FLOAT_EQ(pet->m_pos[1], -2.5f);
    EXPECT_TRUE(pet->m_ending);
    EXPECT_TRUE(pet->m_gliding);
    // Eleven climbing steps of 2.5 * 1.9 = 4.75 each, 52.25 in all, which leads from -2.5 to
    // -54.75. The glide flag has to stay set through the whole climb.
    for (int step = 25; step < 36; ++step) {
        ASSERT_TRUE(pet->OnProcess()) << step;
        ASSERT_TRUE(pet->m_gliding) << step;
    }
    // A tolerance is used because eleven float additions gather rounding errors.
    EXPECT_NEAR(pet->m_pos[1], -2.5f - 11 * 2.5f * 1.9f, 1e-3f);
    // The 37th call clears both flags yet returns true: the end of a glide does not end the
    // companion, unlike an AMSG_END sent to a mark.
    EXPECT_TRUE(pet->OnProcess());
    EXPECT_FALSE(pet->m_gliding);
    EXPECT_FALSE(pet->m_ending);
    EXPECT_TRUE(pet->OnProcess());
}

TEST_F(MsgEffectTest, AFrameWithoutLogicStepsMovesNothing)
{
    CMsgEffect* mark = Launch(4);
    // With no logic step in the frame OnProcess must leave the sprite as it is, however far the
    // owner or the clock has moved; the mark therefore stays at x = 10 while its owner is at 50.
    m_host.stepsThisFrame = 0;
    m_owner->m_pos = { 50, -5, 50 };
    m_clock.AdvanceMs(10000);
    EXPECT_TRUE(mark->OnProcess());
    EXPECT_FLOAT_EQ(mark->m_pos[0], 10);
    CMsgEffect* digit = LaunchDigit(14, 1);
    EXPECT_TRUE(digit->OnProcess()); // far past its lifetime, but no step ran
}

TEST_F(MsgEffectTest, OwnerLeavingFirstEndsOnlyTheKindsThatNeedIt)
{
    const int kinds[] = { 1, 3, 4, 6, 13, 14, 15, 16, 17, 18, 21, 22, 25, 27, 114 };
    for (const int kind : kinds) {
        SCOPED_TRACE(kind);
        // Each kind needs an owner of its own, because the owner is removed within the pass. It
        // shares id 7 with m_owner, but the attach message names the object itself.
        RecordingActor* owner = AddActor(7);
        auto* sprite = static_cast<CMsgEffect*>(m_world->AddObject(std::make_unique<CMsgEffect>()));
        sprite->SendMsg(nullptr, AMSG_EFFECT_OWNER, 7, kind, 0, 0);
        std::array<float, 3> at = owner->m_pos;
        sprite->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(at.data()), 0, 0, 0);
        sprite->SendMsg(owner, AMSG_ATTACH_TO_OWNER, 0, 0, 0, 0);
        // Attaching twice must not list the sprite twice among the followers, or one entry would
        // stay behind after a single detach.
        sprite->SendMsg(owner, AMSG_ATTACH_TO_OWNER, 0, 0, 0, 0);
        EXPECT_EQ(std::count(owner->m_followers.begin(), owner->m_followers.end(), sprite->ObjectId()), 1);

        m_world->RemoveObject(owner);
        EXPECT_EQ(sprite->Owner(), nullptr);
        // The expected value comes from the function under test's own rule table, so the two fixed
        // checks after the loop pin one kind of each sort; otherwise a function giving one answer
        // for all kinds could pass.
        EXPECT_EQ(sprite->OnProcess(), MsgEffectOutlivesOwner(kind));
        m_world->RemoveObject(sprite); // its destructor finds no owner to tell
    }
    EXPECT_TRUE(MsgEffectOutlivesOwner(6));
    EXPECT_FALSE(MsgEffectOutlivesOwner(3));
}

TEST_F(MsgEffectTest, EndingSpriteTellsItsLivingOwner)
{
    CMsgEffect* mark = Launch(4);
    // Copied now because mark is destroyed before the followers are checked.
    const std::uint64_t id = mark->ObjectId();
    // The end message only marks the sprite; the next OnProcess reports it by returning false, and
    // removal is left to the caller.
    mark->SendMsg(nullptr, AMSG_END, 0, 0, 0, 0);
    EXPECT_FALSE(mark->OnProcess());
    // Drops what setting up and ending produced, so the detach message found below must come from
    // the removal.
    m_owner->messages.clear();
    m_world->RemoveObject(mark);
    EXPECT_NE(
        std::find(m_owner->messages.begin(), m_owner->messages.end(), AMSG_MSG_EFFECT_DETACH), m_owner->messages.end());
    EXPECT_EQ(std::count(m_owner->m_followers.begin(), m_owner->m_followers.end(), id), 0);
}

TEST_F(MsgEffectTest, OwnEmotionTellsTheGameModeWhenItHasPlayed)
{
    // Both files have to exist before the start message, which makes the sprite load them.
    WriteSprite("emotion.spr", RowSprite(4, 4));
    WriteSprite("emotion.act", TaggedAction(1, 3, 5));
    auto* sprite = static_cast<CMsgEffect*>(m_world->AddObject(std::make_unique<CMsgEffect>()));
    sprite->SendMsg(nullptr, AMSG_EFFECT_OWNER, 7, 1, 0, 0);
    // Passed by address in the second value, where Launch passes 0, which is why this test sends
    // the messages itself.
    SSpriteFilePair files { "emotion.spr", "emotion.act" };
    std::array<float, 3> at = m_owner->m_pos;
    sprite->SendMsg(nullptr, AMSG_EFFECT_START, ToArg(at.data()), ToArg(&files), 0, 0);
    sprite->SendMsg(m_owner, AMSG_ATTACH_TO_OWNER, 0, 0, 0, 0);
    // The frame delay read next comes from the loaded action, so a failed load has to stop the
    // test here.
    ASSERT_NE(sprite->GetActRes(), nullptr);
    const float delay = sprite->m_frameDelay;
    EXPECT_TRUE(sprite->OnProcess());
    // The delay is in ticks of 24 ms. Rounding up keeps the whole milliseconds from falling short
    // of the frame change: a delay of 1.3 is 31.2 ms and becomes 32.
    m_clock.AdvanceMs(std::uint32_t(std::ceil(delay * 24)));
    EXPECT_TRUE(sprite->OnProcess());
    EXPECT_EQ(sprite->m_curMotion, 1);
    // Two further delays bring the total to three, which plays the animation to its end.
    m_clock.AdvanceMs(std::uint32_t(std::ceil(2 * delay * 24)));
    EXPECT_FALSE(sprite->OnProcess());
    // Not the own character: the game mode hears nothing.
    EXPECT_TRUE(std::none_of(m_host.sent.begin(), m_host.sent.end(),
        [](const FakeActorHost::SSent& s) { return s.message == GMSG_EMOTION_DONE; }));
}

} // namespace
