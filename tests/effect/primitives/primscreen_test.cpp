// The screen-space kinds: the drifting quad with its status-icon mode (0), the orbiting quad
// (1), the slanted diamond (2), the wedge (3, 19) and the ring or disc (4).
#include "primfixture.h"

#include "effect/support/scopedeffectrandom.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {
// Launches one effect primitive of a chosen kind, sets its fields by hand, advances it with
// OnProcess and compares the resulting fields, or the triangles Render builds, with worked
// numbers. The fixture holds the current primitive and the textures it draws with, while the
// master, host, view and environment come from the base fixture. A test calls Make first, then
// sets fields, then steps, and renders last. Make replaces the current primitive, so a test that
// calls it again must finish with the earlier reference first.
constexpr std::uint8_t kStatusIcon = 'b';
}

class PrimScreen : public PrimFixture {
protected:
    void SetUp() override
    {
        PrimFixture::SetUp();
        // Expected positions are offsets from this point unless a case moves the anchor or places
        // the primitive absolutely.
        m_master.screenAnchor = { 300, 200 };
    }

    void TearDown() override
    {
        // The primitive goes first because it was handed raw pointers to the textures; both go
        // before the base fixture is torn down.
        m_prim.reset();
        m_textures.clear();
        PrimFixture::TearDown();
    }

    // Destroys the previous primitive, so a reference from an earlier call dangles. Textures from
    // earlier calls stay alive until TearDown.
    CEffectPrim& Make(int kind, int textures = 1)
    {
        m_prim = Launch(kind);
        std::vector<CTexture*> slots;
        for (int i = 0; i < textures; ++i) {
            m_textures.push_back(MakeTexture());
            // The raw pointer stays valid when m_textures grows, because reallocation moves the
            // unique_ptr and not the texture it owns.
            slots.push_back(m_textures.back().get());
        }
        m_prim->SetTextures(slots);
        return *m_prim;
    }

    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            // A failed assertion here leaves only Steps; the calling test carries on with its own
            // checks.
            ASSERT_TRUE(m_prim->OnProcess());
        }
    }

    // Declared before m_prim so that, with members destroyed in reverse order, the textures
    // outlive the primitive.
    std::vector<std::unique_ptr<CTexture>> m_textures;
    std::unique_ptr<CEffectPrim> m_prim;
};

TEST_F(PrimScreen, QuadMotionTable)
{
    struct SCase {
        const char* name;
        int kind;
        std::function<void(CEffectPrim&, FakeMaster&)> setup;
        int steps;
        std::array<float, 2> pos;
    };
    // Drift angles count from straight up, with y growing downwards: speed 2 for 3 steps moves 6
    // pixels, giving x 306 at 90 degrees and y 194 at 0.
    const SCase cases[] = {
        { "drifts right at 90", 0, [](CEffectPrim& p, FakeMaster&) { p.m_speed = 2, p.m_angle = 90; }, 3, { 306, 200 } },
        { "drifts up at 0", 0, [](CEffectPrim& p, FakeMaster&) { p.m_speed = 2; }, 3, { 300, 194 } },
        { "diamond drifts too", 2, [](CEffectPrim& p, FakeMaster&) { p.m_speed = 2, p.m_angle = 90; }, 2, { 304, 200 } },
        { "absolute place ignores the anchor", 0,
            [](CEffectPrim& p, FakeMaster& m) {
                // Flag 4 makes m_baseOffset the screen position itself. The anchor is moved to
                // (10, 10) to show it has no effect: 150 plus two steps downwards gives 152.
                p.m_flags = 4;
                p.m_baseOffset = { 600, 150, 0 };
                p.m_speed = 1;
                p.m_angle = 180;
                m.screenAnchor = { 10, 10 };
            },
            2, { 600, 152 } },
        { "offset from the anchor", 0, [](CEffectPrim& p, FakeMaster&) { p.m_baseOffset = { -20, 5, 0 }; }, 1,
            { 280, 205 } },
        { "orbit back at its start after 36 steps", 1,
            [](CEffectPrim& p, FakeMaster&) {
                // The orbit starts at the top, 200 - 20 = 180. At 10 degrees a step, 36 steps make
                // a full turn and 9 steps reach the right side, 300 + 20 = 320.
                p.m_radius = 20;
                p.m_angleSpeed = 10;
            },
            36, { 300, 180 } },
        { "orbit a quarter round", 1,
            [](CEffectPrim& p, FakeMaster&) {
                p.m_radius = 20;
                p.m_angleSpeed = 10;
            },
            9, { 320, 200 } },
    };
    for (const auto& c : cases) {
        // Restored for each case, since the absolute one changes it.
        m_master.screenAnchor = { 300, 200 };
        auto& prim = Make(c.kind);
        c.setup(prim, m_master);
        Steps(c.steps);
        EXPECT_NEAR(prim.m_pos[0], c.pos[0], 1e-3) << c.name;
        EXPECT_NEAR(prim.m_pos[1], c.pos[1], 1e-3) << c.name;
    }
}

