// The camera-facing part quads: their 26 looks, the afterimage shift of the marks, the marks'
// flights, the camera shake and the launched effect, and the drifting puffs and pieces.
#include "facingfixture.h"

#include "effect/effectmath.h"
#include "effect/support/scopedeffectrandom.h"

// Builds one primitive at a time, fills its parts by hand and checks what the draw and the steps
// make of them. A part's meaning sits in generic fields: bytes[2] and bytes[3] choose the look,
// param is the half-diagonal, and bytes[1], bytes[4] and params mean different things from kind to
// kind. Draw tests go through MakeSquare and RenderUnturned, which give corners at round
// coordinates; flight tests call Steps and read the part fields directly. Random choices come from
// scripted draws, so their order and number matter.
class PrimPartQuads : public FacingFixture {
protected:
    // Part 0 live, drawn unturned (both facing angles 0) as a square of half-diagonal 10 at the
    // origin: corners A (10, 0, 0), B (0, 0, 10), C (-10, 0, 0), D (0, 0, -10).
    CEffectPrim& MakeSquare(int look, int subLook = 0)
    {
        auto& prim = Make(58);
        SPrimPart& part = prim.m_part[0];
        part.state = 1;
        part.alpha = 200;
        part.param = 10;
        part.bytes[2] = std::uint8_t(look);
        part.bytes[3] = std::uint8_t(subLook);
        return prim;
    }

    // Parts 0 and 1 hold the two facing angles in their yaw; zeroing them right before the draw
    // keeps the corners on the axes whatever was there before.
    void RenderUnturned()
    {
        m_prim->m_part[0].yaw = 0;
        m_prim->m_part[1].yaw = 0;
        m_prim->Render(m_view);
    }
};

TEST_F(PrimPartQuads, LooksChooseColourBlendAndCornerOrder)
{
    struct SRow {
        int look, subLook;
        // 0 means the look, or its sub-look, draws nothing; the remaining fields are then not
        // read.
        int quads;
        std::uint32_t rgb = 0;
        std::uint32_t destBlend = 0;
        // The corner list starts at B instead of A, so corner 2 is D instead of C.
        bool mirrored = false;
        int alpha = 0;
    };
    // Look 9 takes its colour from the sub-look and draws nothing for 0 or 7; look 18 halves the
    // part's alpha, 200 to 100.
    const SRow rows[] = {
        { 0, 0, 1, 0xFFFFFF, 6, false, 200 },
        { 1, 0, 1, 0x9696FA, 2, false, 200 },
        { 2, 0, 1, 0x8282FA, 2, true, 200 },
        { 3, 0, 1, 0xC8C864, 2, true, 200 },
        { 4, 0, 1, 0xFFFFFF, 6, true, 200 },
        { 7, 0, 1, 0xFFFFFF, 2, true, 200 },
        { 8, 0, 1, 0x87FF87, 6, true, 200 },
        { 9, 1, 1, 0xFF8787, 6, true, 200 },
        { 9, 5, 1, 0x8787FF, 6, true, 200 },
        { 9, 6, 1, 0xFFFFFF, 2, true, 200 },
        { 10, 0, 1, 0xFAFA96, 2, true, 200 },
        { 12, 0, 1, 0xFCAB8F, 6, true, 200 },
        { 14, 0, 1, 0x5E0000, 6, true, 200 },
        { 15, 0, 1, 0xFFC8FF, 6, false, 200 },
        { 16, 0, 1, 0x000000, 6, true, 200 },
        { 18, 0, 1, 0xFFFFFF, 2, true, 100 },
        { 24, 0, 1, 0x3F48CC, 2, true, 200 },
        { 25, 0, 1, 0xFFFFFF, 2, true, 200 },
        { 5, 0, 0 },
        { 6, 0, 0 },
        { 9, 0, 0 },
        { 9, 7, 0 },
        { 19, 0, 0 },
        { 22, 0, 0 },
        { 26, 0, 0 },
        { 200, 0, 0 },
    };
    for (const SRow& row : rows) {
        MakeSquare(row.look, row.subLook);
        RenderUnturned();
        ASSERT_EQ(Quads(), row.quads) << row.look << "/" << row.subLook;
        if (row.quads == 0) {
            continue;
        }
        EXPECT_EQ(Color(0) & 0xFFFFFFu, row.rgb) << row.look;
        EXPECT_EQ(Alpha(0), std::uint32_t(row.alpha)) << row.look;
        EXPECT_EQ(m_prim->Triangle(0).destBlend, row.destBlend) << row.look;
        // Look 25 stands 110 units above the part's centre; the other drawn looks stay on it.
        const float lift = row.look == 25 ? -110.0f : 0.0f;
        EXPECT_TRUE(CornerAt(0, 0, row.mirrored ? std::array<float, 3> { 0, lift, 10 } : std::array<float, 3> { 10, lift, 0 }))
            << row.look;
        EXPECT_TRUE(CornerAt(0, 2, row.mirrored ? std::array<float, 3> { 0, lift, -10 } : std::array<float, 3> { -10, lift, 0 }))
            << row.look;
    }
}

