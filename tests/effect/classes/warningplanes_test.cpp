// The warning area's planes and its end on the cool-down clock, the thunder ball and the glow of
// graded items.
#include "effecttestscene.h"

#include "3dlib/trigtables.h"
#include "effect/classes/jupitelthunderhit.h"
#include "effect/classes/randomopteffect.h"
#include "effect/classes/warningplaneeffect.h"
#include "effect/effectlimits.h"
#include "effect/particle.h"

#include <cmath>

namespace {

constexpr std::uint32_t kPlaneOwnerId = 5;

// Effects here are made by id through the manager and stepped by the scene. The owner with id 5
// stands at the origin before each test.
class WarningPlanesTest : public EffectTestScene {
protected:
    void SetUp() override
    {
        EffectTestScene::SetUp();
        BuildTrigTables();
        AddActor(kPlaneOwnerId, { 0, 0, 0 });
    }

    CWarningPlaneEffect* MakeArea()
    {
        // The cast gives null when the id makes another class or nothing, so callers assert on the
        // result before using it.
        return dynamic_cast<CWarningPlaneEffect*>(mgr.CreateEffect(std::int32_t(kPlaneOwnerId), 1114, 0, 0, 0));
    }

    // Builds the running timer that SetEnd takes, from a start time and a length in milliseconds.
    static SMsTimer Lasting(std::uint32_t startMs, std::uint32_t lengthMs)
    {
        SMsTimer timer;
        timer.Start(startMs, lengthMs);
        return timer;
    }
};

// The planes are stepped in order and share one direction. When the first reaches the bottom and
// turns it, the second already rises in that same step, so the second gains 4 on the first at each
// bottom turn: 4, then 8, then 12.
TEST_F(WarningPlanesTest, PlanesShareOneDirectionSoTheLaterPlaneRunsAhead)
{
    CWarningPlaneEffect* area = MakeArea();
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->AddPlane({ 0, 0, 0 }));
    ASSERT_TRUE(area->AddPlane({ 5, 0, 0 }));
    // The end is set far off so that it doesn't cut the pulse short; without an end set there is
    // no pulse to measure.
    area->SetEnd(Lasting(clock.Ms32(), 1000000));
    const CParticle& first = *area->Planes()[0];
    const CParticle& second = *area->Planes()[1];
    std::vector<int> gapsAtBottom;
    bool wasRising = area->IsRising();
    // The step limit keeps the test finite if the direction never turns.
    for (int step = 0; step < 2000 && gapsAtBottom.size() < 3; ++step) {
        Step();
        // True just in the step where falling changes to rising, which is when the first plane
        // stands at its lowest value.
        if (area->IsRising() && !wasRising) {
            gapsAtBottom.push_back(second.m_alpha - first.m_alpha);
            if (gapsAtBottom.size() == 1) {
                EXPECT_EQ(first.m_alpha, 50);
                EXPECT_EQ(second.m_alpha, 54) << "it saw the turn in the same step";
            }
        }
        wasRising = area->IsRising();
    }
    EXPECT_EQ(gapsAtBottom, (std::vector<int> { 4, 8, 12 }));
}

TEST_F(WarningPlanesTest, NothingShowsBeforeTheEndIsSetAndPlanesPastTheCapAreRefused)
{
    CWarningPlaneEffect* area = MakeArea();
    ASSERT_NE(area, nullptr);
    for (int i = 0; i < kMaxWarningPlanes; ++i) {
        // Spreads the planes over a grid 64 wide, so no two share a place: plane 65 goes to x 1, z
        // 1.
        ASSERT_TRUE(area->AddPlane({ float(i % 64), 0, float(i / 64) }));
    }
    // The refusal must leave the list as it was, which the size check confirms.
    EXPECT_FALSE(area->AddPlane({ 0, 0, 0 }));
    EXPECT_EQ(area->Planes().size(), std::size_t(kMaxWarningPlanes));
    Step();
    EXPECT_EQ(Frame(), 0u);
    EXPECT_EQ(area->Planes()[0]->m_alpha, 150) << "no pulse before the end is set";
    area->SetEnd(Lasting(clock.Ms32(), 1000));
    Step();
    EXPECT_GT(Frame(), 0u);
}

// The start lies 256 ms before the 32-bit clock wraps, and the length is 512 ms. At 0xFF the
// unsigned difference is 511, so the area lives; at 0x100 it is 512 and the area ends. Comparing
// plain end times would fail here.
TEST_F(WarningPlanesTest, TheAreaEndsWhenItsTimeRunsOutAcrossTheClockWrap)
{
    clock.SetMs(0xFFFFFF00u);
    CWarningPlaneEffect* area = MakeArea();
    ASSERT_NE(area, nullptr);
    // The serial is kept because the pointer can't be used once the effect is deleted.
    const std::uint64_t serial = area->m_serial;
    area->AddPlane({ 0, 0, 0 });
    area->SetEnd(Lasting(clock.Ms32(), 512));
    clock.SetMs(0xFFu);
    Step(2);
    ASSERT_NE(mgr.Resolve(serial), nullptr) << "511 ms after the start, past the wrap";
    clock.SetMs(0x100u);
    EXPECT_EQ(StepsLived(serial), 1);
}

