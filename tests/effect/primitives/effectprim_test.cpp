// The primitive object: launch, defaults, lifetime, master links, texture uses and the
// step dispatch around the kinds.
#include "primfixture.h"

#include "3dlib/texmgr.h"
#include "actor/actormsg.h"
#include "effect/primitives/primkinds.h"
#include "effect/support/scopedkindoverride.h"
#include "support/manualclock.h"

#include <string>
#include <vector>

using EffectPrim = PrimFixture;

TEST_F(EffectPrim, InitTakesTheMasterPositionAndTheLaunchOffsetOverTheDefaults)
{
    // Init reads the master's position, so it has to be set before the launch.
    m_master.position = { 10, 20, 30 };
    const auto prim = Launch(23, 1, 2, 3);
    // The launch offset is kept in m_offset and not added to m_pos, which is the master's position
    // alone.
    EXPECT_EQ(prim->m_offset, (std::array<float, 3> { 1, 2, 3 }));
    EXPECT_EQ(prim->m_pos, (std::array<float, 3> { 10, 20, 30 }));
    EXPECT_EQ(prim->m_base, prim->m_pos);
    EXPECT_EQ(prim->m_kind, 23);
    EXPECT_EQ(prim->m_launchState, 0);
    EXPECT_EQ(prim->m_duration, 100);
    EXPECT_EQ(prim->m_frameDelay, 4);
    EXPECT_EQ(prim->m_keyFrame, -1);
    EXPECT_EQ(prim->m_alpha, 254.0f);
    EXPECT_EQ(prim->m_alphaMax, 254.0f);
    EXPECT_EQ(prim->m_segmentAngle, 36.0f);
    EXPECT_EQ(prim->m_renderFlags, 1);
    EXPECT_EQ(prim->m_instanceCount, 1);
    EXPECT_EQ(prim->m_axis, (std::array<float, 3> {}));
    // These fields start at a tiny nonzero value rather than 0, and the comparison is exact.
    for (float pending : { prim->m_pendingSpeed, prim->m_pendingAccel, prim->m_pendingWidthAccel,
             prim->m_pendingWidthSpeed, prim->m_pendingHeightSpeed, prim->m_pendingHeightAccel }) {
        EXPECT_EQ(pending, 0.0001f);
    }
    // Init presets each triangle record. In Direct3D blend 5 is source alpha and 6 inverse source
    // alpha, the usual alpha blending. The assertions stop at the first bad record instead of
    // reporting them all.
    for (int i = 0; i < kPrimTriangleCount; ++i) {
        const auto& triangle = prim->Triangle(i);
        ASSERT_EQ(triangle.srcBlend, 5u) << i;
        ASSERT_EQ(triangle.destBlend, 6u) << i;
        for (const auto& vertex : triangle.vertex) {
            ASSERT_EQ(vertex.diffuse, 0u);
            ASSERT_EQ(vertex.specular, 0xFF000000u);
        }
    }
}

// The colour is packed as alpha, red, green, blue: alpha 100 is 0x64, red 0x1FF is cut to 0xFF,
// and green and blue are left as launched.
TEST_F(EffectPrim, SetupInstancesCopiesIntoTheUsedRecordsOnly)
{
    const auto prim = Launch(12);
    prim->m_pos = { 1, 2, 3 };
    prim->m_alpha = 100;
    prim->m_red = 0x1FF; // only the low byte counts
    prim->m_instanceCount = 3;
    prim->SetupInstances();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(prim->m_instances[std::size_t(i)].pos, prim->m_pos);
        EXPECT_EQ(prim->m_instances[std::size_t(i)].color, 0x64FFFFFFu);
    }
    // The record just past the count must stay as it was at launch.
    EXPECT_EQ(prim->m_instances[3].pos, (std::array<float, 3> {}));
    prim->m_instanceCount = 500; // clamped to the 50 records
    prim->SetupInstances();
    EXPECT_EQ(prim->m_instances[49].pos, prim->m_pos);
}

