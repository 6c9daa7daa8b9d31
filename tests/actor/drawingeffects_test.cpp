/*
 * Drives an actor's drawing effects with one sample clip and compares the quads they queue in the
 * renderer, as well as the changes they make to the clip itself. Effects drawn before the clip go
 * through the fixture's Before helper, while those drawn after it call RenderAfterClipEffects
 * directly. Queued quads pile up until ResetLists, so a test that counts them must clear the lists
 * first. The last test needs no quads and checks the scale, rotation and float numbers alone.
 */
#include "actorfixture.h"

#include "actor/actorrandom.h"

#include "3dlib/motion.h"
#include "3dlib/renderlist.h"
#include "3dlib/sprres.h"

#include <algorithm>
#include <optional>

namespace {

class DrawingEffectsTest : public ActorFixture {
protected:
    void SetUp() override
    {
        ActorFixture::SetUp();
        // A fixed seed gives the actor's random draws the same sequence in each test, whichever
        // test runs first.
        SeedActorRandom(3);
        // The actor is made only after the base fixture is set up and is destroyed in TearDown
        // before the base goes, which is why it sits in an optional.
        m_made.emplace();
        m_image.image.width = 10;
        m_image.image.height = 20;
        // The placed clip is 11 by 21, one more than the image each way; the outline numbers below
        // use the 21.
        m_clip.top = 190;
        m_clip.bottom = 211;
        m_clip.left = 95;
        m_clip.right = 106;
        m_clip.wBottom = 0.01f;
        m_clip.wTop = 0.011f;
        m_clip.color = 0xFFFFFFFF;
        m_clip.image = &m_image;
    }
    void TearDown() override
    {
        m_made.reset();
        ActorFixture::TearDown();
    }

    // Runs the before-clip effects on the sample clip; the quads they queued.
    std::vector<SQueuedQuad> Before(std::uint32_t flags, std::uint32_t& renderFlags)
    {
        m_made->m_renderFlags = flags;
        // The effects may recolour or move the quad they are given, so each run works on a copy
        // and m_clip stays the reference for comparisons. The copy is a member so that a test can
        // look at it after the call.
        m_quad = m_clip;
        renderFlags = 257;
        m_made->RenderClipEffects(m_quad, m_sprClip, m_rect, 0, m_palette, renderFlags);
        return Quads();
    }