TEST_F(PrimPartQuads, UndrawnPartsAreStillStepped)
{
    auto& prim = MakeSquare(0);
    // Alpha 0 suppresses the draw, yet the step still runs and the alpha grows by 4, so the part
    // can become visible.
    prim.m_part[0].alpha = 0;
    RenderUnturned();
    EXPECT_EQ(Quads(), 0);
    Steps(1);
    EXPECT_EQ(prim.m_part[0].age, 1);
    EXPECT_EQ(prim.m_part[0].alpha, 4);

    // A texture slot past the textures is stepped but never drawn.
    prim.m_part[0].bytes[0] = 3;
    RenderUnturned();
    EXPECT_EQ(Quads(), 0);
    prim.m_part[0].bytes[0] = 0;
    RenderUnturned();
    EXPECT_EQ(Quads(), 1);

    // A look that draws nothing leaves the steps running.
    prim.m_part[0].bytes[2] = 20;
    Steps(1);
    RenderUnturned();
    EXPECT_EQ(Quads(), 0);
    EXPECT_EQ(prim.m_part[0].age, 2);
}

TEST_F(PrimPartQuads, PulseShiftAndTheDimMapAreStoredByTheDraw)
{
    auto& prim = MakeSquare(0);
    prim.m_part[0].params[8] = 360.0f;
    prim.m_part[0].params[9] = 10.0f;
    RenderUnturned();
    // The draw itself writes the phase back: 360 wraps to 0.
    EXPECT_EQ(prim.m_part[0].params[8], 0.0f);
    EXPECT_TRUE(CornerAt(0, 0, { 14, 0, 0 })); // phase 0: the full half-diagonal, moved by 4 in x
    EXPECT_TRUE(CornerAt(0, 1, { 4, 0, 10 }));

    prim.m_part[0].params[9] = 0;
    // A quarter turn: the sine is 1, so 10 becomes 10 * 1.05 = 10.5, and with params[9] at 0 the
    // shift in x is gone.
    prim.m_part[0].params[8] = 90.0f;
    RenderUnturned();
    EXPECT_TRUE(CornerAt(0, 0, { 10.5f, 0, 0 })); // 5 % larger at the pulse's top

    m_env.mapName = "ECL_FILD01.RSW"; // the name is compared as given
    RenderUnturned();
    EXPECT_EQ(prim.m_part[0].alpha, 200);
    m_env.mapName = "ecl_fild01.rsw";
    prim.m_part[0].alpha = 180;
    RenderUnturned();
    EXPECT_EQ(Alpha(0), 100u);
    // The dimmed value replaces the part's own 180, so later steps go on from 100.
    EXPECT_EQ(prim.m_part[0].alpha, 100);
}