TEST_F(WarningPlanesTest, TheThunderBallWaitsTenStepsThenChangesPictureEveryStep)
{
    auto* ball = dynamic_cast<CJupitelThunderHit*>(mgr.CreateEffect(std::int32_t(kPlaneOwnerId), 1200, 0, 0, 0));
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->Balls().size(), 1u);
    // Steps 1 to 9 draw nothing; the tenth, taken after the loop, draws the ball.
    for (int step = 1; step < 10; ++step) {
        Step();
        EXPECT_EQ(Frame(), 0u) << step;
    }
    Step();
    EXPECT_EQ(Frame(), 1u);
    const CTexture* before = ball->Balls()[0]->Texture();
    const int picture = ball->Balls()[0]->m_state;
    Step();
    // The picture number wraps after 4, so the step after picture 4 shows picture 0.
    EXPECT_EQ(ball->Balls()[0]->m_state, (picture + 1) % 5);
    EXPECT_NE(ball->Balls()[0]->Texture(), before);
}

TEST_F(WarningPlanesTest, ItemGlowCurtainsRiseAndFallAlongTheBandInTheColourOfTheGrade)
{
    constexpr std::uint32_t kItemId = 70;
    world.AddItem(std::make_unique<SceneActor>(kItemId, std::array<float, 3> { 1, 0, 1 }));
    const struct {
        int id;
        std::int16_t red, green, blue;
        float height;
    } grades[] = { { 1186, 255, 200, 255, 120 }, { 1187, 192, 192, 192, 100 }, { 1188, 0, 100, 150, 100 },
        { 1189, 255, 255, 128, 100 }, { 1190, 128, 0, 255, 100 }, { 1191, 255, 128, 0, 100 } };
    // The glows of earlier grades stay alive on the same item, and the frame count after the loop
    // adds them together.
    for (const auto& grade : grades) {
        SCOPED_TRACE(grade.id);
        auto* glow = dynamic_cast<CRandomOptEffect*>(mgr.CreateEffect(std::int32_t(kItemId), grade.id, 1, 0, 1));
        ASSERT_NE(glow, nullptr);
        // Three curtains of 22 segments each.
        ASSERT_EQ(glow->Segments().size(), 66u);
        // Segments are 9 degrees apart, so segment 10 is at 90 degrees, where the sine is 1. Up is
        // negative y, hence the minus sign on the height.
        const CParticle& top = *glow->Segments()[10];
        EXPECT_NEAR(top.m_corners[1].y, -grade.height, 1e-3f) << "segment 10 has the full height";
        EXPECT_NEAR(glow->Segments()[20]->m_corners[1].y, 0.0f, 1e-4f);
        // At 21 * 9 = 189 degrees the sine is about -0.156, so for a height of 100 the corner lies
        // about 15.6 on the positive side.
        EXPECT_GT(glow->Segments()[21]->m_corners[1].y, 0.0f) << "sin 189 degrees is below 0";
        EXPECT_EQ(top.m_red, grade.red);
        EXPECT_EQ(top.m_green, grade.green);
        EXPECT_EQ(top.m_blue, grade.blue);
        glow->SetColor(1, 2, 3);
        // Segment 65 is the last of the third curtain, so the new colour has to reach beyond the
        // first one.
        EXPECT_EQ(glow->Segments()[65]->m_blue, 3);
    }
    Step();
    // Each glow draws 3 * 21 = 63 segments, which makes 378 for the six.
    EXPECT_EQ(Frame(), 6u * 63u) << "segment 0 of each curtain only seeds the band";
    world.ClearObjects();
    world.CreatePlayer();
    Step();
    EXPECT_EQ(Frame(), 0u) << "the glows went with their item";
}

TEST_F(WarningPlanesTest, ItemGlowAnglesStayWithinATurn)
{
    constexpr std::uint32_t kItemId = 71;
    world.AddItem(std::make_unique<SceneActor>(kItemId, std::array<float, 3> {}));
    auto* glow = dynamic_cast<CRandomOptEffect*>(mgr.CreateEffect(std::int32_t(kItemId), 1187, 0, 0, 0));
    ASSERT_NE(glow, nullptr);
    Step(200);
    for (int r = 0; r < 3; ++r) {
        // Curtain r starts at 120 * r degrees and turns 3 + r degrees a step. After 200 steps that
        // gives 600, 920 and 1240, which wrap to 240, 200 and 160. Whole degrees are exact in a
        // float, so plain equality works.
        EXPECT_EQ(glow->Segments()[std::size_t(22 * r)]->m_angle, float((200 * (3 + r) + 120 * r) % 360)) << r;
    }
    CEffect* ownerless = mgr.CreateEffect(0, 1188, 0, 0, 0);
    ASSERT_NE(ownerless, nullptr);
    EXPECT_EQ(StepsLived(ownerless->m_serial), 1) << "a glow without an item ends at once";
}

} // namespace