    CSprImg m_image;
    CSprClip m_sprClip;
    SSpriteQuad m_clip;
    SSpriteQuad m_quad;
    const SClipRect m_rect { 95, 190, 106, 211 };
    const std::uint32_t m_palette[256] = {};
    std::optional<TestActor> m_made;
};

TEST_F(DrawingEffectsTest, CopiesByFlagAndCounter)
{
    struct SCase {
        const char* name;
        std::uint32_t flags;
        int effectCounter;
        int copyAlpha;
        std::size_t copies;
        RenderList list;
        std::uint32_t firstColor;
        bool behind; // the copies lie behind the clip (smaller 1/w)
    };
    const SCase cases[] = {
        { "halo at 0", 0x800, 0, 0, 10, ChooseRenderList(5), 0x00FFFFFF, false },
        { "halo at 130", 0x800, 130, 0, 10, ChooseRenderList(5), 0x4BFFFFFF, false },
        { "blue copies", 0x2, 0, 77, 2, ChooseRenderList(5), 0x4D3737FF, false },
        { "green copies", 0x80000, 0, 77, 2, ChooseRenderList(5), 0x4D059B05, false },
        { "pulse", 0x8, 0, 0, 1, ChooseRenderList(5), 0xFFFFFFFF, true },
        { "outline", 0x1000, 4, 0, 4, ChooseRenderList(513), 0x82FFFFFF, false },
        { "echo", 0x200, 0, 0, 4, ChooseRenderList(257), 0, true },
        { "additive echo", 0x201, 0, 0, 0, ChooseRenderList(5), 0, true },
        { "nothing", 0, 0, 0, 0, ChooseRenderList(5), 0, false },
    };
    for (const auto& c : cases) {
        // Without this the quads of the earlier rows would be counted again.
        m_renderer->ResetLists();
        m_made->m_effectCounter = std::int16_t(c.effectCounter);
        m_made->m_copyAlpha = std::uint8_t(c.copyAlpha);
        std::uint32_t renderFlags = 0;
        const auto quads = Before(c.flags, renderFlags);
        ASSERT_EQ(quads.size(), c.copies) << c.name;
        for (const auto& q : quads) {
            EXPECT_EQ(q.list, c.list) << c.name;
            // The comparison is strict, so a copy at the same depth as the clip counts as not
            // behind.
            EXPECT_EQ(q.RhwTop() < m_clip.wTop, c.behind) << c.name;
        }
        // A firstColor of 0 means the colour is not compared. The row "halo at 0" is still
        // checked, because 0x00FFFFFF has zero alpha but is not 0. In the blue and green rows the
        // alpha is m_copyAlpha: 77 is 0x4D.
        if (c.copies > 0 && c.firstColor != 0) {
            EXPECT_EQ(quads[0].Color(), c.firstColor) << c.name;
        }
    }
    // The blue copies also turn the clip itself blue; an echo turns it translucent white,
    // an additive one too.
    std::uint32_t renderFlags = 0;
    Before(0x2, renderFlags);
    EXPECT_EQ(m_quad.color, 0x643737FFu);
    Before(0x201, renderFlags);
    EXPECT_EQ(renderFlags, 5u);
    EXPECT_EQ(m_quad.color, 0x96FFFFFFu);
}

TEST_F(DrawingEffectsTest, PulseOutlineAndShakeGeometry)
{
    std::vector<int> phases;
    std::uint32_t renderFlags = 0;
    // Starting just below the end shows the wrap: the phase steps by one per call, reaches 180 and
    // then returns to 0. The size must be the same at 180 and at 0, so the pulse does not jump
    // there.
    m_made->m_pulsePhase = 178;
    for (int i = 0; i < 3; ++i) {
        m_renderer->ResetLists();
        const auto quads = Before(0x8, renderFlags);
        phases.push_back(m_made->m_pulsePhase);
        if (m_made->m_pulsePhase == 180 || m_made->m_pulsePhase == 0) {
            EXPECT_NEAR(quads.at(0).Top(), 190 - 5, 1e-3); // five units larger
        }
    }
    EXPECT_EQ(phases, (std::vector<int> { 179, 180, 0 }));

    // Outline: copies moved by e = counter x 0.05 x height; alpha 150 - 5t, never below 0.
    m_renderer->ResetLists();
    m_made->m_effectCounter = 10;
    const auto outline = Before(0x1000, renderFlags);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline[0].Color() >> 24, 100u);
    // The shift is 10 * 0.05 * 21 = 10.5, which puts the left edge of the first copy at 105.5.
    EXPECT_NEAR(outline[0].Left(), 95 + 10 * 0.05f * 21, 1e-3);
    m_renderer->ResetLists();
    m_made->m_effectCounter = 40;
    // Here 150 - 5 * 40 is -50, which must become 0 and not wrap round to a large alpha.
    EXPECT_EQ(Before(0x1000, renderFlags).at(0).Color() >> 24, 0u);

    // Shake with range 0 moves every edge by -b.
    m_made->m_renderFlags = 0x2000;
    SSpriteQuad quad = m_clip;
    m_made->ShakeQuad(quad, m_rect, 2, 0, 3);
    EXPECT_FLOAT_EQ(quad.top, 187);
    EXPECT_FLOAT_EQ(quad.bottom, 208);
    EXPECT_FLOAT_EQ(quad.left, 94);
    EXPECT_FLOAT_EQ(quad.right, 105);
    // The quad is not reset between these calls, so the edges have to be worked out from m_rect;
    // offsets added to the last result could drift away. The bounds are 190 - 10 plus 0 to 20, the
    // 21 values of the range.
    for (int i = 0; i < 20; ++i) {
        m_made->ShakeQuad(quad, m_rect, 0, 21, 10);
        EXPECT_GE(quad.top, 180);
        EXPECT_LE(quad.top, 200);
    }
}

