// Ring bands: the fine and coarse ring draws and the steps that shape and move the bands.
#include "partprimfixture.h"

#include "3dlib/trigtables.h"
#include "effect/support/scopedeffectrandom.h"

#include <cmath>
#include <functional>

// Covers the fine and coarse ring draws and the steps of the kinds built on them. A band is a part
// whose spin is its arc, index its start angle, param its inner radius and params[0] to params[20]
// its lengths outwards at 21 edges; the steps change these fields and the draw reads them. Band
// sets up a part for drawing, while the step tests start from Live and set the fields each row
// needs. Draw renders and returns the number of quads made, and Step runs a given number of steps.
class PrimRingBands : public PartPrimFixture {
protected:
    // A live band of radius 5 whose edges are all 2 long, flat.
    SPrimPart& Band(CEffectPrim& prim, int k, int spin, int index = 30)
    {
        SPrimPart& part = Live(prim, k);
        part.spin = std::int16_t(spin);
        part.index = std::int16_t(index);
        part.param = 5;
        // Any size other than the marker sizes 6.001 and 24.001, which would lift the band.
        part.size = 1;
        part.alpha = 100;
        part.params.fill(2);
        return part;
    }

    // Angles are in degrees and run from +x towards +z; the height is passed in separately since
    // these bands lie flat.
    static SPoint Inner(float radius, int degrees, float y = 0)
    {
        return { radius * GetCos(degrees), y, radius * GetSin(degrees) };
    }
};

TEST_F(PrimRingBands, TheRingDrawsCloseStepAndStopAsTheArcSays)
{
    struct SCase {
        int spin;
        bool coarse;
        int quads;
        // The arc is divided by 20 edges, or 10 when coarse, in whole degrees: 360 / 20 = 18, but
        // 30 / 20 = 1, which takes 30 quads to cover the arc.
        int step;
    };
    // Arcs below 20 (coarse: 10) would never advance: they draw nothing.
    const SCase cases[] = { { 360, false, 20, 18 }, { 180, false, 20, 9 }, { 30, false, 30, 1 }, { 0, false, 0, 0 },
        { 19, false, 0, 0 }, { -5, false, 0, 0 }, { 360, true, 10, 36 }, { 9, true, 0, 0 }, { 10, true, 10, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "spin " << c.spin << (c.coarse ? " coarse" : ""));
        CEffectPrim& prim = Make(c.coarse ? 110 : 23);
        Band(prim, 0, c.spin);
        ASSERT_EQ(Draw(prim), c.quads);
        for (int q = 0; q < c.quads; ++q) {
            // Each quad joins the previous inner point to this edge's inner point.
            const int edge = q + 1;
            // The last edge of a full circle goes back to the start angle itself instead of 390.
            const bool closing = c.spin == 360 && edge == (c.coarse ? 10 : 20);
            ExpectCornerAt(prim, q, 1, Inner(5, closing ? 30 : 30 + c.step * edge));
        }
    }
    // A full ring ends on its first point exactly.
    CEffectPrim& full = Make(23);
    Band(full, 0, 360);
    ASSERT_EQ(Draw(full), 20);
    // Compared without tolerance: start and end must be the same floats, or a hairline gap could
    // show at the seam.
    EXPECT_EQ(Corner(full, 19, 1).x, Corner(full, 0, 0).x);
    EXPECT_EQ(Corner(full, 19, 1).y, Corner(full, 0, 0).y);
}

TEST_F(PrimRingBands, EdgesPastTwentyReuseTheLastLengthAndColumn)
{
    CEffectPrim& prim = Make(23);
    SPrimPart& part = Band(prim, 0, 30, 0);
    // Only the last edge is 7 long, so an outer corner at radius 12 shows that this length was
    // used.
    part.params[20] = 7;
    part.params[19] = 3;
    ASSERT_EQ(Draw(prim), 30);
    for (int q = 19; q < 30; ++q) {
        EXPECT_FLOAT_EQ(Corner(prim, q, 0).u, 19.0f / 21.0f) << q;
        ExpectCornerAt(prim, q, 2, Inner(5 + 7, q + 1));
    }
    // Quad 18 ends on edge 19, the last to use a length of its own before params[20]: 5 + 3 = 8.
    ExpectCornerAt(prim, 18, 2, Inner(5 + 3, 19));
}

