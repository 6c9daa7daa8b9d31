// The oriented quads: one plane quad (15) and two crossed quads (16) with the general motion
// step.
#include "primfixture.h"

#include <functional>

// Steps and draws the plane quad and the crossed quads, which share one motion step; the key-step
// test runs the same checks on both. Make launches a primitive with its flags set, and a test then
// fills in the motion fields before the first step, since some rules already act at counter 0. The
// flags switch behaviour on, such as explicit displacement, homing, the ground stop, texture
// scroll or camera-driven orientation. m_env supplies camera and ground, m_master the tracked
// point and the hit count.
class PrimPlaneQuads : public PrimFixture {
protected:
    void TearDown() override
    {
        m_prim.reset();
        m_textures.clear();
        PrimFixture::TearDown();
    }

    CEffectPrim& Make(int kind, std::uint32_t flags = 0, int textures = 1)
    {
        m_prim = Launch(kind);
        m_prim->m_flags = flags;
        m_prim->m_duration = 1000;
        std::vector<CTexture*> slots;
        for (int i = 0; i < textures; ++i) {
            // Textures of earlier calls stay in the list until TearDown, so the newest primitive's
            // own are the last ones.
            m_textures.push_back(MakeTexture());
            slots.push_back(m_textures.back().get());
        }
        m_prim->SetTextures(slots);
        return *m_prim;
    }

    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            // A failed ASSERT leaves only this helper; the test that called it runs on.
            ASSERT_TRUE(m_prim->OnProcess());
        }
    }

    std::vector<std::unique_ptr<CTexture>> m_textures;
    std::unique_ptr<CEffectPrim> m_prim;
};

TEST_F(PrimPlaneQuads, PendingValuesApplyOnceAtTheKeyStep)
{
    for (const int kind : { 15, 16 }) {
        auto& prim = Make(kind, 0x100);
        prim.m_keyFrame = 1;
        prim.m_vec = { 1, 0, 0 };
        prim.m_widthSpeed = 2;
        prim.m_pendingWidthSpeed = kPendingMarker; // exactly the marker: kept
        prim.m_pendingHeightSpeed = 3;
        prim.m_pendingVecSpeed = { 5, 5, 5 };
        Steps(1);
        EXPECT_EQ(prim.m_modeFlag, 0) << kind;
        EXPECT_EQ(prim.m_offset[0], 1.0f) << kind;
        // Counter 1 is the key step: the pending values go in before the move, so m_vec is already
        // 0 and the offset stays at 1.
        Steps(1);
        EXPECT_EQ(prim.m_modeFlag, 1) << kind;
        EXPECT_EQ(prim.m_widthSpeed, 2.0f) << kind;
        EXPECT_EQ(prim.m_heightSpeed, 3.0f) << kind;
        // The pending vector (0 by default) stops the explicit displacement; the pending vector
        // speed is reset but not applied.
        EXPECT_EQ(prim.m_vec, (std::array<float, 3> { 0, 0, 0 })) << kind;
        EXPECT_EQ(prim.m_vecSpeed, (std::array<float, 3> { 0, 0, 0 })) << kind;
        EXPECT_EQ(prim.m_offset[0], 1.0f) << kind;
        // Each of the twelve goes back to the marker, which means nothing pending and keeps them
        // from being applied again.
        for (const float pending : { prim.m_pendingSpeed, prim.m_pendingAccel, prim.m_pendingWidthSpeed,
                 prim.m_pendingWidthAccel, prim.m_pendingHeightSpeed, prim.m_pendingHeightAccel, prim.m_pendingVec[0],
                 prim.m_pendingVec[1], prim.m_pendingVec[2], prim.m_pendingVecSpeed[0], prim.m_pendingVecSpeed[1],
                 prim.m_pendingVecSpeed[2] }) {
            EXPECT_EQ(pending, kPendingMarker) << kind;
        }
    }
}