TEST_F(DrawingEffectsTest, AfterClipFlashes)
{
    struct SCase {
        std::uint32_t flags;
        int effectCounter;
        int flashCounter;
        std::size_t copies;
        std::uint32_t color;
    };
    // Flag 0x100 follows m_effectCounter, and the other two follow m_flashCounter. Rows with 0
    // copies lie past the end of the flash, and their colour is not used.
    const SCase cases[] = {
        { 0x100, 3, 0, 1, 0x96FFFFFF },
        { 0x100, 7, 0, 1, 0xFFFFFFFF },
        { 0x100, 10, 0, 1, 0x5FFFFFFF },
        { 0x100, 12, 0, 0, 0 },
        { 0x4000, 0, 4, 2, 0x3C0505FF },
        { 0x40000, 0, 15, 2, 0xA0FF0505 },
        { 0x40000, 0, 30, 2, 0x69FF0505 },
        { 0x4000, 0, 51, 0, 0 },
    };
    for (const auto& c : cases) {
        m_renderer->ResetLists();
        m_made->m_renderFlags = c.flags;
        m_made->m_effectCounter = std::int16_t(c.effectCounter);
        m_made->m_flashCounter = std::uint8_t(c.flashCounter);
        SSpriteQuad quad = m_clip;
        m_made->RenderAfterClipEffects(quad, m_palette);
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), c.copies) << std::hex << c.flags;
        for (const auto& q : quads) {
            EXPECT_EQ(q.Color(), c.color) << std::hex << c.flags;
            EXPECT_EQ(q.list, ChooseRenderList(5));
        }
    }
}

TEST_F(DrawingEffectsTest, SizeRotationAndFloatHelpers)
{
    struct SSize {
        std::uint32_t flags;
        int shrink, grow;
        float scale;
    };
    // Each index counts only with its own flag: shrink 50 under 0x400 leaves the scale at 1. With
    // both flags the factors multiply, 0.5 * 1.5 = 0.75. The last row's 45 / 2 is 22 in integer
    // division, so half-way is met only within the tolerance.
    for (const auto& c : { SSize { 0x10, 0, 0, 1.0f }, SSize { 0x10, 45, 0, 0.5f }, SSize { 0x400, 0, 0, 1.0f },
             SSize { 0x400, 50, 0, 1.0f }, SSize { 0x400, 0, 50, 1.5f }, SSize { 0x410, 45, 45, 0.75f },
             SSize { 0x10, 45 / 2, 0, 0.75f } }) {
        m_made->m_renderFlags = c.flags;
        m_made->m_shrinkIndex = std::uint8_t(c.shrink);
        m_made->m_growIndex = std::uint8_t(c.grow);
        float scale = 1.0f;
        m_made->ApplySizeEffects(scale);
        EXPECT_NEAR(scale, c.scale, 0.02f) << std::hex << c.flags << " " << c.shrink << " " << c.grow;
    }

    // Turned half-way (counter 18: a = 179, the table cosine of 90 being just above 0): the
    // head moves 79 down, other layers 19 (both truncated).
    m_made->m_renderFlags = 0x40;
    m_made->m_effectCounter = 18;
    // The outputs start at -1 so that a missed write would show. Later calls pass null for them,
    // which must be accepted.
    int x = 0, y = 0, outX = -1, outY = -1;
    m_made->ShiftForRotation(1, x, y, &outX, &outY);
    EXPECT_EQ(y, 79);
    EXPECT_EQ(outY, 79);
    EXPECT_EQ(outX, x);
    x = y = 0;
    m_made->ShiftForRotation(2, x, y, nullptr, nullptr);
    EXPECT_EQ(y, 19);
    x = y = 0;
    m_made->ShiftForRotation(0, x, y, nullptr, nullptr);
    EXPECT_EQ(y, 0);

    // The bob: standing rises toward 20 every 30 degrees; another kind sinks every call.
    m_made->m_renderFlags = 0;
    m_made->m_actionKind = 0;
    // A call advances the angle by 2 degrees, so 15 calls cover 30 degrees and the loop covers
    // 900. The lift must then stand at 20 and not beyond.
    for (int i = 0; i < 15 * 30; ++i) {
        m_made->GetFloatLift();
    }
    EXPECT_EQ(m_made->m_floatLift, 20);
    m_made->m_floatAngle = 88; // the next call is at 90 degrees: sin = 1
    // The swing adds 4 * sin to the returned value only: 20 + 4 = 24. The stored lift stays 20, as
    // the 19 after one sinking call shows.
    EXPECT_EQ(m_made->GetFloatLift(), 24);
    m_made->m_actionKind = 2;
    m_made->GetFloatLift();
    EXPECT_EQ(m_made->m_floatLift, 19);
    m_made->m_floatLift = 0;
    m_made->m_floatAngle = 268; // sin(270) = -1: a negative lift gives 0
    EXPECT_EQ(m_made->GetFloatLift(), 0);
}

} // namespace
