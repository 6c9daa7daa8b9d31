// The cards: flying cards (43), embers (52) and the spinning camera-facing cards (82, 95, 128,
// 140) with their shared draw.
#include "facingfixture.h"

#include "3dlib/trigtables.h"
#include "effect/support/scopedeffectrandom.h"

// These tests drive four kinds of card primitive through single steps and draws, then compare part
// 0's fields and the queued quads with numbers worked out by hand. Part 0's fields are set
// directly instead of being left to a launch, so each case starts from a known state. Steps
// advances the motion, fades and frame counters, and RenderUnturned then draws, after which Quads,
// Color, Alpha and CornerAt describe what that draw queued. Make also points m_prim at the newest
// primitive, so a case has to finish with one before making the next.
class PrimCards : public FacingFixture {
protected:
    void RenderUnturned()
    {
        // The facing angles are cleared before each draw because steps may have changed them; the
        // expected corners hold only for an unturned card.
        m_prim->m_part[0].yaw = 0;
        m_prim->m_part[1].yaw = 0;
        m_prim->Render(m_view);
    }

    // A live card of half-diagonal 10 at the origin in a look and layout.
    CEffectPrim& MakeCard(int kind, int look, float layout = 0, int textures = 1)
    {
        auto& prim = Make(kind, textures);
        SPrimPart& part = prim.m_part[0];
        part.state = 1;
        part.alpha = 200;
        part.param = 10;
        part.bytes[2] = std::uint8_t(look);
        part.params[10] = layout;
        return prim;
    }
};

TEST_F(PrimCards, FlyingCardsTurnOrSpinAndOnlyKnownLooksDraw)
{
    for (const int look : { 2, 3, 8 }) {
        auto& prim = Make(43);
        SPrimPart& part = prim.m_part[0];
        part.state = 1;
        part.bytes[0] = std::uint8_t(look);
        part.params[0] = 2;
        part.params[1] = 3;
        // Two steps at speed 2 take param from 0 to 4, and in look 2 two turns of 3 take index to
        // 6.
        Steps(2);
        EXPECT_EQ(part.index, look == 2 ? 6 : 0) << look;
        EXPECT_EQ(part.params[2], look == 2 ? 6.0f : 10.0f) << look;
        EXPECT_EQ(part.param, 4.0f) << look; // moves in every look
        RenderUnturned();
        // Look 8 is stepped like the others but queues nothing, so an unknown look is rejected by
        // the draw and not by the step.
        EXPECT_EQ(Quads(), look == 8 ? 0 : 1) << look;
    }
    // Flight offset (rho cos s cos t, rho sin s, rho cos s sin t) and the upright square.
    auto& prim = Make(43);
    SPrimPart& part = prim.m_part[0];
    part.state = 1;
    part.alpha = 100;
    part.bytes[0] = 7;
    part.param = 10;
    part.spin = 0;
    part.shortParam = 90;
    part.params[1] = 3;
    RenderUnturned();
    ASSERT_EQ(Quads(), 1);
    // With rho 10, s 0 and t 90 the offset is (0, 0, 10); params[1] then puts the corners 3 away
    // from it along x and y.
    EXPECT_TRUE(CornerAt(0, 0, { 3, 0, 10 }));
    EXPECT_TRUE(CornerAt(0, 1, { 0, 3, 10 }));
    EXPECT_EQ(Color(0) & 0xFFFFFFu, 0x0505FFu);
    EXPECT_FLOAT_EQ(m_prim->Triangle(0).vertex[0].rhw, 1.0f); // depth mode 1: in front
}