TEST_F(PrimScreen, ColourWrapsRedAndStopsGreen)
{
    auto& prim = Make(0);
    prim.m_red = 250;
    prim.m_redSpeed = 10;
    prim.m_green = 250;
    prim.m_greenSpeed = 10;
    prim.m_blue = 5;
    prim.m_blueSpeed = -10;
    Steps(1);
    // Red passes 255 at 260 and restarts at 0, not at the remainder 4, while green is held at 255.
    // Blue would reach -5 and is held at 0.
    EXPECT_EQ(prim.m_red, 0);
    EXPECT_EQ(prim.m_green, 255);
    EXPECT_EQ(prim.m_blue, 0);
}

TEST_F(PrimScreen, GrowthStopAndKeyFrameValues)
{
    auto& prim = Make(0);
    // With flag 2, m_stepParam is the counter at which growth ends, and the height speed built up
    // by the acceleration is back at 0 afterwards.
    prim.m_flags = 2;
    prim.m_stepParam = 3;
    prim.m_widthSpeed = 1;
    prim.m_heightAccel = 1;
    Steps(5);
    EXPECT_EQ(prim.m_width, 3.0f); // grew on counters 0..2
    EXPECT_EQ(prim.m_heightSpeed, 0.0f);

    auto& keyed = Make(0);
    // The pending speeds take over on counter 2, so the width grows by 3 on counters 0 and 1 and
    // by 1 on the third step.
    keyed.m_keyFrame = 2;
    keyed.m_pendingSpeed = 5;
    keyed.m_pendingWidthSpeed = 1;
    keyed.m_widthSpeed = 3;
    Steps(3);
    EXPECT_EQ(keyed.m_speed, 5.0f);
    EXPECT_EQ(keyed.m_width, 7.0f); // 3 + 3 + 1
    EXPECT_EQ(keyed.m_heightSpeed, 0.0f); // the marker is not applied
}

TEST_F(PrimScreen, WobbleTurnsOnItsPeriodAndAPeriodOfZeroDoesNot)
{
    auto& prim = Make(0);
    prim.m_flags = 8;
    prim.m_stepParam = 2;
    {
        // Counter 0: angle += 3 % 16 - 8, period 10 + 4; counter 14 is the next turn.
        ScopedEffectRandom random({ 3, 4, 28, 0 });
        Steps(1);
        EXPECT_EQ(prim.m_angle, -5.0f);
        EXPECT_EQ(prim.m_stepParam, 14);
        // Counters 1 to 14. The second turn adds 28 % 16 - 8 = 4 to -5, and the last draw of 0
        // sets the period to 10.
        Steps(14);
        EXPECT_EQ(random.Draws(), 4u);
        EXPECT_EQ(prim.m_angle, -1.0f);
        EXPECT_EQ(prim.m_stepParam, 10);
    }
    auto& idle = Make(0);
    // m_stepParam keeps its initial value, the zero period. The empty list goes with the check
    // that no number is drawn.
    idle.m_flags = 8;
    ScopedEffectRandom none({});
    Steps(20);
    EXPECT_EQ(idle.m_angle, 0.0f);
    EXPECT_EQ(none.Draws(), 0u);
}

TEST_F(PrimScreen, TheQuadStandsOnItsAnchorAndDrawsInPixels)
{
    auto& prim = Make(0);
    // Width and height count as half sizes here: the quad spans 8 pixels to each side and 32
    // upwards. The further 0.5 in the expected values is the half-pixel shift.
    prim.m_width = 8;
    prim.m_height = 16;
    prim.m_flags = 1;
    Steps(1);
    prim.Render(m_view);
    ASSERT_EQ(prim.TrianglesUsed(), 2);
    // Triangles (bottom-left, top-left, bottom-right) and (bottom-right, top-left, top-right).
    const auto& first = prim.Triangle(0);
    const auto& second = prim.Triangle(1);
    EXPECT_FLOAT_EQ(first.vertex[0].x, 291.5f);
    EXPECT_FLOAT_EQ(first.vertex[0].y, 199.5f);
    EXPECT_FLOAT_EQ(first.vertex[1].y, 167.5f); // 32 pixels above the anchor
    EXPECT_FLOAT_EQ(second.vertex[2].x, 307.5f);
    EXPECT_EQ(first.vertex[1].u, 0.0f);
    EXPECT_EQ(first.vertex[0].v, 1.0f);
    EXPECT_EQ(second.vertex[2].u, 1.0f);
    EXPECT_EQ(first.vertex[0].z, 0.000001f);
    EXPECT_EQ(first.vertex[0].rhw, 0.999999f);
    EXPECT_EQ(first.vertex[0].diffuse, prim.m_color);
    EXPECT_EQ(first.texture, m_textures.back().get());
    EXPECT_EQ(QueuedTriangles(), 2u);

    // The roll turns about the anchor, so the corner lands at 300 + 32 - 0.5 and 200 - 8 - 0.5.
    prim.m_roll = 90; // turned: the top-left corner (-8, -32) goes to (32, -8)
    prim.Render(m_view);
    EXPECT_NEAR(prim.Triangle(0).vertex[1].x, 331.5f, 1e-3);
    EXPECT_NEAR(prim.Triangle(0).vertex[1].y, 191.5f, 1e-3);

    // A position that is not a number must yield no triangles, and the count from the previous
    // Render must not linger.
    prim.m_pos[0] = std::numeric_limits<float>::quiet_NaN();
    prim.Render(m_view);
    EXPECT_EQ(prim.TrianglesUsed(), 0);
}