namespace {
// Asks for the end at its first call, so whether the primitive then ends depends on its kind
// alone.
bool StepThatEnds(CEffectPrim&)
{
    return false;
}
}

// The step that returns false is counted as lived, which is why a duration of 10 gives 11.
TEST_F(EffectPrim, LifetimeIsTheDurationPlusOneUnlessAnEndingKindEnds)
{
    struct SCase {
        int kind;
        int duration;
        bool stepEnds;
        int lived;
    };
    const SCase cases[] = {
        { 17, 100, false, 101 },
        { 17, 10, false, 11 },
        { 18, 10, true, 11 }, // kind 18 cannot end: its step's end is ignored
        { 22, 10, true, 1 }, // kind 22 can
    };
    for (const auto& c : cases) {
        // Declared ahead of the primitive, so the override outlasts it and is taken back at the
        // end of each case.
        std::unique_ptr<ScopedKindOverride> ending;
        if (c.stepEnds) {
            // Starting from the kind's real row and replacing just the step keeps its other
            // properties, among them whether it may end.
            SPrimKindRow row = *PrimKindRow(c.kind);
            row.step = &StepThatEnds;
            ending = std::make_unique<ScopedKindOverride>(c.kind, row);
        }
        const auto prim = Launch(c.kind);
        prim->m_duration = c.duration;
        // Each case renders once. The queues are not reset in between, so the count after the loop
        // is the sum over all four cases.
        prim->Render(m_view);
        EXPECT_EQ(StepsLived(*prim), c.lived) << c.kind;
    }
    EXPECT_EQ(QueuedTriangles(), 2u); // 17 and 18 draw nothing; 22 its card, untextured
}

TEST_F(EffectPrim, IllegalKindsLiveTheirDurationNeverDrawAndAreReportedOncePerKind)
{
    for (int kind : { 83, 174, 200, -1 }) {
        // The second copy of each kind must add no further line to the report.
        for (int copy = 0; copy < 2; ++copy) {
            const auto prim = Launch(kind);
            prim->m_duration = 20;
            prim->Render(m_view);
            EXPECT_EQ(StepsLived(*prim), 21) << kind;
            EXPECT_EQ(prim->TrianglesUsed(), 0);
        }
    }
    EXPECT_EQ(QueuedTriangles(), 0u);
    // The lines stand in the order the kinds were first met. The report is cleared when the
    // fixture is set up, so nothing from another test is in it.
    EXPECT_EQ(g_primKindReport.Lines(),
        (std::vector<std::string> { "Illegal Effect PrimitiveId 83", "Illegal Effect PrimitiveId 174",
            "Illegal Effect PrimitiveId 200", "Illegal Effect PrimitiveId -1" }));
}

TEST_F(EffectPrim, KindsNotBuiltYetLiveTheirDurationAndAreReportedOnce)
{
    // A row without functions, as a kind no family has filled yet has.
    const ScopedKindOverride unbuilt(150, SPrimKindRow {});
    const auto prim = Launch(150);
    prim->m_duration = 5;
    // All six steps meet the row without a step function, yet the report gets one line.
    EXPECT_EQ(StepsLived(*prim), 6);
    EXPECT_EQ(g_primKindReport.Lines(), (std::vector<std::string> { "Effect primitive kind 150 has no step" }));
}