TEST_F(PrimCards, EmbersRiseBurstFlashAndRestart)
{
    m_master.position = { 100, 0, 0 };
    auto& prim = Make(52, 3);
    SPrimPart& part = prim.m_part[0];
    part.state = 1;
    part.alpha = 30;
    part.param = 1;
    // Every random draw yields 1, which makes the values chosen at the restart repeatable.
    ScopedEffectRandom random(std::vector<int>(2100, 1));
    std::vector<std::pair<int, int>> flashes;
    for (int age = 1; age <= 200; ++age) {
        Steps(1);
        // Recording each age with a nonzero flash byte also proves that no flash lasts longer than
        // one step.
        if (part.bytes[3] != 0) {
            flashes.emplace_back(age, part.bytes[3]);
        }
        if (age == 154) {
            EXPECT_EQ(part.alpha, 30);
        }
        if (age == 155) {
            EXPECT_EQ(part.alpha, 250);
            EXPECT_EQ(part.bytes[1], 1);
        }
    }
    EXPECT_EQ(flashes, (std::vector<std::pair<int, int>> { { 175, 1 }, { 177, 2 }, { 179, 1 } }));
    // The loop's 200 steps and these 1801 make 2001, the step at which age is back at 0 and the
    // burst mark is cleared.
    Steps(1801);
    EXPECT_EQ(part.age, 0);
    EXPECT_EQ(part.bytes[1], 0);
    EXPECT_EQ(part.quad.p[0], (std::array<float, 3> { 85, 0, 0 }));
    EXPECT_EQ(part.shortParam, 1);
    EXPECT_FLOAT_EQ(part.param, 0.404f);
}

TEST_F(PrimCards, EmberDrawsAFainterCopyBehindAndFlashesWhite)
{
    auto& prim = Make(52, 3);
    SPrimPart& part = prim.m_part[0];
    part.state = 1;
    part.alpha = 200;
    part.size = 3;
    part.bytes[0] = 1;
    part.quad.p[2] = { 10, 0, 0 };
    RenderUnturned();
    ASSERT_EQ(Quads(), 2);
    EXPECT_TRUE(CornerAt(0, 0, { 3, 0, 0 }));
    // The second quad is centred on p[2] at x 10 and reaches 2.5 from it, against 3 for the front
    // one, with half of the alpha 200.
    EXPECT_TRUE(CornerAt(1, 0, { 12.5f, 0, 0 }));
    EXPECT_EQ(Color(0), 0xC8FF4646u);
    EXPECT_EQ(Alpha(1), 100u);
    part.bytes[3] = 2;
    RenderUnturned();
    EXPECT_EQ(Color(0), 0x32FFFFFFu); // a quarter of the alpha, white
    // Flash value 2 picks the texture at index 2, which is why the primitive is made with three
    // textures.
    EXPECT_EQ(m_prim->Triangle(0).texture, m_textures[2].get());
}

TEST_F(PrimCards, CardLooksDrawTheirLayers)
{
    struct SRow {
        int look;
        int quads;
        std::uint32_t firstRgb = 0;
        std::uint32_t destBlend = 0;
        std::array<float, 3> firstCorner {};
    };
    const SRow rows[] = {
        { 0, 1, 0xFFFFFF, 6, { 10, 0, 0 } },
        { 3, 1, 0xFFFFFF, 6, { 13.1f, 0, 6 } },
        { 2, 6, 0x8282FA, 2, { 0, 0, -10 } }, // the mirrored order starts at a - 90
        { 4, 5, 0xFFFFFF, 2, { 0, 0, -10 } },
        { 15, 1, 0x339999, 2, { 0, 0, -10 } },
        { 16, 1, 0xFFFFFF, 6, { 0, 0, -10 } },
        { 17, 1, 0xFFFFFF, 2, { 0, 0, -4 } },
        { 20, 2, 0xFF0505, 2, { 0, 0, -4 } },
        { 32, 1, 0xFF0505, 2, { 0, 0, 6 - 10 } },
        { 1, 0 },
        { 21, 0 },
        { 33, 0 },
    };
    for (const SRow& row : rows) {
        MakeCard(82, row.look);
        RenderUnturned();
        // A wrong count has to end the test here, because the checks below read quad 0.
        ASSERT_EQ(Quads(), row.quads) << row.look;
        if (row.quads == 0) {
            continue;
        }
        EXPECT_EQ(Color(0) & 0xFFFFFFu, row.firstRgb) << row.look;
        EXPECT_EQ(m_prim->Triangle(0).destBlend, row.destBlend) << row.look;
        if (row.look != 16) {
            EXPECT_TRUE(CornerAt(0, 0, row.firstCorner)) << row.look;
        }
        // Both sides are truth values: rhw must be exactly 1 for look 16 and must differ from 1
        // for every other drawn look.
        EXPECT_EQ(m_prim->Triangle(0).vertex[0].rhw == 1.0f, row.look == 16) << row.look; // depth mode 3
    }
    // Layout 1: the corners at a, a - 60, a - 180 and a - 240.
    MakeCard(82, 0, 1);
    RenderUnturned();
    // With a at 0, corner 1 lies at a - 60, which is 300 degrees.
    EXPECT_TRUE(CornerAt(0, 1, { 10 * GetCos(300), 0, 10 * GetSin(300) }));
}