TEST_F(PrimPartQuads, AfterimageShiftRunsByKind)
{
    struct SRow {
        int kind, look;
        std::vector<int> copyAges; // ages 1..7 at which part 1 takes part 0
        int copiedAlpha;           // part 0 at 200 less the kind's fade (after any fade-in)
        float copiedParam;
    };
    const SRow rows[] = {
        { 47, 0, { 6 }, 150, 5.5f },
        { 127, 0, { 2, 3, 4, 5, 6, 7 }, 100, 5 },
        { 87, 0, { 2, 3, 4, 5, 6, 7 }, 100, 5 },
        { 116, 0, { 3, 6 }, 50, 5 },
        { 42, 0, { 3, 6 }, 50, 5 },
        { 42, 1, { 2, 3, 4, 5, 6, 7 }, 75, 5 },
        { 97, 0, { 3, 6 }, 50, 5 },
        { 53, 0, { 3, 5, 7 }, 50, 5 },
    };
    for (const SRow& row : rows) {
        auto& prim = Make(row.kind);
        for (auto& part : prim.m_part) {
            part.state = 1;
        }
        SPrimPart& lead = prim.m_part[0];
        lead.param = 5;
        lead.size = 1000;
        lead.bytes[1] = 100; // kind 53: a long flight
        lead.bytes[2] = std::uint8_t(row.look);
        lead.bytes[4] = 100; // kind 127: stops late; kind 87: neither drop nor mode 0
        // A marker value: the shift hands on fields such as alpha and param but must leave this
        // part's state alone.
        prim.m_part[3].state = 7;
        for (int age = 1; age <= 7; ++age) {
            // Set anew at each age, so the copied alpha shows one step's fade and not the sum of
            // several.
            lead.alpha = 200;
            // No lead has a param of -1, so a changed value means that this step copied part 0
            // into part 1.
            prim.m_part[1].param = -1;
            Steps(1);
            const bool copied = prim.m_part[1].param != -1;
            const bool expected
                = std::find(row.copyAges.begin(), row.copyAges.end(), age) != row.copyAges.end();
            ASSERT_EQ(copied, expected) << "kind " << row.kind << " look " << row.look << " age " << age;
            if (copied) {
                EXPECT_EQ(prim.m_part[1].alpha, row.copiedAlpha) << row.kind;
                EXPECT_EQ(prim.m_part[1].param, row.copiedParam) << row.kind;
            }
        }
        EXPECT_EQ(prim.m_part[3].state, 7) << row.kind; // never copied
    }
}

TEST_F(PrimPartQuads, RisingMarkTrailsByOneTwoAndThreeSteps)
{
    auto& prim = Make(127);
    for (auto& part : prim.m_part) {
        part.state = 1;
    }
    m_master.position = { 0, 0, 0 };
    prim.m_part[0].bytes[4] = 100;
    prim.m_part[0].params[1] = -2;
    std::vector<std::int16_t> spins;
    std::vector<float> heights;
    for (int step = 0; step < 6; ++step) {
        Steps(1);
        spins.push_back(prim.m_part[0].spin);
        heights.push_back(prim.m_part[0].quad.p[0][1]);
    }
    for (int k = 1; k <= 3; ++k) {
        // After step 6, part 1 shows step 5, part 2 step 4 and part 3 step 3; the list counts from
        // 0, so part 1 is compared with spins[4].
        EXPECT_EQ(prim.m_part[std::size_t(k)].spin, spins[std::size_t(5 - k)]) << k;
        EXPECT_EQ(prim.m_part[std::size_t(k)].quad.p[0][1], heights[std::size_t(5 - k)]) << k;
    }
    // Past its stop step the mark stands and fades by 10 (after the fade-in of its first ten
    // steps).
    prim.m_part[0].bytes[4] = 7;
    const float height = prim.m_part[0].quad.p[0][1];
    const auto alpha = prim.m_part[0].alpha;
    Steps(1);
    EXPECT_EQ(prim.m_part[0].quad.p[0][1], height);
    EXPECT_EQ(prim.m_part[0].alpha, alpha + 20 - 10);
    Steps(4);
    // Steps 8 to 10 each add 20 and lose 10, step 11 only loses 10: the alpha ends 20 above that
    // of step 7.
    EXPECT_EQ(prim.m_part[0].alpha, alpha + 10 + 3 * 10 - 10);
}