TEST_F(PrimRingBands, SizeMarkersLiftFineBandsAndTheCoarseOffsetTurnsWithPartTwo)
{
    struct SCase {
        float size;
        bool coarse;
        float y;
    };
    const SCase cases[] = { { 6.001f, false, -2 }, { 24.001f, false, -1 }, { 6.0f, false, 0 }, { 6.001f, true, 0 },
        { 24.001f, true, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << (c.coarse ? " coarse" : ""));
        CEffectPrim& prim = Make(c.coarse ? 110 : 23);
        // The sizes act as markers: 6.0 does not count as 6.001. The fine draw lifts by 2 or 1 and
        // the coarse draw takes no notice.
        Band(prim, 0, 360).size = c.size;
        ASSERT_GT(Draw(prim), 0);
        ExpectCornerAt(prim, 0, 0, Inner(5, 30, c.y));
    }
    CEffectPrim& prim = Make(110);
    SPrimPart& part = Band(prim, 1, 360, 0);
    // The y of 1234.5 is a switch and no height: with it the x and z become the band's offset,
    // with 1234.0 they are ignored.
    part.quad.p[0] = { 3, 1234.5f, 0 };
    prim.m_part[2].yaw = 90; // (3, 0) turned by 90 degrees is (0, 3)
    ASSERT_EQ(Draw(prim), 10);
    ExpectCornerAt(prim, 0, 0, { 5, 0, 3 });
    part.quad.p[0][1] = 1234.0f;
    ASSERT_EQ(Draw(prim), 10);
    ExpectCornerAt(prim, 0, 0, { 5, 0, 0 });
}

TEST_F(PrimRingBands, FourFullBandsShareOneRecordCounter)
{
    CEffectPrim& prim = Make(23);
    for (int k = 0; k < 4; ++k) {
        Band(prim, k, 360, 90 * k);
    }
    EXPECT_EQ(Draw(prim), 80);
    EXPECT_EQ(prim.TrianglesUsed(), 160);
    ExpectCornerAt(prim, 20, 0, Inner(5, 90));
    EXPECT_EQ(QueuedTriangles(), 160u);
}

// A frame in which nothing the rings read has changed queues the last frame's triangles again;
// any change of what they read draws them anew, and a frame that did not draw them is never
// taken for the last drawing.
TEST_F(PrimRingBands, UnchangedRingsQueueTheirLastTrianglesAgain)
{
    CEffectPrim& prim = Make(23);
    Band(prim, 0, 360);
    ASSERT_EQ(Draw(prim), 20);
    EXPECT_EQ(Draw(prim), 20);
    // 20 quads of two triangles, counted for one Draw: the kept triangles were really queued again
    // and not merely reported.
    EXPECT_EQ(QueuedTriangles(), 40u);
    ExpectCornerAt(prim, 0, 0, Inner(5, 30));

    struct SChange {
        const char* name;
        std::function<void()> apply;
        SPoint corner; // quad 0's first corner afterwards, in the world
    };
    // The changes add up: the radius stays at 6 and the position at x = 1 for the rows after them.
    const SChange changes[] = {
        { "a part", [&] { prim.m_part[0].param = 6; }, Inner(6, 30) },
        { "the position", [&] { prim.m_pos = { 1, 0, 0 }; }, { 1 + 6 * GetCos(30), 0, 6 * GetSin(30) } },
        { "the view", [&] { m_view.MakeTranslation(0, 0, 120); }, { 1 + 6 * GetCos(30), 0, 6 * GetSin(30) } },
        { "the master's colour", [&] { m_master.colorOverride.red = 7; }, { 1 + 6 * GetCos(30), 0, 6 * GetSin(30) } },
    };
    for (const SChange& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        ASSERT_EQ(Draw(prim), 20);
        ExpectCornerAt(prim, 0, 0, change.corner);
    }
    EXPECT_EQ(prim.Triangle(0).vertex[0].diffuse & 0x00FF0000u, 0x00070000u);

    prim.m_visible = 0;
    EXPECT_EQ(Draw(prim), 0);
    prim.m_visible = 1;
    EXPECT_EQ(Draw(prim), 20);
    EXPECT_EQ(QueuedTriangles(), 40u);
}