TEST_F(PrimScreen, TheDiamondHasNoHalfPixelShift)
{
    auto& prim = Make(2);
    // Unlike the quad, these are full sizes: 10 to each side and 12 up and down. The side corners
    // sit off the centre line by the difference of the halves, 2 pixels, A above it and D below.
    prim.m_width = 20;
    prim.m_height = 24;
    Steps(1);
    prim.Render(m_view);
    ASSERT_EQ(prim.TrianglesUsed(), 2);
    const auto& abc = prim.Triangle(0);
    const auto& dbc = prim.Triangle(1);
    EXPECT_FLOAT_EQ(abc.vertex[0].x, 290); // A (-10, 10 - 12)
    EXPECT_FLOAT_EQ(abc.vertex[0].y, 198);
    EXPECT_FLOAT_EQ(abc.vertex[1].y, 212); // B (0, 12)
    EXPECT_FLOAT_EQ(abc.vertex[2].y, 188); // C (0, -12)
    EXPECT_FLOAT_EQ(dbc.vertex[0].x, 310); // D (10, 12 - 10)
    EXPECT_FLOAT_EQ(dbc.vertex[0].y, 202);
    EXPECT_EQ(abc.vertex[0].v, 0.5f);
    EXPECT_EQ(abc.vertex[1].u, 0.5f);
    EXPECT_EQ(abc.vertex[1].v, 1.0f);
    EXPECT_EQ(dbc.vertex[0].u, 1.0f);
}

TEST_F(PrimScreen, StatusIconAgeGaugeAndFlush)
{
    // Status 42 is deliberately left without an entry; it must give the same age, 999, and the
    // same lack of a gauge as 41.
    m_env.statuses[40] = { false, 10500, 1999 };
    m_env.statuses[41] = { true, 9999, 1999 };
    struct SCase {
        int status;
        int age;
        bool gauge;
    };
    const SCase cases[] = { { 40, 11, true }, { 41, 999, false }, { 42, 999, false } };
    for (const auto& c : cases) {
        auto& icon = Make(0, 2);
        icon.m_part[0].state = kStatusIcon;
        icon.m_part[0].index = std::int16_t(c.status);
        icon.m_flags = 4;
        icon.m_baseOffset = { 20.7f, 40.2f, 0 };
        icon.m_width = icon.m_height = 8;
        // Starts on the second texture so that the checks below can see Render return to motion 0
        // and draw with the first of the two.
        icon.m_curMotion = 1;
        m_host.stepsThisFrame = 0; // the icon steps in frames without a due step
        ASSERT_TRUE(icon.OnProcess());
        EXPECT_EQ(icon.m_counter, 1) << c.status;
        EXPECT_EQ(icon.m_part[0].age, c.age) << c.status;
        // The environment keeps its records across cases, so they are emptied before each Render.
        m_env.placed.clear();
        m_env.flushes.clear();
        icon.Render(m_view);
        EXPECT_EQ(icon.m_curMotion, 0) << c.status;
        EXPECT_EQ(icon.Triangle(0).texture, m_textures[m_textures.size() - 2].get()) << c.status;
        ASSERT_EQ(m_env.placed.size(), c.gauge ? 1u : 0u) << c.status;
        if (c.gauge) {
            EXPECT_EQ(m_env.placed[0].statusId, 40u);
            // The gauge takes whole pixels by dropping the fraction: 20.7 becomes 20, not 21.
            EXPECT_EQ(m_env.placed[0].x, 20);
            EXPECT_EQ(m_env.placed[0].y, 40);
        }
        EXPECT_EQ(m_env.flushes, std::vector<bool> { false }) << c.status;
    }
    // The last icon is still current; rendering it again with blind set must turn the recorded
    // flush value to true.
    m_env.blind = true;
    m_prim->Render(m_view);
    EXPECT_EQ(m_env.flushes.back(), true);
    m_host.stepsThisFrame = 1;
}