TEST_F(PrimPlaneQuads, HomingStopsAtTheTrackedPointAndStands)
{
    auto& prim = Make(15, 0x400 | 0x100);
    m_master.trackedPoint = { 0, 0, 20 };
    prim.m_speed = 2; // the heading (identity) runs along +z; homing ignores the explicit vector
    prim.m_vec = { 9, 9, 9 };
    int steps = 0;
    while (prim.m_arrived == 0) {
        ASSERT_TRUE(prim.OnProcess());
        ASSERT_LT(++steps, 50);
    }
    const auto standing = prim.m_pos;
    EXPECT_LE(prim.GetDistance(0, 20), 3.0f);
    // Steps of 2 pass 16, still 4 away, and stop at 18, the first point within 3 of the target.
    // OnProcess keeps returning true.
    EXPECT_NEAR(standing[2], 18, 1e-4);
    Steps(5);
    EXPECT_EQ(prim.m_pos, standing);
}

TEST_F(PrimPlaneQuads, StepBehaviourTable)
{
    struct SCase {
        const char* name;
        std::uint32_t flags;
        std::function<void(CEffectPrim&)> setup;
        int steps;
        std::function<void(CEffectPrim&)> check;
    };
    const SCase cases[] = {
        { "the height stops past its cap, not cut back", 0x20,
            [](CEffectPrim& p) {
                p.m_heightMax = 10;
                p.m_heightSpeed = -4; // reversed at counter 0
                p.m_flipPeriod = 5;
            },
            6,
            [](CEffectPrim& p) {
                // Flipped to +4, the height runs 4, 8, 12; passing 10 only zeroes the speed.
                EXPECT_EQ(p.m_height, 12.0f);
                EXPECT_EQ(p.m_heightSpeed, 0.0f);
            } },
        { "the texture v scrolls in tenths", 0x2, [](CEffectPrim&) { }, 13,
            [](CEffectPrim& p) {
                // The tenths start over after ten steps, so the thirteenth uses 2, giving 0.2, and
                // leaves the counter at 3.
                EXPECT_FLOAT_EQ(p.m_v0, 0.2f);
                EXPECT_FLOAT_EQ(p.m_v1, 1.2f);
                EXPECT_EQ(p.m_stepParam, 3);
            } },
        { "the tracked point follows the quad", 0x10 | 0x100,
            [](CEffectPrim& p) {
                p.m_baseOffset = { 0, -5, 0 };
                // Adds up in m_offset, 2 in each step; the base offset stays out of it.
                p.m_vec = { 0, 0, 2 };
            },
            2, [](CEffectPrim& p) { EXPECT_EQ(p.m_offset, (std::array<float, 3> { 0, 0, 4 })); } },
        { "red wraps, green stops", 0,
            [](CEffectPrim& p) {
                p.m_red = 250;
                p.m_redSpeed = 10;
                p.m_green = 250;
                p.m_greenSpeed = 10;
            },
            1,
            [](CEffectPrim& p) {
                // 260 is past the range: red starts again at 0 while green is held at 255.
                EXPECT_EQ(p.m_red, 0);
                EXPECT_EQ(p.m_green, 255);
            } },
        { "colour cycling wraps at 254", 0x800,
            [](CEffectPrim& p) {
                p.m_red = 250;
                p.m_redSpeed = 10;
            },
            1, [](CEffectPrim& p) { EXPECT_EQ(p.m_red, 0); } },
        { "a heading speed moves the quad", 0, [](CEffectPrim& p) { p.m_accel = 1; }, 3,
            [](CEffectPrim& p) { EXPECT_EQ(p.m_pos[2], 6.0f); } },
        { "past the last frame the last texture stays", 0,
            [](CEffectPrim& p) {
                // No looping: with two textures the frame stays at index 1 through five steps.
                p.m_loopFrames = 0;
                p.m_frameDelay = 1;
            },
            5, [](CEffectPrim& p) { EXPECT_EQ(p.m_curMotion, 1); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& prim = Make(15, c.flags, 2);
        c.setup(prim);
        Steps(c.steps);
        c.check(prim);
    }
}

TEST_F(PrimPlaneQuads, TheGroundHitEndsTwentyFiveStepsLater)
{
    auto& prim = Make(16, 0x4 | 0x100);
    prim.m_vec = { 0, 1, 0 };
    m_env.groundHeight = 2.5f;
    // The fall of 1 a step passes 2.5 in the third; the duration of 1000 from Make no longer
    // counts after the hit.
    Steps(3);
    EXPECT_EQ(prim.m_flags & 0x4, 0u);
    EXPECT_EQ(m_master.groundHits, 1);
    EXPECT_EQ(StepsLived(prim), 25);
}

TEST_F(PrimPlaneQuads, OrientationFromTheCameraOrTheAngles)
{
    m_env.yaw = 30;
    m_env.pitch = 90;
    auto& facing = Make(15, 0x40);
    Steps(1);
    // Both angles were taken from the camera and not from the primitive's own, which the test left
    // alone.
    EXPECT_EQ(facing.m_angle, 120.0f);
    EXPECT_EQ(facing.m_roll, 90.0f);

    // Upright: the camera pitch turned into radians (90 degrees puts local x onto y).
    auto& upright = Make(15, 0x200);
    Steps(1);
    // Radians matter: a 90 taken for radians would give a sine of about 0.89 here, outside the
    // tolerance.
    EXPECT_NEAR(std::abs(upright.m_matrix2.m[1]), 1.0f, 1e-5);

    auto& turned = Make(15);
    turned.m_roll = 90;
    Steps(1);
    EXPECT_NEAR(std::abs(turned.m_matrix2.m[1]), 1.0f, 1e-5);
}

TEST_F(PrimPlaneQuads, PlaneAndCrossedQuadsDraw)
{
    auto& plane = Make(15, 0x80 | 0x2);
    plane.m_renderFlags = 5;
    plane.m_width = 4;
    plane.m_height = 6;
    Steps(1);
    plane.Render(m_view);
    ASSERT_EQ(plane.TrianglesUsed(), 2);
    // With 0x80 the quad stands on its point: y runs from 0 up to -12, twice the height, where the
    // crossed quads below reach only -6.
    const auto topRight = CEffectPrim::MakeVertex(m_view, { 4, -12, 0 });
    const auto bottomLeft = CEffectPrim::MakeVertex(m_view, { -4, 0, 0 });
    EXPECT_NEAR(plane.Triangle(0).vertex[0].x, topRight.x, 1e-4);
    EXPECT_NEAR(plane.Triangle(0).vertex[0].y, topRight.y, 1e-4);
    EXPECT_NEAR(plane.Triangle(1).vertex[0].x, bottomLeft.x, 1e-4);
    EXPECT_NEAR(plane.Triangle(1).vertex[0].y, bottomLeft.y, 1e-4);
    EXPECT_EQ(plane.Triangle(0).vertex[1].u, 1.0f);
    EXPECT_EQ(plane.Triangle(0).vertex[0].v, plane.m_v0);
    EXPECT_EQ(plane.Triangle(1).vertex[0].v, plane.m_v1);

    auto& crossed = Make(16, 0, 2);
    crossed.m_width = 4;
    crossed.m_height = 6;
    crossed.m_curMotion = 5; // past the textures: nothing to draw
    crossed.Render(m_view);
    EXPECT_EQ(crossed.TrianglesUsed(), 0);
    crossed.m_curMotion = 1;
    crossed.Render(m_view);
    ASSERT_EQ(crossed.TrianglesUsed(), 4);
    // Two from the plane quad, none from the empty draw and four from the crossed pair.
    EXPECT_EQ(QueuedTriangles(), 6u);
    const auto b0 = CEffectPrim::MakeVertex(m_view, { 0, -6, 4 });
    EXPECT_NEAR(crossed.Triangle(2).vertex[0].y, b0.y, 1e-4);
    EXPECT_EQ(crossed.Triangle(3).vertex[0].u, 1.0f);
    EXPECT_EQ(crossed.Triangle(3).texture, m_textures.back().get());
}

TEST_F(PrimPlaneQuads, TheCrossedQuadsStepEveryFrameInModeC)
{
    auto& prim = Make(16);
    prim.m_part[0].state = 'c';
    prim.m_widthSpeed = 1;
    // The host grants no step in this frame, yet mode 'c' steps on each call: the width grows by 1
    // three times.
    m_host.stepsThisFrame = 0;
    Steps(3);
    m_host.stepsThisFrame = 1;
    EXPECT_EQ(prim.m_width, 3.0f);
    EXPECT_EQ(prim.m_counter, 3);
}