TEST_F(PrimCards, RidingCardModes)
{
    auto& prim = MakeCard(82, 0);
    SPrimPart& part = prim.m_part[0];
    part.alpha = 0;
    part.bytes[4] = 2;
    // The height kept in p[2] has to come back in p[0] at the end, showing that the card rides at
    // that offset.
    part.quad.p[2][1] = -7;
    Steps(40);
    EXPECT_EQ(part.alpha, 0);
    Steps(21); // steps 41 to 61
    // Alpha stays 0 through step 40 and then gains 8 a step: 21 * 8 = 168, while the size grows by
    // 0.7 a step.
    EXPECT_EQ(part.alpha, 168);
    EXPECT_NEAR(part.param, 10 + 21 * 0.7f, 1e-3f);
    Steps(21); // down again to 0 at step 82
    EXPECT_EQ(part.alpha, 0);
    const float grown = part.param;
    Steps(10);
    // Once alpha is back at 0 the size stands still too.
    EXPECT_EQ(part.param, grown);
    EXPECT_EQ(part.quad.p[0], (std::array<float, 3> { 0, -7, 0 }));

    auto& held = MakeCard(82, 0);
    held.m_part[0].alpha = 100;
    held.m_part[0].bytes[4] = 5;
    // Mode 5 holds its alpha for 300 steps and loses 1 on the next.
    Steps(300);
    EXPECT_EQ(held.m_part[0].alpha, 100);
    Steps(1);
    EXPECT_EQ(held.m_part[0].alpha, 99);
}

TEST_F(PrimCards, FlashingCyclingAndPlayedCards)
{
    auto& flash = MakeCard(95, 0);
    flash.m_part[0].alpha = 0;
    Steps(26);
    EXPECT_EQ(flash.m_part[0].alpha, 255);
    Steps(4);
    EXPECT_EQ(flash.m_part[0].alpha, 255);
    Steps(1);
    // Full alpha lasts through step 30, and step 31 takes off 3.
    EXPECT_EQ(flash.m_part[0].alpha, 252);

    for (const int mode : { 0, 1 }) {
        auto& cycle = MakeCard(128, 0, 0, 3);
        cycle.m_part[0].bytes[4] = std::uint8_t(mode);
        const int period = mode != 0 ? 6 : 8;
        Steps(period - 1);
        EXPECT_EQ(cycle.m_part[0].bytes[0], 0) << mode;
        Steps(1);
        EXPECT_EQ(cycle.m_part[0].bytes[0], 1) << mode;
        // The frame is already 1, so two more periods bring it to 3, which wraps to 0 with three
        // textures.
        Steps(2 * period);
        EXPECT_EQ(cycle.m_part[0].bytes[0], 0) << mode; // wrapped at three frames
    }

    auto& played = MakeCard(140, 0, 0, 3);
    Steps(6);
    EXPECT_EQ(played.m_part[0].bytes[0], 2);
    // The last frame, 2, stays up while the card fades by 15 every three steps: 200, 185, 170.
    Steps(3);
    EXPECT_EQ(played.m_part[0].bytes[0], 2);
    EXPECT_EQ(played.m_part[0].alpha, 185);
    Steps(3);
    EXPECT_EQ(played.m_part[0].alpha, 170);
}

TEST_F(PrimCards, NoTexturesNeitherWrapNorReadPastThem)
{
    auto& cycle = MakeCard(128, 0, 0, 0);
    Steps(8 * 300);
    // Without textures there is no count to wrap at, so the byte itself overflows: 300 frames
    // leave 44.
    EXPECT_EQ(cycle.m_part[0].bytes[0], 300 % 256);
    RenderUnturned();
    EXPECT_EQ(Quads(), 0);

    auto& played = MakeCard(140, 0, 0, 0);
    Steps(6);
    EXPECT_EQ(played.m_part[0].bytes[0], 0);
    // With no frames to play the fade starts at once, and two drops of 15 by step 6 give 170.
    EXPECT_EQ(played.m_part[0].alpha, 170);
    RenderUnturned();
    EXPECT_EQ(Quads(), 0);
}