// The steps of the ring kinds, one row each: a set-up as a recipe would make it, a number of
// steps, and what the primitive must show afterwards.
TEST_F(PrimRingBands, StepsShapeTheBandsAsTheKindsSay)
{
    struct SRow {
        const char* what;
        int kind;
        std::function<void(CEffectPrim&)> setUp;
        int steps;
        std::function<void(CEffectPrim&)> check;
    };
    // The arch over the 21 edges: a half sine in steps of 9 degrees, 0 at both ends and 1 at edge
    // 10.
    const auto s = [](int j) { return GetSin(9 * j); };
    const SRow rows[] = {
        { "kind 23 with scale 3 steps only part 3", 23,
            [](CEffectPrim& p) {
                // Parts 0 to 2 stay as they were made, age included, while part 3 fades in by 8 a
                // step.
                p.m_scale = 3.0f;
                for (int k = 0; k < 4; ++k) {
                    Live(p, k).index = 10;
                    p.m_part[std::size_t(k)].size = 4;
                }
            },
            5,
            [](CEffectPrim& p) {
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(p.m_part[std::size_t(k)].age, 0);
                    EXPECT_EQ(p.m_part[std::size_t(k)].index, 10);
                    EXPECT_EQ(p.m_part[std::size_t(k)].alpha, 0);
                }
                EXPECT_EQ(p.m_part[3].age, 5);
                EXPECT_EQ(p.m_part[3].alpha, 40);
            } },
        { "kind 23 turns parts 0-2 by k + 3 and caps the fade-in", 23,
            [](CEffectPrim& p) {
                for (int k = 0; k < 4; ++k) {
                    Live(p, k).index = 358;
                }
            },
            19,
            [](CEffectPrim& p) {
                // 358 + 57 = 415 wraps to 55; part 2 gets 358 + 95 = 453, so 93.
                EXPECT_EQ(p.m_part[0].index, (358 + 19 * 3) % 360);
                EXPECT_EQ(p.m_part[2].index, (358 + 19 * 5) % 360);
                EXPECT_EQ(p.m_part[3].index, 358);
                EXPECT_EQ(p.m_part[0].alpha, 180);
                EXPECT_EQ(p.m_part[3].alpha, 60);
            } },
        { "kind 25's fourth arch grows for 90 steps", 25, [](CEffectPrim& p) { Live(p, 3).size = 10; }, 90,
            [](CEffectPrim& p) {
                // At edge 10 the arch factor is 1, so the length is the size itself once the
                // growth ends; the pulse flag there is not yet set.
                EXPECT_NEAR(p.m_part[3].params[10], 10, 1e-4);
                EXPECT_EQ(p.m_part[3].bytes[10], 0);
            } },
        { "then pulses down to 10 %", 25, [](CEffectPrim& p) { Live(p, 3).size = 10; }, 270,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p.m_part[3].bytes[10], 1);
                // The 180 steps after the growth take the factor from 1 to 0.1, and the next 180
                // bring it back, which is why the following row looks at step 450.
                EXPECT_NEAR(p.m_part[3].params[10], 1.0, 1e-4);
                EXPECT_NEAR(p.m_part[3].params[5], 10 * s(5) * 0.1, 1e-4);
            } },
        { "and back up to 100 %", 25, [](CEffectPrim& p) { Live(p, 3).size = 10; }, 450,
            [](CEffectPrim& p) { EXPECT_NEAR(p.m_part[3].params[10], 10, 1e-4); } },
        { "kind 24 pulses its arches by 30 %", 24, [](CEffectPrim& p) { Live(p, 1).size = 10; }, 1,
            [&](CEffectPrim& p) {
                // Part 1's phase is age + 90.
                EXPECT_NEAR(p.m_part[1].params[10], 10 * (1 + 0.3 * GetSin(91)), 1e-4);
                EXPECT_EQ(p.m_part[1].index, 2);
                EXPECT_EQ(p.m_part[1].alpha, 1);
            } },
        { "kind 31 widens, flattens to its floor and pulses", 31,
            [](CEffectPrim& p) {
                Live(p, 0).shortParam = 45;
                p.m_part[0].size = 10;
            },
            12,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p.m_part[0].shortParam, 40);
                EXPECT_NEAR(p.m_part[0].param, 3.6, 1e-4);
                // Ten steps of fade-in at 20 give 200; steps 11 and 12 already take off 2 each,
                // leaving 196.
                EXPECT_EQ(p.m_part[0].alpha, 10 * 20 - 2 * 2);
                EXPECT_NEAR(p.m_part[0].params[10], 10 * (1 + 0.15 * GetSin(12)), 1e-4);
            } },
        { "kind 50's inner circle breathes with its phase", 50, [](CEffectPrim& p) { Live(p, 0).yaw = 359; }, 91,
            [](CEffectPrim& p) {
                // 359 + 91 = 450, wrapped to 90, where the sine peaks and the radius reads 4.
                EXPECT_EQ(p.m_part[0].yaw, 90);
                EXPECT_NEAR(p.m_part[0].param, 4.0, 1e-4);
            } },
        { "kind 57 peaks at step 45", 57,
            [](CEffectPrim& p) {
                // The peak is a signed byte kept in an unsigned one, so a negative value must
                // survive the round trip.
                Live(p, 0).bytes[1] = std::uint8_t(std::int8_t(-20));
                p.m_part[0].alpha = 200;
            },
            45, [](CEffectPrim& p) { EXPECT_NEAR(p.m_part[0].size, -20, 1e-4); } },
        { "collapses near 0 at step 90", 57,
            [](CEffectPrim& p) {
                Live(p, 0).bytes[1] = 20;
                p.m_part[0].alpha = 200;
            },
            90,
            [](CEffectPrim& p) {
                // The size follows the peak times the sine of twice the step: full at 45, 0 again
                // at 90. bytes[0] then marks the collapse.
                EXPECT_NEAR(p.m_part[0].size, 0, 1e-4);
                EXPECT_EQ(p.m_part[0].bytes[0], 1);
                EXPECT_EQ(p.m_part[0].alpha, 200 - 22);
            } },
        { "then fades 10 a step where it was launched", 57,
            [](CEffectPrim& p) {
                Live(p, 0).bytes[1] = 20;
                p.m_part[0].alpha = 200;
            },
            92,
            [](CEffectPrim& p) {
                EXPECT_EQ(p.m_part[0].alpha, 200 - 22 - 20);
                EXPECT_EQ(p.m_pos, (SPoint { 0, 0, 0 }));
            } },
        { "kinds 60 and 110 with fade start -1 never fade", 60,
            [](CEffectPrim& p) {
                Live(p, 1).yaw = -1;
                p.m_part[1].size = 8;
            },
            400,
            [](CEffectPrim& p) {
                EXPECT_EQ(p.m_part[1].alpha, 15 * 5);
                // 3 * 400 = 1200 degrees is 120 after three turns, so the length is 6 + 2 * 0.866,
                // about 7.73.
                EXPECT_NEAR(p.m_part[1].params[0], 0.75 * 8 + 0.25 * 8 * GetSin(3 * 400), 1e-4);
            } },
        { "110 likewise, with a fade start it fades", 110,
            [](CEffectPrim& p) {
                Live(p, 0).yaw = -1;
                Live(p, 2).yaw = 20;
                p.m_part[2].alpha = 100;
            },
            30,
            [](CEffectPrim& p) {
                EXPECT_EQ(p.m_part[0].alpha, 75);
                // The fade covers steps 20 to 30, both included: 11 times 2. The result is 100 +
                // 75 - 22 = 153.
                EXPECT_EQ(p.m_part[2].alpha, 100 + 15 * 5 - 11 * 2);
            } },
        { "bytes 33 turn the coarse offset with the camera", 110,
            [this](CEffectPrim& p) {
                m_env.yaw = 30;
                // 33 makes the step write the camera's turn, negated and wrapped, into part 2's
                // yaw, the angle the coarse offset turns by: 360 - 30 = 330.
                Live(p, 0).bytes[0] = 33;
            },
            1, [](CEffectPrim& p) { EXPECT_EQ(p.m_part[2].yaw, 330); } },
        { "negative start ages read no table out of range", 60,
            [](CEffectPrim& p) {
                for (int k = 0; k < 4; ++k) {
                    Live(p, k).age = -500;
                    p.m_part[std::size_t(k)].size = 5;
                    p.m_part[std::size_t(k)].bytes = { 0, 1, 2, 3, 33, 7 };
                }
            },
            20,
            [](CEffectPrim& p) {
                for (const auto& part : p.m_part) {
                    for (float length : part.params) {
                        EXPECT_TRUE(std::isfinite(length));
                    }
                }
            } },
        { "kind 108 breathes by 2.5 about quad[1] y", 108, [](CEffectPrim& p) { Live(p, 0).quad.p[1][1] = 5; }, 22,
            [](CEffectPrim& p) { EXPECT_NEAR(p.m_part[0].size, 5 + 2.5 * GetSin(88), 1e-4); } },
        { "kind 113's inner radius goes negative", 113, [](CEffectPrim& p) { Live(p, 0).param = 1; }, 10,
            [this](CEffectPrim& p) {
                EXPECT_NEAR(p.m_part[0].param, -1, 1e-4);
                EXPECT_EQ(p.m_part[0].alpha, 80);
                // An arc for the draw below; a negative radius is no reason to skip the band.
                p.m_part[0].spin = 360;
                EXPECT_EQ(Draw(p), 20);
            } },
        { "kind 30 from tilt 74 reaches the floor after 64 steps", 30,
            [](CEffectPrim& p) {
                Live(p, 0).shortParam = 74;
                p.m_part[0].param = -100;
            },
            64,
            [](CEffectPrim& p) {
                EXPECT_EQ(p.m_part[0].shortParam, 10);
                EXPECT_EQ(p.m_part[0].alpha, 640);
                p.OnProcess(); // below the floor: alpha forced to 0, then the fade-in's 10
                EXPECT_EQ(p.m_part[0].shortParam, 10);
                EXPECT_EQ(p.m_part[0].alpha, 10);
            } },
        { "kind 30 restarts a faded cone", 30,
            [](CEffectPrim& p) {
                p.m_duration = 100;
                // The radius grows by 0.07 a step, so this one passes 4 while the alpha runs out,
                // and the cone starts again at the smaller radius and a tilt of 74.
                Live(p, 0).param = 3.99f;
                p.m_part[0].alpha = 3;
                p.m_part[0].shortParam = 50;
                p.m_part[0].age = 10;
            },
            1,
            [](CEffectPrim& p) {
                EXPECT_NEAR(p.m_part[0].param, 3.37, 1e-6);
                EXPECT_EQ(p.m_part[0].shortParam, 74);
            } },
        { "but not in its last 30 steps", 30,
            [](CEffectPrim& p) {
                p.m_duration = 100;
                Live(p, 0).param = 3.99f;
                p.m_part[0].alpha = 3;
                p.m_part[0].yaw = 22;
                // The step makes the age 70, which is 100 - 30: no restart any more, so the radius
                // just runs on to 4.06 in the dark.
                p.m_part[0].age = 69;
            },
            1,
            [](CEffectPrim& p) {
                EXPECT_NEAR(p.m_part[0].param, 4.06, 1e-4);
                EXPECT_EQ(p.m_part[0].alpha, 0);
            } },
        { "kind 30 waits out a negative start age", 30,
            [](CEffectPrim& p) {
                Live(p, 0).age = -3;
                p.m_part[0].shortParam = 50;
            },
            3, [](CEffectPrim& p) { EXPECT_EQ(p.m_part[0].shortParam, 50); } },
        { "kind 139 sets the look from any live part", 139,
            [](CEffectPrim& p) {
                // Reaches 25 in this step and sets look 6; part 1, at 41, sets nothing. In the
                // loop below part 1 alone reaches 50, 75 and 100, and the look follows it.
                Live(p, 0).age = 24;
                Live(p, 1).age = 40;
                p.m_part[1].param = -100;
            },
            1,
            [](CEffectPrim& p) {
                EXPECT_EQ(p.m_scale, 6.0f);
                for (const auto& [age, look] : { std::pair { 49, 7.0f }, { 74, 8.0f }, { 99, 4.0f } }) {
                    p.m_part[1].age = age;
                    p.OnProcess();
                    EXPECT_EQ(p.m_scale, look);
                }
            } },
        { "kind 36 restarts at 2.14 once faded", 36,
            [](CEffectPrim& p) {
                Live(p, 0).param = 2.5f;
                p.m_part[0].alpha = 1;
            },
            1,
            [](CEffectPrim& p) {
                EXPECT_NEAR(p.m_part[0].param, 2.14, 1e-6);
                EXPECT_EQ(p.m_part[0].shortParam, 74);
            } },
        { "kind 169 restarts at quad[1] x", 169,
            [](CEffectPrim& p) {
                Live(p, 0).quad.p[1][0] = 5;
                p.m_part[0].param = 6;
                p.m_part[0].alpha = 2;
            },
            1,
            [](CEffectPrim& p) {
                EXPECT_EQ(p.m_part[0].param, 5.0f);
                EXPECT_EQ(p.m_part[0].shortParam, 74);
                EXPECT_EQ(p.m_part[0].alpha, 0);
            } },
        { "kind 41 shows nothing for 200 steps", 41, [](CEffectPrim& p) { Live(p, 0).size = 10; }, 200,
            [](CEffectPrim& p) {
                EXPECT_EQ(p.m_part[0].params[0], 0);
                p.OnProcess();
                // Step 201 is the first of the wave, with the sine of 1 degree at edge 20.
                EXPECT_NEAR(p.m_part[0].params[20], 10 * GetSin(1), 1e-5);
            } },
        { "kind 63 variant 3 contracts from 14 to 7 in 28 steps", 63,
            [](CEffectPrim& p) {
                // Part 3 is no wave of its own here: its yaw holds the variant and its age counts
                // the wave steps.
                p.m_part[3].yaw = 3;
                Live(p, 0).param = 14;
                p.m_part[0].alpha = 240;
            },
            28,
            [](CEffectPrim& p) {
                // 14 - 28 * 0.25 = 7. The alpha holds until the radius gets there and then drops
                // by 7 in the next step.
                EXPECT_EQ(p.m_part[0].param, 7.0f);
                EXPECT_EQ(p.m_part[0].alpha, 240);
                EXPECT_EQ(p.m_part[3].age, 28);
                p.OnProcess();
                EXPECT_EQ(p.m_part[0].alpha, 233);
            } },
        { "kind 63 restarts a faded wave while its counter is low", 63,
            [](CEffectPrim& p) {
                p.m_part[3].yaw = 3;
                Live(p, 0).param = 6;
                // Already inside the final radius and almost faded, so this step ends the wave and
                // begins a new one from 14.
                p.m_part[0].alpha = 3;
                p.m_part[0].age = 40;
            },
            1,
            [](CEffectPrim& p) {
                EXPECT_EQ(p.m_part[0].state, 1);
                EXPECT_EQ(p.m_part[0].param, 14.0f);
                EXPECT_EQ(p.m_part[0].alpha, 12); // the fade-in of the restarted wave
            } },
        { "kind 65 turns upright as its radius closes", 65, [](CEffectPrim& p) { Live(p, 0).param = 10; }, 50,
            [](CEffectPrim& p) {
                EXPECT_NEAR(p.m_part[0].param, 7.5, 1e-3);
                // The tilt is the closed share of 90 degrees, cut to whole ones: a radius of 7.5
                // out of 10 gives 22.5, so 22. After 198 steps the radius is 0.1 and the tilt 89.
                EXPECT_EQ(p.m_part[0].shortParam, 22);
                EXPECT_EQ(p.m_part[0].params[3], p.m_part[0].size);
                for (int i = 0; i < 148; ++i) {
                    p.OnProcess();
                }
                EXPECT_EQ(p.m_part[0].shortParam, 89);
            } },
        { "kind 118 turns by the scripted random speeds", 118,
            [](CEffectPrim& p) {
                Live(p, 0);
                Live(p, 3);
            },
            0,
            [](CEffectPrim& p) {
                // The script must be in place while the step runs, so the row asks for 0 steps and
                // makes its step here. Parts 0 and 3 each take one draw on top of a base turn of 4
                // and 2.
                ScopedEffectRandom script({ 2, 1 });
                p.OnProcess();
                EXPECT_EQ(script.Draws(), 2u);
                EXPECT_EQ(p.m_part[0].index, 4 + 2);
                EXPECT_EQ(p.m_part[3].index, 2 + 1);
            } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // One row sets a camera yaw of 30, which would otherwise leak into the rows after it.
        m_env.yaw = 0;
        CEffectPrim& prim = Make(row.kind);
        row.setUp(prim);
        Step(prim, row.steps);
        row.check(prim);
    }
}

TEST_F(PrimRingBands, WavesAndPulsesEndTheirParts)
{
    // Kind 63, variant 1: a faded wave past 120 wave steps ends its part, and the primitive
    // ends at its next step once parts 0-2 are all off.
    CEffectPrim& waves = Make(63);
    waves.m_part[3].yaw = 1;
    // This step makes it 121, past the limit; a low count would restart the wave as in the table
    // above.
    waves.m_part[3].age = 120;
    Live(waves, 0).param = 7;
    ASSERT_TRUE(waves.OnProcess());
    EXPECT_EQ(waves.m_part[0].state, 0);
    EXPECT_FALSE(waves.OnProcess());

    // Kind 107 ends a part at its first restart after age 50, about 100 steps from radius 3.
    CEffectPrim& pulses = Make(107);
    Live(pulses, 0).param = 3;
    int steps = 0;
    while (pulses.m_part[0].state == 1 && steps < 200) {
        ASSERT_TRUE(pulses.OnProcess());
        ++steps;
    }
    EXPECT_GE(steps, 100);
    EXPECT_LE(steps, 101);
    EXPECT_TRUE(pulses.OnProcess()); // the primitive itself lives on
}