TEST_F(EffectPrim, OnlyTheMastersDetachMessageUnlinksIt)
{
    const auto prim = Launch(17);
    // The detach-all message counts as the master's when its first number is 0. With 1 there, or
    // with another message, the link must hold, as the step that succeeds below shows.
    EXPECT_EQ(prim->SendMsg(nullptr, AMSG_EFFECTS_DETACH_ALL, 1, 0, 0, 0), 0);
    EXPECT_EQ(prim->SendMsg(nullptr, AMSG_EFFECT_DETACH, 0, 0, 0, 0), 0);
    EXPECT_EQ(prim->SendMsg(nullptr, 25, 0, 0, 0, 0), 0);
    EXPECT_TRUE(prim->OnProcess());
    prim->SendMsg(nullptr, AMSG_EFFECTS_DETACH_ALL, 0, 0, 0, 0);
    // Just one step of the default duration of 100 has been used, so it is the lost master that
    // ends the primitive.
    EXPECT_FALSE(prim->OnProcess());
    prim->m_visible = 1;
    EXPECT_TRUE(prim->ShouldDraw()); // no master: drawn, with no override read
}

TEST_F(EffectPrim, TheDestructorTellsAStillLinkedMasterExactlyOnce)
{
    auto linked = Launch(17);
    // The address is taken before the reset and is later compared, never followed.
    const CEffectPrim* linkedAddress = linked.get();
    auto detached = Launch(17);
    detached->SendMsg(nullptr, AMSG_EFFECTS_DETACH_ALL, 0, 0, 0, 0);
    linked.reset();
    detached.reset();
    // Both primitives had the same master. A single entry shows that the linked one reported once
    // and the detached one not at all.
    EXPECT_EQ(m_master.gone, (std::vector<const CEffectPrim*> { linkedAddress }));
}

namespace {
struct SFakeImage {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(16, 0xFF808080u);
};

// Any name gets the same 4 x 4 grey image. It is static because the pixel pointer handed out must
// outlive this call.
bool GetGreyImage(std::string_view, STexImage& out)
{
    static SFakeImage image;
    out = { 4, 4, image.pixels.data(), false, &image };
    return true;
}

// The image is static, so there is nothing to free.
void ReleaseGreyImage(const STexImage&) { }
}

TEST_F(EffectPrim, HeldTexturesSurviveIdleUnloadingAndUsesAreGivenBack)
{
    // The test moves time itself, so textures can grow idle without waiting.
    ManualClock clock { 100000 };
    ScopedClock scopedClock { clock };
    CTexMgr::SetHooks({ &GetGreyImage, &ReleaseGreyImage, nullptr });
    CTexture* held = g_TexMgr.GetTexture("held.bmp", false, false);
    CTexture* other = g_TexMgr.GetTexture("other.bmp", false, false);
    // Uses are compared with these starting counts, so the test does not depend on what GetTexture
    // itself counts.
    const int heldUses = held->UseCount();
    const int otherUses = other->UseCount();
    {
        auto prim = Launch(15);
        // The same texture in two slots counts as two uses, one for each slot.
        prim->SetTextures({ held, other, held });
        EXPECT_EQ(prim->m_frameCount, 3);
        EXPECT_EQ(held->UseCount(), heldUses + 2);
        // Clearing a slot gives back its use but does not close the gap: slot 2 still holds its
        // texture afterwards. Indexes outside the list, such as 3 and -1, yield null.
        prim->SetTexture(1, nullptr);
        EXPECT_EQ(other->UseCount(), otherUses);
        EXPECT_EQ(prim->TextureAt(1), nullptr);
        EXPECT_EQ(prim->TextureAt(3), nullptr);
        EXPECT_EQ(prim->TextureAt(-1), nullptr);
        clock.AdvanceMs(16000);
        g_TexMgr.UnloadIdle();
        EXPECT_EQ(g_TexMgr.Find("held.bmp"), held);
        // From here on the pointer in other must not be followed, because its texture has been
        // unloaded.
        EXPECT_EQ(g_TexMgr.Find("other.bmp"), nullptr);
        EXPECT_EQ(prim->TextureAt(2), held);
    }
    // The primitive has gone with its scope and has given back both uses.
    EXPECT_EQ(held->UseCount(), heldUses);
    // The textures are released while the hooks are still installed; clearing the hooks afterwards
    // keeps them from reaching later tests.
    g_TexMgr.ReleaseAll();
    CTexMgr::SetHooks({});
}