TEST_F(PrimPartQuads, DroppingMarkShakesAtTheImpactAndAgainAtAge33)
{
    auto& prim = Make(87);
    SPrimPart& part = prim.m_part[0];
    part.state = 1;
    part.bytes[4] = 4;
    part.spin = 55; // 265 after ten turns of -15
    part.quad.p[2] = { 0, -100, 0 };
    part.params[1] = 4; // the height offset reaches -60 at step 10
    Steps(9);
    EXPECT_EQ(m_env.shakes, 0);
    Steps(1);
    // Step 9 leaves the offset at -64; step 10 brings it to -60 and the spin to 55 - 150 + 360 =
    // 265, which is the impact. It also changes the mode byte from 4 to 0, and the later shake
    // belongs to that mode.
    EXPECT_EQ(m_env.shakes, 1);
    EXPECT_EQ(part.bytes[4], 0);
    Steps(22);
    EXPECT_EQ(m_env.shakes, 1);
    Steps(1); // age 33 in mode 0
    EXPECT_EQ(m_env.shakes, 2);
    Steps(20);
    EXPECT_EQ(m_env.shakes, 2);
}

TEST_F(PrimPartQuads, LeavingMarkLaunchesOnThePlayerEveryFourthAge)
{
    StartRecordingEffect effect;
    m_env.playerEffect = &effect;
    auto& prim = Make(97);
    SPrimPart& part = prim.m_part[0];
    part.state = 1;
    part.quad.p[0] = { 1, 2, 3 };
    part.params[1] = 1;
    prim.m_offset = { 100, 0, 3 }; // heading 0: +1 in x per step
    Steps(3);
    EXPECT_TRUE(m_env.playerLaunches.empty());
    Steps(9);
    EXPECT_EQ(m_env.playerLaunches, (std::vector<int> { 416, 416, 416 }));
    ASSERT_EQ(effect.starts.size(), 3u);
    // The launched effect starts where the mark is at that age: x is 1 + 4 = 5 at the first launch
    // and 1 + 12 = 13 at the third.
    EXPECT_EQ(effect.starts[0].v, (std::array<float, 3> { 5, 2, 3 }));
    EXPECT_EQ(effect.starts[2].v, (std::array<float, 3> { 13, 2, 3 }));
    EXPECT_EQ(effect.starts[0].aid, (std::array<std::uint32_t, 3> { 0, 0, 0 }));

    m_env.playerEffect = nullptr; // a launch that makes nothing sends nothing
    Steps(4);
    // Age 16 still asks for a launch, so the request is counted although no effect gets a start
    // call.
    EXPECT_EQ(m_env.playerLaunches.size(), 4u);
    EXPECT_EQ(effect.starts.size(), 3u);
}

