// Ring columns: the wall recipes' flags and clip step, the stages of the ice wall, the spiral
// sets and the camera ring's fade from the duration.
#include "effect/recipes/routinefixture.h"

#include "effect/recipes/ringcolumns.h"
#include "effect/support/scopedeffectrandom.h"

#include <vector>

namespace {

// Runs the column launchers at chosen frames and checks the bands they make. The wall launchers
// are called directly because their boolean answer matters too: true while the frame is below the
// duration, false once it is reached. The other launchers go through CallAt, which hands back the
// primitives made by that one call, so several launches can share an effect. Random draws are
// scripted to one constant per test.
class RingColumnsTest : public RoutineFixture { };

constexpr const char* kWallTexture = "effect\\alpha_down.tga";

// Covers both ice wall variants first, then the glass wall, which also has a clip to step.
TEST_F(RingColumnsTest, WallsAnswerTrueUntilTheirDurationAndTheGlassWallStepsItsClip)
{
    ScopedEffectRandom random(std::vector<int>(100, 7));
    for (const int variant : { 0, 1 }) {
        SCOPED_TRACE(variant);
        // A new effect for each variant keeps the count of two primitives below free of the other
        // variant's stages.
        CQenEffect& effect = FreshEffect();
        effect.SetDuration(80);
        std::vector<bool> answers;
        // With a duration of 80, frame 79 is the last to answer true and frame 80 the first to
        // answer false.
        for (const int frame : { 0, 30, 79, 80 }) {
            effect.m_frameCount = frame;
            answers.push_back(recipe::LaunchIceWallRings(effect, kWallTexture, std::uint8_t(variant)));
        }
        EXPECT_EQ(answers, (std::vector<bool> { true, true, true, false }));
        // Stage A stands 13, 14, 15 wide at tilt 25; stage B (variant 1) 24, 27, 30 and C 34, 37, 40.
        ASSERT_EQ(effect.m_primList.size(), 2u);
        EXPECT_EQ(effect.m_primList[0]->m_part[2].size, 15);
        EXPECT_EQ(effect.m_primList[0]->m_part[0].shortParam, 25);
        // Reads the third band of the second stage, which is where the variants part: 30 from
        // stage B or 40 from stage C.
        EXPECT_EQ(effect.m_primList[1]->m_part[2].size, variant == 1 ? 30 : 40);
        EXPECT_FLOAT_EQ(effect.m_primList[1]->m_part[2].param, 3.0f);
        EXPECT_EQ(effect.m_primList[1]->m_part[0].yaw, 3080);
        // Three bands are in use; the fourth stays off.
        EXPECT_EQ(effect.m_primList[1]->m_part[3].state, 0);
        EXPECT_EQ(effect.m_primList[1]->m_scale, 16);
    }
    // The glass wall steps the effect's clip on every call: the clip's anchor follows the master.
    WriteClip("glasswall_steps.str", ClipOfSteps(5));
    CQenEffect& glass = FreshEffect();
    glass.SetDuration(50);
    glass.LoadStrClip("glasswall_steps.str");
    // The anchor check below depends on a loaded clip, so the test stops here if loading failed.
    ASSERT_NE(glass.m_strClip, nullptr);
    // The frame without a launch comes first, while the primitive list is still empty. Called
    // after frame 0, the check for an empty list could not hold.
    glass.m_frameCount = 3;
    EXPECT_TRUE(recipe::LaunchGlassWallRings(glass, kWallTexture));
    EXPECT_NE(glass.m_strAnchor, (std::array<float, 2> {})) << "no clip step on a frame without a launch";
    EXPECT_TRUE(glass.m_primList.empty());
    glass.m_frameCount = 0;
    EXPECT_TRUE(recipe::LaunchGlassWallRings(glass, kWallTexture));
    glass.m_frameCount = 50;
    EXPECT_FALSE(recipe::LaunchGlassWallRings(glass, kWallTexture));
    EXPECT_EQ(glass.m_primList.at(0)->m_part[0].yaw, 5500);
}

TEST_F(RingColumnsTest, SpiralSetsByModeAndOtherModesLeaveTheirBandsAtZero)
{
    ScopedEffectRandom random(std::vector<int>(100, 7));
    CQenEffect& effect = FreshEffect();
    // Returns a callable for one mode. The mode is captured by value because the parameter is gone
    // by the time the callable runs.
    const auto spiral = [](int mode) {
        return [mode](CQenEffect& e) { recipe::LaunchSpiralRingSet(e, "effect\\ring_blue.tga", 4, std::uint8_t(mode)); };
    };
    // The vector from CallAt dies at the end of this line; the reference is to the primitive
    // behind the pointer, not to a vector element.
    const CEffectPrim& first = *CallAt(effect, 0, spiral(0)).at(0);
    EXPECT_EQ(first.m_part[2].size, 29);
    EXPECT_FLOAT_EQ(first.m_part[2].param, 5.5f);
    EXPECT_EQ(first.m_part[2].shortParam, 70);
    EXPECT_EQ(first.m_part[2].index, 180);
    // The quad's second point repeats the band's tilt and size, 70 and 29.
    EXPECT_EQ(first.m_part[2].quad.p[1][0], 70);
    EXPECT_EQ(first.m_part[2].quad.p[1][1], 29);
    EXPECT_EQ(first.m_scale, 4);
    const CEffectPrim& other = *CallAt(effect, 0, spiral(2)).at(0);
    for (std::size_t i = 0; i < 4; ++i) {
        const SPrimPart& band = other.m_part[i];
        // In mode 2 the bands are still switched on and given their spin; it is only the shape
        // values that stay at zero.
        EXPECT_EQ(band.state, 1);
        EXPECT_EQ(band.spin, 315);
        EXPECT_EQ(band.size, 0);
        EXPECT_EQ(band.param, 0);
        EXPECT_EQ(band.shortParam, 0);
        EXPECT_EQ(band.index, 0);
    }
}

TEST_F(RingColumnsTest, BandsTakeTheirFixedOrRandomStartsAndTheCameraRingItsFade)
{
    ScopedEffectRandom random(std::vector<int>(100, 123));
    CQenEffect& effect = FreshEffect();
    // Chosen to exceed 16 bits, so that the camera ring's fade shows whether the duration was cut
    // down.
    effect.SetDuration(70000);
    const CEffectPrim& column = *CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchQuadRingColumn(e, "effect\\ring_black.tga"); }).at(0);
    const std::array<int, 4> starts { 180, 270, 0, 90 };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(column.m_part[i].index, starts[i]);
        EXPECT_EQ(column.m_part[i].size, 40 - int(i));
        EXPECT_EQ(column.m_part[i].spin, 360);
    }
    const CEffectPrim& ring = *CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchCameraRing(e, "effect\\ring_red.tga", 12, -8); }).at(0);
    // 70000's low 16 bits are 4464.
    EXPECT_EQ(ring.m_part[0].yaw, 4439);
    EXPECT_EQ(ring.m_part[1].yaw, 4439);
    // The start angle is the scripted random value itself.
    EXPECT_EQ(ring.m_part[0].index, 123);
    // The launcher's last two arguments, 12 and -8, arrive as the x and z of this point.
    EXPECT_EQ(ring.m_part[1].quad.p[0], (std::array<float, 3> { 12, 1234.5f, -8 }));
    EXPECT_EQ(ring.m_part[1].bytes[20], 33);
    EXPECT_EQ(ring.m_part[2].state, 0);
    const CEffectPrim& portal = *CallAt(effect, 0, recipe::LaunchPortalRings).at(0);
    EXPECT_EQ(portal.m_part[3].shortParam, 5);
    EXPECT_EQ(portal.m_part[3].bytes[0], 2);
    EXPECT_EQ(portal.m_part[3].yaw, 1400);
}

} // namespace