namespace {
// The step is a plain function without captures, so it counts in a file variable that each case
// sets back to 0.
int s_recordedSteps = 0;
bool RecordStep(CEffectPrim&)
{
    ++s_recordedSteps;
    return true;
}
}

// The cases sit on the edges of the state ranges: kind 0 steps at 98 and 127 but not at 128, and
// kind 16 at 99 but not at 98. Kind 23 takes over the master's position without stepping, and kind
// 24 does neither.
TEST_F(EffectPrim, FramesWithoutADueStepMoveOnlyFollowingKindsAndTheEveryFrameModes)
{
    struct SCase {
        int kind;
        std::uint8_t part0State;
        bool steps;
        bool follows;
    };
    const SCase cases[] = {
        { 23, 0, false, true },
        { 0, 98, true, false },
        { 0, 127, true, false },
        { 0, 128, false, false },
        { 16, 99, true, false },
        { 16, 98, false, false },
        { 24, 0, false, false },
    };
    // Zero means that no step is due in this frame.
    m_host.stepsThisFrame = 0;
    for (const auto& c : cases) {
        SPrimKindRow row = *PrimKindRow(c.kind);
        row.step = &RecordStep;
        ScopedKindOverride recording(c.kind, row);
        // The master goes back to the origin before each launch and moves after it, so a primitive
        // that does not follow is still at 0, 0, 0.
        m_master.position = { 0, 0, 0 };
        const auto prim = Launch(c.kind);
        prim->m_part[0].state = c.part0State;
        m_master.position = { 5, 6, 7 };
        s_recordedSteps = 0;
        EXPECT_TRUE(prim->OnProcess());
        EXPECT_EQ(s_recordedSteps, c.steps ? 1 : 0) << c.kind << " " << int(c.part0State);
        EXPECT_EQ(prim->m_counter, c.steps ? 1 : 0) << c.kind;
        const std::array<float, 3> expected = c.follows ? m_master.position : std::array<float, 3> {};
        EXPECT_EQ(prim->m_pos, expected) << c.kind;
    }
    EXPECT_TRUE(g_primKindReport.Lines().empty());
}

namespace {
// Runs as the kind's draw function, so the request is made in the middle of Render.
void RequestLaunch(CEffectPrim& prim, const CMatrix&)
{
    SPrimLaunchRequest request;
    request.aid = 77;
    request.effectId = 506;
    request.target.v = { 1, 2, 3 };
    request.target.aid = { 0, 77, 0 };
    prim.RequestDrawLaunch(1, request);
}
}

TEST_F(EffectPrim, LaunchesAskedForWhileDrawingStartAtTheNextStepOnce)
{
    SPrimKindRow row = *PrimKindRow(109);
    row.step = &RecordStep;
    row.draw = &RequestLaunch;
    ScopedKindOverride launching(109, row);
    const auto prim = Launch(109);
    // Ten frames drawn with no step between them ask ten times for the same launch, which must
    // come out as one.
    for (int i = 0; i < 10; ++i) {
        prim->Render(m_view);
    }
    EXPECT_TRUE(m_env.launches.empty()); // nothing joins the world while it is drawn
    // The waiting launch is carried out by OnProcess even in a frame with no step due.
    m_host.stepsThisFrame = 0;
    EXPECT_TRUE(prim->OnProcess());
    ASSERT_EQ(m_env.launches.size(), 1u);
    EXPECT_EQ(m_env.launches[0].aid, 77u);
    EXPECT_EQ(m_env.launches[0].effectId, 506);
    EXPECT_EQ(m_env.launches[0].target.aid[1], 77u);
    // Nothing was drawn since the launch, so a second one here would mean the request had not been
    // cleared.
    m_host.stepsThisFrame = 1;
    EXPECT_TRUE(prim->OnProcess());
    EXPECT_EQ(m_env.launches.size(), 1u);
}