TEST_F(PrimPartQuads, ThrownMarkFliesOutAndTurnsOrSpeedsAway)
{
    for (const int look : { 0, 1 }) {
        auto& prim = Make(42);
        SPrimPart& part = prim.m_part[0];
        part.state = 1;
        part.bytes[2] = std::uint8_t(look);
        // The distance at which the outward flight ends: at 1 unit a step, 5 is still short and
        // the sixth step passes it.
        part.size = 5.5f;
        part.params[1] = 1;
        part.params[2] = -1;
        prim.m_offset = { 100, 0, 0 };
        ScopedEffectRandom random({ 1, 30 }); // odd: the random turn is subtracted
        Steps(6);
        if (look == 1) {
            EXPECT_EQ(part.bytes[1], 2);
            EXPECT_EQ(part.params[1], 3.0f);
            // The second draw, 30, is taken off heading 0 and wrapped: 360 - 30.
            EXPECT_EQ(part.index, 330);
            EXPECT_EQ(part.quad.p[0][1], -6.0f); // rose in state 0 in that step too
            const auto alpha = part.alpha;
            Steps(1);
            EXPECT_EQ(part.alpha, alpha + 25 - 12); // still in its ten fade-in steps
            EXPECT_EQ(part.quad.p[0][1], -5.0f);
            continue;
        }
        EXPECT_EQ(part.bytes[1], 1);
        EXPECT_EQ(part.index, 0);
        Steps(1);
        EXPECT_EQ(part.index, 5);
        int home = 0;
        for (int guard = 0; part.bytes[1] == 1 && guard < 200; ++guard) {
            // Taken before the step, because the step also moves the mark and with it the heading
            // home.
            home = GetDirAngle(-part.quad.p[0][0], -part.quad.p[0][2]);
            Steps(1);
        }
        EXPECT_EQ(part.bytes[1], 2);
        // Turning 5 degrees at a time need not meet the heading exactly, so a rest of up to 4 is
        // accepted.
        EXPECT_LE(std::abs(part.index - home), 4);
    }
}

TEST_F(PrimPartQuads, LobbedAndTravellingMarks)
{
    auto& lob = Make(53);
    lob.m_part[0].state = 1;
    lob.m_part[0].alpha = 100;
    Steps(1); // a flight length of 0: faded from the first step
    EXPECT_EQ(lob.m_part[0].alpha, 80);

    auto& travel = Make(116);
    travel.m_part[0].state = 1;
    travel.m_part[0].alpha = 200;
    Steps(1);
    EXPECT_EQ(travel.m_part[0].alpha, 245);
    Steps(1);
    // 245 + 45 would be 290; the alpha stops at 255.
    EXPECT_EQ(travel.m_part[0].alpha, 255);
}

TEST_F(PrimPartQuads, PuffsHoldFadeAndComeBack)
{
    auto& prim = Make(33);
    SPrimPart& part = prim.m_part[0];
    part.state = 1;
    part.params[7] = 1;
    part.index = 32767; // a hold time past any age
    Steps(500);
    // 79 times 3 is 237, and the remaining steps neither raise it nor fade it while the hold
    // lasts.
    EXPECT_EQ(part.alpha, 237); // +3 in ages 1 to 79

    // A frozen sub-type only advances its pulse.
    part.params[7] = 99;
    const int age = part.age;
    const float phase = part.params[8];
    Steps(1);
    EXPECT_EQ(part.age, age);
    EXPECT_EQ(part.alpha, 237);
    EXPECT_EQ(part.params[8], phase + 1.0f);
}

TEST_F(PrimPartQuads, PuffsArePlacedBySubType)
{
    m_master.position = { 1000, 10, 2000 };
    struct SRow {
        float subType;
        const char* map;
        std::vector<int> script;
        std::array<float, 3> placed; // relative to the master; y only for sub-type 3
    };
    // For sub-type 1 the draws are two distances and then two signs, 0 for minus: 25 + 199 gives
    // -224. On the named map two wider draws replace the first two, which are still made: 25 + 399
    // = 424. Sub-type 2 subtracts 150 from each draw, and sub-type 3 draws its height last: -7 -
    // (20 + 4) = -31.
    const SRow rows[] = {
        { 1, "", { 199, 199, 0, 0 }, { -224, 0, -224 } },
        { 1, "ecl_fild01.rsw", { 0, 0, 399, 399, 1, 1 }, { 424, 0, 424 } },
        { 2, "", { 0, 299 }, { -150, 0, 149 } },
        { 3, "", { 150, 150, 4 }, { 0, -31, 0 } }, // ground -7: 20 to 24 above it
    };
    m_env.groundHeight = -7;
    for (const SRow& row : rows) {
        m_env.mapName = row.map;
        auto& prim = Make(33);
        SPrimPart& part = prim.m_part[0];
        part.state = 1;
        part.params[7] = row.subType;
        part.age = 200; // past the fade-in
        part.index = 0;
        // One step fades this to 0 and so triggers the placing.
        part.alpha = 1;
        ScopedEffectRandom random(row.script);
        Steps(1);
        EXPECT_EQ(random.Draws(), row.script.size()) << row.subType;
        EXPECT_EQ(part.age, 0);
        EXPECT_NEAR(part.quad.p[0][0], 1000 + row.placed[0], 0.1f) << row.subType;
        EXPECT_NEAR(part.quad.p[0][2], 2000 + row.placed[2], 0.1f) << row.subType;
        if (row.subType == 3) {
            EXPECT_EQ(part.quad.p[0][1], row.placed[1]);
        }
    }
}