TEST_F(PrimScreen, WedgeBouncesAndOpens)
{
    for (const int kind : { 3, 19 }) {
        auto& wedge = Make(kind);
        wedge.m_height = 10;
        wedge.m_heightSpeed = -4;
        wedge.m_segmentAngle = 10;
        wedge.m_widthSpeed = 1;
        std::vector<float> lengths;
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(wedge.OnProcess());
            lengths.push_back(wedge.m_height);
        }
        // The length may dip below zero for one step. The next step reverses the speed and counts
        // from 0, giving 4 rather than -2 + 4 = 2.
        EXPECT_EQ(lengths, (std::vector<float> { 6, 2, -2, 4, 8 })) << kind;
        EXPECT_EQ(wedge.m_heightSpeed, 4.0f) << kind;
        EXPECT_EQ(wedge.m_segmentAngle, 15.0f) << kind; // both sides: 2 degrees a step
    }
    auto& stopped = Make(3);
    // With flag 1 the wedge does not bounce: 2 - 4 falls below zero and the length ends at 0.
    stopped.m_flags = 1;
    stopped.m_height = 2;
    stopped.m_heightSpeed = -4;
    Steps(3);
    EXPECT_EQ(stopped.m_height, 0.0f);

    auto& drawn = Make(3);
    drawn.m_height = 10;
    drawn.m_angle = 90;
    // The segment angle opens to both sides of m_angle, so the edges lie at 90 - 90 = 0 and 90 +
    // 90 = 180. Angle 0 points right here, not up as in drifting.
    drawn.m_segmentAngle = 90;
    Steps(1);
    drawn.Render(m_view);
    ASSERT_EQ(drawn.TrianglesUsed(), 1);
    const auto& t = drawn.Triangle(0);
    EXPECT_NEAR(t.vertex[1].x, 310, 1e-4); // angle 0: to the right
    EXPECT_NEAR(t.vertex[2].x, 290, 1e-4); // angle 180
    EXPECT_EQ(t.vertex[0].u, 0.5f);
    EXPECT_EQ(t.vertex[1].u, 1.0f);
    EXPECT_EQ(t.vertex[2].v, 1.0f);
}

TEST_F(PrimScreen, RingSegmentsAndTheirLimits)
{
    auto& disc = Make(4);
    // Flag 1 makes the band as thick as the radius, 30 after one step, which leaves no hole.
    disc.m_flags = 1;
    disc.m_radiusSpeed = 30;
    Steps(1);
    EXPECT_EQ(disc.m_scale, 30.0f); // a full disc

    auto& ring = Make(4);
    // The ring's thickness: with an outer radius of 30 the inner edge lies at 25, hence x 325
    // below.
    ring.m_valueB = 5;
    ring.m_radiusSpeed = 30;
    ring.m_segmentAngle = 90;
    Steps(1);
    EXPECT_EQ(ring.m_scale, 5.0f);
    ring.Render(m_view);
    ASSERT_EQ(ring.TrianglesUsed(), 8);
    std::vector<float> us;
    // Each 90 degree segment uses two triangles, so every second one opens a segment, and u
    // advances by a quarter from one to the next.
    for (int i = 0; i < 8; i += 2) {
        us.push_back(ring.Triangle(i).vertex[0].u);
    }
    EXPECT_EQ(us, (std::vector<float> { 0, 0.25f, 0.5f, 0.75f }));
    // The first triangle: inner at 0 degrees, outer at 90, outer at 0.
    EXPECT_NEAR(ring.Triangle(0).vertex[0].x, 325, 1e-4);
    EXPECT_NEAR(ring.Triangle(0).vertex[1].y, 170, 1e-4);
    EXPECT_NEAR(ring.Triangle(0).vertex[2].x, 330, 1e-4);

    struct SCase {
        float segment;
        int records;
    };
    // 1.2 degrees would need 300 segments, or 600 triangles, and is cut to 512. A segment of 0.5
    // draws nothing instead of being cut, as do zero, negative and not-a-number sizes.
    for (const SCase c : { SCase { 0, 0 }, SCase { -5, 0 }, SCase { 0.5f, 0 }, SCase { 1.2f, 512 },
             SCase { std::numeric_limits<float>::quiet_NaN(), 0 } }) {
        ring.m_segmentAngle = c.segment;
        ring.Render(m_view);
        EXPECT_EQ(ring.TrianglesUsed(), c.records) << c.segment;
    }
}