TEST_F(PrimPartQuads, InvisiblePuffBelowItsHeightMovesEveryStep)
{
    m_master.position = { 0, 10, 0 };
    auto& prim = Make(33);
    SPrimPart& part = prim.m_part[0];
    part.state = 1;
    part.params[6] = 0; // below the primitive: no fade-in
    part.index = 100;
    part.age = 300;
    ScopedEffectRandom random({ 10, 20, 30, 40, 50, 60 });
    // Each step spends two draws, x first, less 150: 10, 30 and 50 give -140, -120 and -100. The
    // age stays past the hold time, so the placing repeats.
    for (const float x : { -140.0f, -120.0f, -100.0f }) {
        Steps(1);
        EXPECT_EQ(part.age, 300);
        EXPECT_EQ(part.alpha, 0);
        EXPECT_NEAR(part.quad.p[0][0], x, 0.1f);
    }
}

TEST_F(PrimPartQuads, PiecesFlashFinishOrRestart)
{
    auto& scatter = Make(59);
    for (const std::size_t k : { 2u, 3u }) {
        scatter.m_part[k].state = 1;
        scatter.m_part[k].bytes[1] = 1;
    }
    ScopedEffectRandom random({ 0, 0 });
    std::vector<int> flashes2, flashes3;
    for (int age = 1; age <= 30; ++age) {
        Steps(1);
        if (scatter.m_part[2].bytes[0] == 1) {
            flashes2.push_back(age);
        }
        if (scatter.m_part[3].bytes[0] == 1) {
            flashes3.push_back(age);
        }
    }
    EXPECT_EQ(flashes2, (std::vector<int> { 21, 22 }));
    EXPECT_EQ(flashes3, (std::vector<int> { 14, 15 }));

    // Kind 45 aims once, from the primitive's position, not from the piece's own centre.
    m_master.position = { 0, 0, 0 };
    auto& thrown = Make(45);
    thrown.m_part[0].state = 1;
    thrown.m_part[0].quad.p[0] = { 50, 0, 0 };
    thrown.m_offset = { 0, 0, 100 };
    ScopedEffectRandom aim({ 30 });
    Steps(3);
    // The offset (0, 0, 100) seen from the origin lies at 90 degrees; from the piece at x = 50 it
    // would be about 117. The script holds a single draw for the three steps, since the aim is
    // taken once.
    EXPECT_EQ(thrown.m_part[0].index, 90);

    // Kind 49 restarts from the primitive's height, 5 lower with its flag, and never ends.
    m_master.position = { 0, -20, 0 };
    auto& falling = Make(49);
    falling.m_part[0].state = 1;
    falling.m_part[0].bytes[1] = 1;
    falling.m_part[0].age = 10;
    falling.m_part[0].alpha = 5;
    Steps(1);
    EXPECT_EQ(falling.m_part[0].age, 0);
    EXPECT_EQ(falling.m_part[0].state, 1);
    // -20 less 5 for the flag is -25, and the same step already moves it on by 0.2.
    EXPECT_FLOAT_EQ(falling.m_part[0].quad.p[0][1], -25.2f);
}
