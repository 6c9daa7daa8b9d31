// Comets, ring walls, sphere bands and funnels, preset ring bands, particle cards, crown strips
// and cross-fading squares: one table of steps and one census of draws over their 28 kinds,
// the closing of full rings and the arcs too short to walk.
#include "partprimfixture.h"

#include "3dlib/trigtables.h"
#include "effect/support/scopedeffectrandom.h"

#include <cmath>
#include <functional>

// Puts one effect primitive at a time into a known state, steps or draws it, and compares part
// fields or emitted quads with hand-worked numbers. The helpers fill a single part and hand back a
// reference, so a set-up overrides just what its kind needs. The two big tests walk tables of
// set-up and check callbacks, while the smaller ones loop over kinds or follow one part through
// its life. Rows share the fixture's environment and master settings, so each loop puts back what
// an earlier row may have changed before or after it runs the next one.
class PrimRingsAndCards : public PartPrimFixture {
protected:
    // A live ring part: radius 5, arc `spin` from `index`, edge lengths 2, alpha 100.
    static SPrimPart& Ring(CEffectPrim& prim, int k, int spin, int index = 30)
    {
        SPrimPart& part = Live(prim, k);
        // The arc and the start angle are whole degrees in 16-bit fields, hence the casts from
        // int.
        part.spin = std::int16_t(spin);
        part.index = std::int16_t(index);
        part.param = 5;
        part.size = 2;
        part.alpha = 100;
        // The same length goes into every entry, so the wall has an even edge until a step writes
        // a profile over it. Rows that expect 0 or a sine afterwards therefore prove that the step
        // wrote the entry.
        part.params.fill(2);
        return part;
    }

    // A live card part: alpha 100, half diagonal 2, size 2.
    static SPrimPart& Card(CEffectPrim& prim)
    {
        SPrimPart& part = Live(prim, 0);
        part.alpha = 100;
        part.param = 2;
        part.size = 2;
        return part;
    }

    // A crown strip set-up: a ring part of that arc, age and style.
    static std::function<void(CEffectPrim&)> Strip(int spin, int age, int style = 0)
    {
        // Captures by value because the returned function runs after this call has ended, when
        // references to spin, age and style would dangle.
        return [=](CEffectPrim& p) {
            SPrimPart& part = Ring(p, 0, spin);
            part.age = age;
            // The crown strips read their style from yaw, so no angle is meant here.
            part.yaw = std::int16_t(style);
        };
    }

    // Steps the kind n times from the set-up and hands the primitive to the check.
    struct SStepRow {
        const char* what;
        int kind;
        std::function<void(CEffectPrim&)> setUp;
        // Counted from the set-up state, so an effect described for step n is checked by a row
        // with n steps.
        int steps;
        std::function<void(CEffectPrim&)> check;
    };

    // Stands for the owning object by its address alone: the row for kind 105 uses that address as
    // the key that leads to an actor in m_env.
    CGameObject m_owner;
};

// Each row gets a new primitive, so a later phase of a kind is reached by stepping from the start
// again and not by carrying on from the row before. Neighbouring rows of one kind often differ
// just in their step count, which pins the step on which a rule switches.
TEST_F(PrimRingsAndCards, StepsFollowTheKindsRules)
{
    // The return type is spelled out because a lambda would otherwise return a copy of the part,
    // and the checks should read the primitive's own one.
    const auto p0 = [](CEffectPrim& p) -> SPrimPart& { return p.m_part[0]; };
    // Kind 106's band at the pole, unlit.
    const auto sweep = [](CEffectPrim& p) {
        // Starting from alpha 0 lets the rows show the whole curve: 60 at step 6, then a ceiling
        // that falls by 4 a step. Step 31 gives 56, step 40 gives 56 - 9 * 4 = 20, and step 45
        // gives 20 - 5 * 4 = 0.
        Ring(p, 0, 360).alpha = 0;
        p.m_part[0].params[1] = 0;
    };
    const SStepRow rows[] = {
        { "119 accelerates to alpha 225 at step 10", 119,
            [](CEffectPrim& p) {
                // The target lies straight along x, which is heading 0, so the distance travelled
                // can be read from the x coordinate alone.
                p.m_offset = { 100, 0, 0 };
                Live(p, 0).params[1] = 1;
            },
            10,
            [&](CEffectPrim& p) {
                // The first step moves at the untouched speed 1, so both sums start at 1 and the
                // loop begins with step 2.
                float speed = 1;
                float x = 1;
                for (int step = 2; step <= 10; ++step) {
                    // The speed grows before it is added, so step 2 already moves by 1.02. Ten
                    // steps cover 1 + 1.02 + ... + 1.02^9, about 10.95. Multiplying again and
                    // again in float follows the rounding of a stepwise speed closely enough for
                    // the tight comparison below.
                    speed *= 1.02f;
                    x += speed;
                }
                EXPECT_EQ(p0(p).alpha, 225);
                EXPECT_FLOAT_EQ(p0(p).params[1], speed);
                EXPECT_NEAR(p0(p).quad.p[0][0], x, 1e-4);
                EXPECT_EQ(p0(p).index, 0);
            } },
        { "119 then loses 5 a step with speed x1.04", 119, [](CEffectPrim& p) { Live(p, 0).params[1] = 1; }, 12,
            [&](CEffectPrim& p) {
                // Two steps past the peak: 225 - 2 * 5 = 215.
                EXPECT_EQ(p0(p).alpha, 215);
                // Nine growths of 1.02 belong to steps 2 to 10, and the two of 1.04 to steps 11
                // and 12.
                EXPECT_NEAR(p0(p).params[1], std::pow(1.02f, 9.0f) * 1.04f * 1.04f, 1e-5);
            } },
        { "119 holds alpha 0 at step 55", 119, [](CEffectPrim& p) { Live(p, 0); }, 55,
            [&](CEffectPrim& p) {
                // The 225 reached at step 10 lasts for 45 losses of 5, which lands exactly on 0 at
                // step 55. Reaching 0 does not end the part, so it is still in state 1.
                EXPECT_EQ(p0(p).alpha, 0);
                EXPECT_EQ(p0(p).state, 1);
            } },
        { "119 is off in the step that would go below 0", 119, [](CEffectPrim& p) { Live(p, 0); }, 56,
            [&](CEffectPrim& p) {
                // One step later the sum would be -5. The alpha is held at 0 and the state drops
                // to 0, so no negative alpha is left behind.
                EXPECT_EQ(p0(p).alpha, 0);
                EXPECT_EQ(p0(p).state, 0);
            } },
        { "126 rises by 6 to its cap 60", 126, [](CEffectPrim& p) { Live(p, 0); }, 10,
            [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 54); } },
        { "120 takes its heading when its age passes 0 and moves every part", 120,
            [](CEffectPrim& p) {
                // Headings turn from x towards z: the cosine goes to x and the sine to z. A target
                // on z is therefore at heading 90.
                p.m_offset = { 0, 0, 50 };
                Live(p, 0).params[1] = 2;
                Live(p, 1).params[1] = 1;
                // Part 1 counts -1, 0, 1 over the three steps. Its age passes 0 in the third step,
                // so the first two still use the 180 set below.
                p.m_part[1].age = -2;
                p.m_part[1].index = 180;
            },
            3,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p0(p).index, 90);
                // Three steps at speed 2, all of them along the new heading 90.
                EXPECT_NEAR(p0(p).quad.p[0][2], 6, 1e-5);
                EXPECT_EQ(p.m_part[1].index, 90);
                EXPECT_NEAR(p.m_part[1].quad.p[0][0], -2, 1e-5); // two steps at the recipe's heading
                // The third step is the first at heading 90, so it adds 1 to z and leaves x at -2.
                EXPECT_NEAR(p.m_part[1].quad.p[0][2], 1, 1e-5);
            } },
        { "121 with arc 180 grows a dome: 0 at the ends, H in the middle", 121,
            [](CEffectPrim& p) { Ring(p, 0, 180).size = 10; }, 91,
            [&](CEffectPrim& p) {
                // The profile has points 0 to 20 over an arc of 180, so neighbours are 9 degrees
                // apart. Point 5 is at 45 degrees and gets 10 * 0.7071 = 7.07, point 10 is at 90
                // and gets the full size of 10, and the two ends get 0.
                EXPECT_NEAR(p0(p).params[0], 0, 1e-5);
                EXPECT_NEAR(p0(p).params[20], 0, 1e-5);
                EXPECT_FLOAT_EQ(p0(p).params[10], 10);
                EXPECT_NEAR(p0(p).params[5], 10 * GetSin(45), 1e-5);
                // The start angle turns by 3 a step from Ring's default of 30: 30 + 273 = 303. The
                // modulo keeps the expected value in range if the step count is ever raised.
                EXPECT_EQ(p0(p).index, (30 + 3 * 91) % 360);
                EXPECT_EQ(p0(p).alpha, 180);
            } },
        { "121 with m_baseOffset.x 80 stays at alpha 50 or less", 121,
            [](CEffectPrim& p) {
                Ring(p, 1, 180).alpha = 0;
                p.m_baseOffset[0] = 80;
            },
            39, [&](CEffectPrim& p) { EXPECT_EQ(p.m_part[1].alpha, 50); } },
        { "121 fades in its last 40 steps", 121,
            [](CEffectPrim& p) {
                Ring(p, 0, 180).alpha = 100;
                // With a duration of 50 the last 40 steps begin at step 10. Steps 1 to 9 add 5
                // each and steps 10 to 12 take 5 each: 100 + 45 - 15 = 130.
                p.m_duration = 50;
            },
            12, [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 100 + 9 * 5 - 3 * 5); } },
        { "144 restarts at radius 3.37 and tilt 74", 144,
            [](CEffectPrim& p) {
                SPrimPart& part = Ring(p, 0, 360);
                part.param = 3.9f;
                part.shortParam = 70;
                // So low an alpha is spent within the five steps, which is what sets off the
                // restart.
                part.alpha = 2;
                part.age = 0;
                p.m_duration = 100;
            },
            5,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p0(p).alpha, 0);
                EXPECT_FLOAT_EQ(p0(p).param, 3.37f);
                EXPECT_EQ(p0(p).shortParam, 74);
            } },
        { "144 does not restart in its last 30 steps", 144,
            [](CEffectPrim& p) {
                SPrimPart& part = Ring(p, 0, 360);
                part.param = 3.9f;
                part.shortParam = 70;
                part.alpha = 2;
                // An age of 70 out of 100 leaves just 30 steps. Radius, tilt and alpha start as in
                // the row before, but now the spent alpha brings no restart: the radius grows on
                // past 4 and the tilt loses 1 a step, from 70 to 65.
                part.age = 70;
                p.m_duration = 100;
            },
            5,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p0(p).alpha, 0);
                EXPECT_GT(p0(p).param, 4.0f);
                EXPECT_EQ(p0(p).shortParam, 65);
            } },
        { "144 holds its tilt at 10 and counts that step's alpha from 0", 144,
            [](CEffectPrim& p) {
                SPrimPart& part = Ring(p, 0, 360);
                // The tilt is already at its lower bound. The step leaves it at 10 and drops the
                // old alpha of 200, so the result is 0 + 10 and not 210.
                part.shortParam = 10;
                part.param = 1;
                part.alpha = 200;
            },
            1,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p0(p).shortParam, 10);
                EXPECT_EQ(p0(p).alpha, 10);
                // One step puts the wave at 1 degree. The edge of 2 swings by at most 0.3 of
                // itself, so the middle point stands at 2 + 0.6 * 0.01745, about 2.0105.
                const float wave = GetSin(1);
                EXPECT_FLOAT_EQ(p0(p).params[10], 2 + 2 * 0.3f * wave);
            } },
        { "137 keeps a zero profile before step 100", 137, [](CEffectPrim& p) { Ring(p, 0, 360).size = 10; }, 98,
            [&](CEffectPrim& p) { EXPECT_EQ(p0(p).params[4], 0); } },
        { "137 rises on a quarter sine from step 100", 137, [](CEffectPrim& p) { Ring(p, 0, 360).size = 10; }, 105,
            [&](CEffectPrim& p) {
                // The first and the last point of the five-point wall have the same height, so the
                // whole wall rises together and is not shaped as a dome. Halfway up the sine,
                // GetSin(30) makes that 5 of 10.
                EXPECT_FLOAT_EQ(p0(p).params[0], 10 * GetSin(30));
                EXPECT_FLOAT_EQ(p0(p).params[4], 10 * GetSin(30));
            } },
        { "137 stands at H from step 116 and sinks after 124", 137, [](CEffectPrim& p) { Ring(p, 0, 360).size = 10; },
            125,
            [&](CEffectPrim& p) {
                // Step 125 is the first one after the wall has stood at 10, and it already takes
                // the height down by 5.
                EXPECT_FLOAT_EQ(p0(p).params[2], 5);
                EXPECT_EQ(p0(p).alpha, 85);
            } },
        { "106 reaches alpha 60 at step 6", 106, sweep, 6, [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 60); } },
        { "106 is limited to 56 at step 31", 106, sweep, 31, [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 56); } },
        { "106 is limited to 20 at step 40", 106, sweep, 40, [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 20); } },
        { "106 is gone at step 45", 106, sweep, 45, [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 0); } },
        { "106 stays gone", 106, sweep, 95,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p0(p).alpha, 0);
                EXPECT_FLOAT_EQ(p0(p).params[1], 4); // the sweep started again at step 91
            } },
        { "129 in state 2 ages and breathes", 129,
            [](CEffectPrim& p) {
                Ring(p, 0, 0).state = 2;
                p.m_part[0].age = 0;
                // This is the size the breathing swings around. It replaces the 2 that Ring wrote
                // to size.
                p.m_part[0].params[0] = 3;
                p.m_part[0].bytes[0] = 11;
            },
            30,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p0(p).age, 30);
                // At age 30 the swing is 0.1 * 0.5, so the size is 3.05. The alpha climbs by 1 a
                // step meanwhile, from 100 to 130.
                EXPECT_FLOAT_EQ(p0(p).size, 3 + 0.1f * GetSin(30));
                EXPECT_EQ(p0(p).alpha, 130);
            } },
        { "73's strong flash reaches 80 in eight steps", 73, [](CEffectPrim& p) { Ring(p, 0, 360).alpha = 0; }, 8,
            [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 80); } },
        { "73's flash then drops to 50", 73, [](CEffectPrim& p) { Ring(p, 0, 360).alpha = 0; }, 9,
            [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 50); } },
        { "73's flash then drops to 20", 73, [](CEffectPrim& p) { Ring(p, 0, 360).alpha = 0; }, 10,
            [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 20); } },
        { "73's part then switches off", 73, [](CEffectPrim& p) { Ring(p, 0, 360).alpha = 0; }, 11,
            [&](CEffectPrim& p) {
                // After the peak of 80 the flash loses 30 a step: 50, 20, then what would be -10.
                // The alpha is held at 0 and that same step turns the part off.
                EXPECT_EQ(p0(p).alpha, 0);
                EXPECT_EQ(p0(p).state, 0);
            } },
        { "73's soft flash stops at 40", 73,
            [](CEffectPrim& p) {
                Ring(p, 0, 360).alpha = 0;
                // A yaw of 1 selects the soft flash here. The same eight steps then end at 40,
                // half of the strong flash's 80.
                p.m_part[0].yaw = 1;
            },
            8, [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 40); } },
        { "74 grows by 1 in its first ten steps", 74, [](CEffectPrim& p) { Ring(p, 0, 360).alpha = 0; }, 15,
            [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 10); } },
        { "77 turns its start angle by params[1]", 77,
            [](CEffectPrim& p) {
                // The angle is kept in whole degrees, so 7.9 moves it by 7 a step: 350, 357, then
                // 364, which wraps to 4.
                Ring(p, 0, 360, 350).params[1] = 7.9f;
                // The age is still negative after two steps, so the row also shows that the ring
                // turns before it has started.
                p.m_part[0].age = -5;
            },
            2, [&](CEffectPrim& p) { EXPECT_EQ(p0(p).index, 4); } },
        { "91 grows, wobbles its plane and fades", 91,
            [](CEffectPrim& p) {
                Ring(p, 0, 360).params[1] = 0;
                p.m_part[0].age = 0;
                // Two steps bring this to 4, a rise of 2 a step, while the radius is multiplied by
                // 1.01 each time.
                p.m_part[0].alpha = 0;
            },
            2,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p0(p).alpha, 4);
                EXPECT_EQ(p0(p).shortParam, 3); // +2 on the even draw, +1 on the odd one
                EXPECT_FLOAT_EQ(p0(p).param, 5 * 1.01f * 1.01f);
            } },
        { "105 turns with the owner: facing 90 puts its plane at 270", 105,
            [this](CEffectPrim& p) {
                // The facing is looked up in stages: the master names the owner object, m_env maps
                // that object to number 50, and the actor under 50 carries the angle.
                m_master.owner = &m_owner;
                m_env.owners[&m_owner] = 50;
                m_env.AddActor(50).facingDegrees = 90;
                Ring(p, 0, 360).alpha = 0;
                Ring(p, 2, 360, 0).shortParam = 7;
            },
            2,
            [&](CEffectPrim& p) {
                // The plane's angle runs against the facing: 360 - 90 = 270.
                EXPECT_EQ(p0(p).index, 270);
                EXPECT_FLOAT_EQ(p0(p).quad.p[1][0], 5);
                EXPECT_FLOAT_EQ(p0(p).quad.p[1][2], 5 * GetCos(270));
                EXPECT_EQ(p0(p).shortParam, 2);
                // Part 2 keeps its 7 through the same two steps that bring part 0 to 2, so this
                // tilt rule does not reach every part.
                EXPECT_EQ(p.m_part[2].shortParam, 7);
                EXPECT_EQ(p0(p).alpha, 10);
            } },
        { "86 with deviation 0 aims exactly at the target", 86,
            [](CEffectPrim& p) {
                p.m_offset = { 0, 0, 100 };
                SPrimPart& dart = Live(p, 0);
                dart.bytes[1] = 1;
                dart.params[1] = 2;
            },
            1,
            [&](CEffectPrim& p) {
                // With no deviation the heading is that of the target on z, exactly 90, and one
                // step at speed 2 moves the part there by 2. The alpha is still 0 after this first
                // step.
                EXPECT_EQ(p0(p).index, 90);
                EXPECT_NEAR(p0(p).quad.p[0][2], 2, 1e-5);
                EXPECT_EQ(p0(p).alpha, 0);
            } },
        { "92 never turns and fades after ten steps", 92,
            [](CEffectPrim& p) {
                p.m_offset = { 0, 0, 100 };
                // The target lies at heading 90, so an index that is still 33 after the steps
                // proves that the part was not aimed at it.
                Live(p, 0).index = 33;
                p.m_part[0].params[1] = 1;
            },
            12,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p0(p).index, 33);
                EXPECT_EQ(p0(p).alpha, 90 - 10);
            } },
        { "94 lands at step 90 and stays there", 94,
            [](CEffectPrim& p) {
                SPrimPart& card = Live(p, 0);
                card.size = 0.5f;
                card.quad.p[0][1] = -3;
            },
            100,
            [&](CEffectPrim& p) {
                // The card drifts by its size each step until it lands: 90 * 0.5 = 45. The ten
                // steps after that add nothing.
                EXPECT_NEAR(p0(p).quad.p[2][0], 45, 1e-3);
                // The flight is half a sine wave, 2 degrees a step, so at step 90 the height term
                // is back at 0 and the card rests at its base height of -3. Up is negative y in
                // these effects, which is why the arc is subtracted.
                EXPECT_FLOAT_EQ(p0(p).quad.p[2][1], -3 - GetSin(180) * 0.5f * 50);
                EXPECT_EQ(p0(p).alpha, 50 - 30);
            } },
        { "96 below the ground rises without drifting", 96,
            [](CEffectPrim& p) {
                SPrimPart& wisp = Live(p, 0);
                wisp.quad.p[2] = { 0, 10, 0 };
                wisp.size = 1;
                wisp.params = { 90, 300, 90, 300 };
            },
            10,
            [&](CEffectPrim& p) {
                // Ten steps of 1 lift the wisp from y 10 to the ground at 0. The x and z
                // coordinates stay exactly 0, as drifting has not begun.
                EXPECT_EQ(p0(p).quad.p[2], (SPoint { 0, 0, 0 }));
                // The wander angle runs on below the ground although it moves nothing yet: 90 + 10
                // * 3 = 120.
                EXPECT_FLOAT_EQ(p0(p).params[0], 120);
                EXPECT_EQ(p0(p).alpha, 50);
            } },
        { "96 above the ground drifts on its wander angles", 96,
            [](CEffectPrim& p) {
                SPrimPart& wisp = Live(p, 0);
                wisp.quad.p[2] = { 0, -1, 0 };
                wisp.size = 1;
                // The angles advance by 3 before they are used, so 87 and 177 become 90 and 180.
                // The x drift is then the full 0.03 and the z drift practically none.
                wisp.params = { 87, 300, 177, 300 };
            },
            1,
            [&](CEffectPrim& p) {
                EXPECT_FLOAT_EQ(p0(p).quad.p[2][0], GetSin(90) * 0.03f);
                EXPECT_FLOAT_EQ(p0(p).quad.p[2][2], GetSin(180) * 0.03f);
                EXPECT_FLOAT_EQ(p0(p).quad.p[2][1], -2);
            } },
        { "149 turns by 3 and fades in to 100", 149, [](CEffectPrim& p) { Ring(p, 0, 360, 358).age = 0; }, 1,
            [&](CEffectPrim& p) {
                // 358 + 3 = 361, which wraps to 1.
                EXPECT_EQ(p0(p).index, 1);
                EXPECT_EQ(p0(p).alpha, 100);
                EXPECT_FLOAT_EQ(p0(p).params[10], 2 + 0.3f * 2 * GetSin(1));
            } },
        { "173 caps at 80 with simplified effects", 173,
            [this](CEffectPrim& p) {
                // The flag lives in the shared environment and not in the primitive, so the loop
                // has to clear it before each row.
                m_env.simplified = true;
                Ring(p, 0, 360).alpha = 200;
            },
            1, [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 80); } },
        { "173 caps at 150 without", 173, [](CEffectPrim& p) { Ring(p, 0, 360).alpha = 147; }, 2,
            [&](CEffectPrim& p) {
                // Two steps from 147 would pass the limit if the rise were more than 1.5 a step,
                // so 150 is the cap holding. The angle turns by 1 a step meanwhile, from 30 to 32.
                EXPECT_EQ(p0(p).alpha, 150);
                EXPECT_EQ(p0(p).index, 32);
            } },
        { "158 raises a tilt below 10 to 10 and counts that step's alpha from 0", 158,
            [](CEffectPrim& p) {
                SPrimPart& part = Ring(p, 0, 360);
                part.shortParam = 5;
                part.param = 3;
            },
            1,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p0(p).shortParam, 10);
                EXPECT_EQ(p0(p).alpha, 10);
            } },
        { "158 restarts its pulse when the alpha is spent", 158,
            [](CEffectPrim& p) {
                SPrimPart& part = Ring(p, 0, 360);
                part.param = 3.5f;
                // This alpha runs out in the single step that the row makes. The step that spends
                // it also resets the radius and the tilt, so no step is lost between two pulses.
                part.alpha = 3;
                part.shortParam = 40;
            },
            1,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p0(p).alpha, 0);
                EXPECT_FLOAT_EQ(p0(p).param, 2.87f);
                EXPECT_EQ(p0(p).shortParam, 74);
            } },
        { "146 is flat after a restart", 146,
            [](CEffectPrim& p) {
                SPrimPart& part = Ring(p, 0, 315);
                part.age = 10;
                part.alpha = 5;
                part.shortParam = 70;
            },
            1,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p0(p).age, 0);
                EXPECT_EQ(p0(p).shortParam, 50);
                EXPECT_FLOAT_EQ(p0(p).param, 4.6f);
                // Ring filled these entries with 2, so the zeros were written by the restart
                // itself.
                for (float w : p0(p).params) {
                    EXPECT_EQ(w, 0);
                }
                EXPECT_EQ(p0(p).state, 1);
            } },
        { "146 ends at tilt 40", 146,
            [](CEffectPrim& p) {
                SPrimPart& part = Ring(p, 0, 315);
                part.age = 10;
                part.alpha = 5;
                // Only the tilt differs from the row before, 55 instead of 70. That decides
                // between another round and the end: the spent alpha now switches the part off.
                part.shortParam = 55;
            },
            1,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p0(p).state, 0);
                EXPECT_EQ(p0(p).shortParam, 40);
            } },
        { "146 drifts every part and tapers its fan", 146,
            [](CEffectPrim& p) {
                Ring(p, 1, 315, 105).age = 20;
                p.m_part[1].size = 10;
            },
            1,
            [&](CEffectPrim& p) {
                // The drift is one unit long and points along angle 90, which is 15 short of the
                // part's start angle of 105: cosine of 90 here and 1 for its sine below.
                EXPECT_FLOAT_EQ(p.QuadValue(1, 3), GetCos(90));
                EXPECT_FLOAT_EQ(p.QuadValue(1, 5), 1);
                // The fan gains 1 a point from its end: 4 at point 0 and 7 at point 3, with the
                // full size of 10 in the middle.
                EXPECT_FLOAT_EQ(p.m_part[1].params[0], 4);
                EXPECT_FLOAT_EQ(p.m_part[1].params[3], 7);
                EXPECT_FLOAT_EQ(p.m_part[1].params[10], 10);
            } },
        { "154 fades in for 15 steps", 154, [](CEffectPrim& p) { Live(p, 0); }, 15,
            [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 195); } },
        { "154 holds for 5", 154, [](CEffectPrim& p) { Live(p, 0); }, 20,
            [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 195); } },
        { "154 then loses 3 a step", 154, [](CEffectPrim& p) { Live(p, 0); }, 21,
            [&](CEffectPrim& p) { EXPECT_EQ(p0(p).alpha, 192); } },
        { "154 ends when the alpha would go below 0", 154, [](CEffectPrim& p) { Live(p, 0); }, 86,
            [&](CEffectPrim& p) {
                // The 195 held through step 20 allows 65 losses of 3, so the alpha is exactly 0 at
                // step 85. Step 86 would make it -3 and ends the part instead.
                EXPECT_EQ(p0(p).alpha, 0);
                EXPECT_EQ(p0(p).state, 0);
            } },
        { "159 near the centre swirls at once", 159,
            [](CEffectPrim& p) {
                Live(p, 0).quad.p[0] = { 5, 0, 0 };
            },
            9,
            [&](CEffectPrim& p) {
                // Five units from the centre is near enough to skip the flight, so the needle is
                // in phase 1 after its first steps. It spins by 9 a step: 9 * 9 = 81.
                EXPECT_EQ(p0(p).bytes[0], 1);
                EXPECT_EQ(p0(p).shortParam, 81);
            } },
        { "159 turns slowly ten steps later", 159,
            [](CEffectPrim& p) {
                Live(p, 0).quad.p[0] = { 5, 0, 0 };
            },
            10,
            [&](CEffectPrim& p) {
                // The tenth step changes the phase: the spin slows to 6 a step, 81 + 6 = 87, and
                // the direction itself begins to turn by 1.
                EXPECT_EQ(p0(p).bytes[0], 2);
                EXPECT_EQ(p0(p).shortParam, 87);
                EXPECT_EQ(p0(p).index, 1);
            } },
        { "159 far away flies in against its direction", 159,
            [](CEffectPrim& p) {
                SPrimPart& needle = Live(p, 0);
                needle.quad.p[0] = { 30, 0, 0 };
                needle.params[1] = 2;
            },
            3,
            [&](CEffectPrim& p) {
                EXPECT_EQ(p0(p).bytes[0], 0);
                // The direction is 0, which points outwards along x, and flying against it brings
                // the needle inwards: 30 - 3 * 2 = 24.
                EXPECT_FLOAT_EQ(p0(p).quad.p[0][0], 24);
                EXPECT_EQ(p0(p).alpha, 15);
            } },
        { "148 counts the cross-fade clock", 148, [](CEffectPrim& p) { Live(p, 2); }, 7,
            [&](CEffectPrim& p) { EXPECT_EQ(p.m_part[2].age, 7); } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Undoes the row for kind 173 that turns simplified effects on. Without this the next row
        // would get that kind's lower cap of 80.
        m_env.simplified = false;
        CEffectPrim& prim = Make(row.kind);
        // Kind 91's wobble draws even, then odd; kind 86 draws a deviation of 0.
        std::vector<int> script;
        if (row.kind == 91) {
            script = { 4, 7 };
        } else if (row.kind == 86) {
            script = { 5 };
        }
        // Installed after Make and before the set-up, so the script is spent by the set-up and the
        // steps alone. It lives for one pass of the loop, so no row sees the values of another.
        ScopedEffectRandom random(script);
        row.setUp(prim);
        Step(prim, row.steps);
        row.check(prim);
        // The row for kind 105 points the master at m_owner, and later kinds must not inherit
        // that. The actor it added stays in m_env but is no longer reached through the master.
        m_master.owner = nullptr;
    }
}

// What each kind draws from a recipe-like set-up: the number of quads, and the first quad's
// alpha, colour and destination blend (2 additive, 6 alpha blending; -1 / none: not checked),
// with a check of its own where a row shows a shape.
TEST_F(PrimRingsAndCards, DrawsEmitWhatTheKindsSay)
{
    using SSetUp = std::function<void(CEffectPrim&)>;
    // A row type with a constructor, so that a row can stop after the quad count when there is
    // nothing more to compare. The default alpha and blend are negative because 0 is a real
    // expected alpha, as kind 148 shows at age 0.
    struct SDrawRow {
        SDrawRow(const char* w, int k, SSetUp s, int q, int a = -1, std::optional<std::uint32_t> c = {}, int d = -1,
            SSetUp more = {})
            : what(w)
            , kind(k)
            , setUp(std::move(s))
            , quads(q)
            , alpha(a)
            , rgb(c)
            , dest(d)
            , check(std::move(more))
        {
        }
        const char* what;
        int kind;
        SSetUp setUp;
        int quads;
        int alpha;
        std::optional<std::uint32_t> rgb;
        int dest;
        SSetUp check;
    };
    const auto comet = [](int look) {
        // The look is captured by value, since the inner function is run long after this call has
        // returned.
        return [look](CEffectPrim& p) {
            SPrimPart& part = Live(p, 0);
            part.alpha = 100;
            part.param = 2;
            part.bytes[3] = std::uint8_t(look);
        };
    };
    const SDrawRow rows[] = {
        { "119 look 0", 119, comet(0), 1, 100, 0x5050FF, 2,
            [this](CEffectPrim& p) {
                // At heading 0 the diamond lies flat at y 0 and each corner is the half diagonal
                // of 2 away from the centre.
                ExpectQuadAt(p, 0, { { { 0, 0, 2 }, { -2, 0, 0 }, { 0, 0, -2 }, { 2, 0, 0 } } });
            } },
        { "119 look 1", 119, comet(1), 1, 100, 0x50FF50, 2 },
        { "119 look 2", 119, comet(2), 1, 100, 0xFFFFFF, 6 },
        { "119 look 3", 119, comet(3), 1, 100, 0x464646, 6 },
        { "119 look 4 draws nothing", 119, comet(4), 0 },
        { "122 draws its afterimages too", 122,
            [](CEffectPrim& p) {
                for (int k = 0; k < 4; ++k) {
                    // The four parts get 40, 80, 120 and 160. The row expects 40 on quad 0, so it
                    // also fixes that part 0 is drawn first.
                    Live(p, k).alpha = std::int16_t(40 * (k + 1));
                }
            },
            4, 40, 0x5050FF, 2 },
        { "125 skips a part without alpha", 125, [](CEffectPrim& p) { Live(p, 0); }, 0 },
        { "126 stands upright in the plane of its heading", 126,
            [](CEffectPrim& p) {
                SPrimPart& part = Live(p, 0);
                part.alpha = 30;
                part.param = 2;
                part.index = 90;
            },
            1, 30, 0x50FF50, 2,
            [this](CEffectPrim& p) {
                // Heading 90 points along z, so the diamond spans y and z while x stays 0.
                ExpectQuadAt(p, 0, { { { 0, 2, 0 }, { 0, 0, -2 }, { 0, -2, 0 }, { 0, 0, 2 } } });
            } },
        { "120 draws nothing", 120, [](CEffectPrim& p) { Live(p, 0).alpha = 100; }, 0 },
        { "121 grey look keeps blend 99 under the master's override", 121,
            [this](CEffectPrim& p) {
                m_master.colorOverride.destBlend = 9;
                // A yaw of 99 selects the grey look, which keeps its own blend of 6. The row for
                // the blue look sets the same override and does end up with 9.
                Ring(p, 0, 360).yaw = 99;
            },
            20, 100, 0x464646, 6,
            [this](CEffectPrim& p) {
                ExpectCornerAt(p, 0, 0, { 5 * GetCos(30), 0, 5 * GetSin(30) });
                // One segment is 360 / 20 = 18 degrees, so the far corner is at 30 + 18 = 48. It
                // lies on the outer edge, radius 5 plus the edge length of 2.
                ExpectCornerAt(p, 0, 2, { 7 * GetCos(48), 0, 7 * GetSin(48) });
                // Segment 19 ends on point 20, the last one. The divisor is 21 and not 20, so the
                // value stays a little below 1 at the end of the ring.
                EXPECT_FLOAT_EQ(Corner(p, 19, 1).u, 20.0f / 21.0f);
            } },
        { "121 blue look takes the override", 121,
            [this](CEffectPrim& p) {
                m_master.colorOverride.destBlend = 9;
                Ring(p, 0, 180);
            },
            20, 100, 0x5A5AFF, 9 },
        { "144 colours by the preset and animates its texture", 144,
            [](CEffectPrim& p) {
                p.m_scale = 17;
                Ring(p, 0, 360).age = 3;
                p.m_part[0].size = 6.001f;
            },
            20, 100, 0x0000FF, 2,
            [this](CEffectPrim& p) {
                EXPECT_EQ(p.Triangle(0).texture, m_textures[1].get());
                ExpectCornerAt(p, 0, 0, { 5 * GetCos(30), -2, 5 * GetSin(30) });
            } },
        { "137 draws a faint red wall and a preset wall", 137,
            [](CEffectPrim& p) {
                p.m_scale = 18;
                Ring(p, 0, 360).quad.p[3] = { 0, -4, 0 };
            },
            8, 20, 0xFF0A0A, 6,
            [this](CEffectPrim& p) {
                // Quads 0 to 3 are the faint wall with alpha 20, and the preset's wall starts at
                // quad 4 with the part's own alpha.
                EXPECT_EQ(AlphaOf(p, 4), 100);
                EXPECT_EQ(RgbOf(p, 4), 0xFF0000u);
                ExpectCornerAt(p, 4, 0, { 7.5f * GetCos(75), -4, 7.5f * GetSin(75) });
                ExpectCornerAt(p, 7, 1, { 7.5f * GetCos(30), -4, 7.5f * GetSin(30) }); // closes on the plain start
            } },
        { "106 emits each segment twice", 106,
            [](CEffectPrim& p) {
                p.m_scale = 4;
                Ring(p, 0, 360).params[1] = 30;
            },
            40, 100, 0x6464FF, 2,
            [this](CEffectPrim& p) {
                for (int c = 0; c < 4; ++c) {
                    // The two copies of a segment follow each other directly, so 40 quads are 20
                    // segments and quads 0 and 1 must have the same corners.
                    EXPECT_EQ(Corner(p, 0, c).x, Corner(p, 1, c).x);
                    EXPECT_EQ(Corner(p, 0, c).y, Corner(p, 1, c).y);
                }
            } },
        { "129's ten segments close", 129,
            [](CEffectPrim& p) {
                // The arc is 0 here and ten segments are still expected, so this kind does not
                // take its ring from spin.
                SPrimPart& part = Ring(p, 0, 0);
                part.size = 1;
                part.quad.p[3] = { 0, -5, 0 };
            },
            10, 100, 0xE6FFE6, 2,
            [this](CEffectPrim& p) {
                EXPECT_EQ(Corner(p, 9, 1).x, Corner(p, 0, 0).x);
                EXPECT_EQ(Corner(p, 9, 1).y, Corner(p, 0, 0).y);
                // A segment is 36 degrees wide, from 30 to 66. The wall leans: radius 4 at y 0 and
                // radius 1 at the base point's y of -5.
                ExpectQuadAt(p, 0,
                    { { { 4 * GetCos(30), 0, 4 * GetSin(30) }, { 4 * GetCos(66), 0, 4 * GetSin(66) },
                        { GetCos(66), -5, GetSin(66) }, { GetCos(30), -5, GetSin(30) } } });
            } },
        { "129 in state 2 is not drawn", 129, [](CEffectPrim& p) { Ring(p, 0, 0).state = 2; }, 0 },
        { "73 tilts its band up from y -3", 73, [](CEffectPrim& p) { Ring(p, 0, 360).shortParam = 90; }, 20, 100,
            0xFFAFAF, 2,
            [this](CEffectPrim& p) {
                // A tilt of 90 turns the edge length of 2 into pure height. The radius stays 5 and
                // y goes from -3 to -5.
                ExpectCornerAt(p, 0, 3, { 5 * GetCos(30), -5, 5 * GetSin(30) });
            } },
        // Point numbers run on across the ten passes, so a segment also joins one pass's end to
        // the next pass's start: 10 x 11 points, 109 segments.
        { "74 draws ten passes over its arc", 74, [](CEffectPrim& p) { Ring(p, 0, 360).params[20] = 7; }, 109, 100,
            0xFFAFAF, 2,
            [this](CEffectPrim& p) {
                EXPECT_FLOAT_EQ(Corner(p, 108, 0).u, 19.0f / 21.0f);
                // The last segment ends on the last profile entry, which the set-up raised to 7: 5
                // + 7 = 12. Its angle is back at the start angle of 30.
                ExpectCornerAt(p, 108, 2, { 12 * GetCos(30), 0, 12 * GetSin(30) });
            } },
        { "77 stands across its tilted plane", 77, [](CEffectPrim& p) { Ring(p, 0, 360); }, 20, 100, 0xFFAFAF, 2,
            [this](CEffectPrim& p) {
                // Both corners have the same radius and angle and differ in y alone, so the band
                // stands upright and does not lie in the ring's plane as kind 121 does.
                ExpectCornerAt(p, 0, 0, { 5 * GetCos(30), 4, 5 * GetSin(30) });
                ExpectCornerAt(p, 0, 3, { 5 * GetCos(30), 0, 5 * GetSin(30) });
            } },
        { "91 draws like 77", 91, [](CEffectPrim& p) { Ring(p, 0, 180); }, 20, 100 },
        { "105 stands beside the owner", 105,
            [](CEffectPrim& p) {
                SPrimPart& part = Ring(p, 0, 360, 0);
                part.quad.p[1] = { 0, 0, 5 };
                part.params[0] = 0;
                part.size = 1;
            },
            20, 100, 0xFFAFAF, 2,
            [this](CEffectPrim& p) {
                // The circle stands upright in the plane z 5, with the angle measured from y.
                // Angle 0 gives 5 * 1 - 1 = 4, and the next point is 18 degrees further on.
                ExpectCornerAt(p, 0, 0, { 0, 4, 5 });
                ExpectCornerAt(p, 0, 1, { 5 * GetSin(18), 5 * GetCos(18) - 1, 5 });
            } },
        { "78 tumbles in its params colour", 78,
            [](CEffectPrim& p) {
                SPrimPart& flake = Card(p);
                // These three entries are the red, green and blue of the card: 10, 20 and 30 are
                // 0x0A, 0x14 and 0x1E.
                flake.params[0] = 10;
                flake.params[1] = 20;
                flake.params[2] = 30;
                flake.shortParam = 90;
            },
            1, 100, 0x0A141E, 2,
            [this](CEffectPrim& p) {
                ExpectQuadAt(p, 0, { { { 2, 0, 0 }, { 0, 0, 2 }, { -2, 0, 0 }, { 0, 0, -2 } } });
            } },
        { "86 look 1 animates slot (age / 6) mod 4", 86,
            [](CEffectPrim& p) {
                Card(p).bytes[1] = 1;
                // 6 / 6 = 1 selects the second texture. The next row's age of 13 gives 13 / 6 = 2
                // in whole numbers, a slot with no texture behind it, and nothing is drawn.
                p.m_part[0].age = 6;
                p.m_part[0].quad.p[0] = { 0, -3, 0 };
            },
            1, 100, 0xCDCDFF, 2,
            [this](CEffectPrim& p) {
                EXPECT_EQ(p.Triangle(0).texture, m_textures[1].get());
                ExpectCornerAt(p, 0, 0, { 2 * GetCos(45), -3, 2 * GetSin(45) });
            } },
        { "86 look 1 with a slot beyond the textures draws nothing", 86,
            [](CEffectPrim& p) {
                Card(p).bytes[1] = 1;
                p.m_part[0].age = 13;
            },
            0 },
        { "92 look 2", 92, [](CEffectPrim& p) { Card(p).bytes[1] = 2; }, 1, 100, 0x00FF00, 6 },
        { "92 other look", 92, [](CEffectPrim& p) { Card(p).bytes[1] = 7; }, 1, 100, 0xC8C8FF, 6 },
        { "94 is a white card", 94, [](CEffectPrim& p) { Card(p); }, 1, 100, 0xFFFFFF, 6 },
        { "96 look 2 above the ground", 96, [](CEffectPrim& p) { Card(p).bytes[0] = 2; }, 1, 100, 0x6969E1, 2 },
        { "96 look 3", 96, [](CEffectPrim& p) { Card(p).bytes[0] = 3; }, 1, 100, 0x373737, 2 },
        { "96 below the ground is hidden", 96,
            [](CEffectPrim& p) {
                Card(p).quad.p[2] = { 0, 10, 0 };
            },
            0 },
        { "146 colours each segment by the part's preset and trails by part 0's drift", 146,
            [this](CEffectPrim& p) {
                // Strip returns a function, so the second pair of brackets runs it on this
                // primitive at once. An arc of 315 in 21 quads makes segments of 15 degrees.
                Strip(315, 1)(p);
                p.m_part[0].shortParam = 0;
                p.QuadValue(0, 3) = 4;
                p.QuadValue(0, 9) = 19;
            },
            21, 100, 0x00FF00, 2,
            [this](CEffectPrim& p) {
                // Drawing copies the part's preset into the primitive's own m_scale and leaves it
                // there, so the value outlasts the draw.
                EXPECT_EQ(p.m_scale, 19);
                // The inner edge trails by 3 and the outer edge by the full drift of 4, both
                // against the drift, which makes the strip lean.
                ExpectCornerAt(p, 0, 0, { 5 * GetCos(30) - 3, 0, 5 * GetSin(30) });
                ExpectCornerAt(p, 0, 3, { 7 * GetCos(30) - 4, 0, 7 * GetSin(30) });
            } },
        { "149 style 2 draws a white pass and a blue one at three times the alpha", 149, Strip(360, 1, 2), 40, 100,
            0xFFFFFF, 6,
            [this](CEffectPrim& p) {
                // The passes alternate quad by quad, so quad 1 is the blue copy of segment 0.
                // Three times 100 would be 300 and is held at 255.
                EXPECT_EQ(AlphaOf(p, 1), 255);
                EXPECT_EQ(RgbOf(p, 1), 0x0000FFu);
                EXPECT_EQ(p.m_scale, 17);
                ExpectCornerAt(p, 0, 0, { (5 + GetSin(30)) * GetCos(30), 0, (5 + GetSin(30)) * GetSin(30) });
            } },
        { "149 style 9", 149, Strip(360, 1, 9), 40, 100, 0xFFFFFF, 6,
            [](CEffectPrim& p) {
                // The second pass has twice the alpha in this style, 200, and so stays under the
                // limit of 255.
                EXPECT_EQ(AlphaOf(p, 1), 200);
                EXPECT_EQ(p.m_scale, 30);
            } },
        { "149 style 10 draws one pass, its frame every third step", 149, Strip(360, 3, 10), 20, 255, 0xFF6464, 2,
            [this](CEffectPrim& p) { EXPECT_EQ(p.Triangle(0).texture, m_textures[1].get()); } },
        { "149 style 10 keeps frame 0 through age 2", 149, Strip(360, 2, 10), 20, 255, 0xFF6464, 2,
            [this](CEffectPrim& p) { EXPECT_EQ(p.Triangle(0).texture, m_textures[0].get()); } },
        { "149 style 11 draws only its first pass", 149, Strip(360, 1, 11), 20, 100, 0xFFFFFF, 6 },
        { "149 draws a part that has not started", 149, Strip(360, -4), 40 },
        { "158 stands on y 5 in the recipe's preset", 158, Strip(360, 1), 20, 100, 0xFFAFAF, 2,
            [this](CEffectPrim& p) {
                ExpectCornerAt(p, 0, 0, { 5 * GetCos(30), 5, 5 * GetSin(30) });
            } },
        { "158 does not draw a part that has not started", 158, Strip(360, 0), 0 },
        { "173", 173, Strip(360, 2), 20, 100 },
        { "148 at age 0 shows only the second texture", 148, [](CEffectPrim& p) { Live(p, 0).param = 2; }, 2, 0,
            0xFFFFFF, 6,
            [this](CEffectPrim& p) {
                // The first texture's alpha is twice the age and the second gets the rest of 255.
                // Age 127 gives 254 and 1. Age 128 would give 256, which is held at 255 and leaves
                // 0.
                EXPECT_EQ(AlphaOf(p, 1), 255);
                // Each quad is two triangles, so triangle 2 is the first one of quad 1.
                EXPECT_EQ(p.Triangle(2).texture, m_textures[1].get());
                ExpectCornerAt(p, 0, 0, { 1.8f, 0, 0 });
            } },
        { "148 at age 127", 148, [](CEffectPrim& p) { Live(p, 0).age = 127; }, 2, 254, std::nullopt, -1,
            [](CEffectPrim& p) { EXPECT_EQ(AlphaOf(p, 1), 1); } },
        { "148 at age 128", 148, [](CEffectPrim& p) { Live(p, 0).age = 128; }, 2, 255, std::nullopt, -1,
            [](CEffectPrim& p) { EXPECT_EQ(AlphaOf(p, 1), 0); } },
        { "154 look 0: blue blades over white glows", 154,
            [](CEffectPrim& p) {
                Card(p).params[0] = 10;
                p.m_part[0].shortParam = 25;
            },
            4, 25, 0xFFFFFF, 6,
            [this](CEffectPrim& p) {
                // Glow and blade alternate, so quad 1 is a blade. The glow's 25 on quad 0 is a
                // quarter of the card's alpha: the look 2 row sets no shortParam and gets the same
                // value.
                EXPECT_EQ(RgbOf(p, 1), 0x1919FFu);
                EXPECT_EQ(DestBlendOf(p, 1), 2u);
                ExpectCornerAt(p, 0, 2, { 10, -6, 0 });
                ExpectCornerAt(p, 0, 1, { 10, -6, -2 });
            } },
        { "154 look 2: white blades", 154, [](CEffectPrim& p) { Card(p).bytes[0] = 2; }, 4, 25, 0xFFFFFF, 6,
            [](CEffectPrim& p) { EXPECT_EQ(RgbOf(p, 1), 0xFFFFFFu); } },
        { "159 look 0 draws a needle and a wide needle", 159, [](CEffectPrim& p) { Card(p).params[0] = -2; }, 2, 100,
            0x00FAFA, 2,
            [this](CEffectPrim& p) {
                EXPECT_EQ(RgbOf(p, 1), 0xFA0000u);
                // Both needles lie at the height from params[0], -2. The narrow one has its corner
                // 2 degrees off the direction, and the wide one is 8 degrees off the opposite end:
                // 180 + 8 = 188.
                ExpectCornerAt(p, 0, 0, { 2 * GetCos(-2), -2, 2 * GetSin(-2) });
                ExpectCornerAt(p, 1, 3, { 2 * GetCos(188), -2, 2 * GetSin(188) });
            } },
        { "159 look 4 draws nothing", 159, [](CEffectPrim& p) { Card(p).bytes[2] = 4; }, 0 },
        { "162 is a triangle from the centre", 162,
            [](CEffectPrim& p) {
                Card(p).params[0] = -1;
                p.m_part[0].param = 10;
            },
            1, 100, 0x0000FF, 2,
            [this](CEffectPrim& p) {
                ExpectCornerAt(p, 0, 0, { 10 * GetCos(-5), -1, 10 * GetSin(-5) });
                // The last two corners fall together, so the quad has three distinct corners and
                // shows as a triangle.
                EXPECT_EQ(Corner(p, 0, 2).x, Corner(p, 0, 3).x);
                EXPECT_EQ(Corner(p, 0, 2).y, Corner(p, 0, 3).y);
            } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Rows of kind 121 set a destination blend in the master, which the kinds after them would
        // otherwise pick up.
        m_master.colorOverride = {};
        CEffectPrim& prim = Make(row.kind);
        row.setUp(prim);
        // Ends the test on a wrong count, because the checks below ask for quads by number and
        // would reach for some that were not emitted.
        ASSERT_EQ(Draw(prim), row.quads);
        if (row.alpha >= 0) {
            EXPECT_EQ(AlphaOf(prim, 0), row.alpha);
        }
        if (row.rgb) {
            EXPECT_EQ(RgbOf(prim, 0), *row.rgb);
        }
        if (row.dest >= 0) {
            EXPECT_EQ(DestBlendOf(prim, 0), std::uint32_t(row.dest));
        }
        if (row.check) {
            row.check(prim);
        }
    }
}

TEST_F(PrimRingsAndCards, FullRingsCloseOnTheirStartAngle)
{
    struct SCase {
        int kind;
        int style;
    };
    for (const auto& c : { SCase { 121, 0 }, SCase { 73, 0 }, SCase { 149, 10 }, SCase { 144, 0 }, SCase { 106, 0 } }) {
        SCOPED_TRACE(c.kind);
        CEffectPrim& prim = Make(c.kind);
        // A start angle that is no multiple of the 18-degree segment makes the last point wrap
        // past 360 before it meets the first.
        SPrimPart& part = Ring(prim, 0, 360, 47);
        part.shortParam = std::int16_t(c.kind == 106 ? 47 : 30);
        // Kind 106 takes its sweep from this entry, and the row in the table above uses the same
        // 30.
        part.params[1] = 30;
        part.age = 1;
        part.yaw = std::int16_t(c.style);
        const int quads = Draw(prim);
        // Whether a kind emits its segments once or twice, as 106 does, the count stays a multiple
        // of the 20 segments.
        ASSERT_EQ(quads % 20, 0);
        const int last = quads - 1;
        // Compared exactly and not within a tolerance: the end has to be built from the very same
        // angle as the start, since even a rounding difference would leave a seam in the ring.
        EXPECT_EQ(Corner(prim, last, 1).x, Corner(prim, 0, 0).x);
        EXPECT_EQ(Corner(prim, last, 1).y, Corner(prim, 0, 0).y);
        EXPECT_EQ(Corner(prim, last, 1).z, Corner(prim, 0, 0).z);
    }
}

// An arc shorter than one whole degree per segment would never pass its end: such a part draws
// nothing and the draw returns (CTest's time-out catches a loop).
TEST_F(PrimRingsAndCards, ArcsTooShortToWalkDrawNothing)
{
    struct SCase {
        int kind;
        int spin;
    };
    // The arcs sit just below or well below the number of segments, where whole-number division
    // gives 0 degrees a segment: 19 / 20 for most rings, 9 / 10 for kind 74 and 3 / 4 for kind
    // 137. The negative arcs make sure that walking backwards ends too.
    const SCase cases[] = { { 121, 10 }, { 144, 10 }, { 106, 10 }, { 77, 10 }, { 149, 10 }, { 158, 10 }, { 73, 19 },
        { 91, 19 }, { 105, 19 }, { 146, 19 }, { 173, 19 }, { 74, 9 }, { 137, 3 }, { 121, -20 }, { 149, -20 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " arc " << c.spin);
        CEffectPrim& prim = Make(c.kind);
        SPrimPart& part = Ring(prim, 0, c.spin);
        // Kind 158 does not draw at age 0, so without this its zero would say nothing about the
        // arc.
        part.age = 1;
        part.params[1] = 30;
        EXPECT_EQ(Draw(prim), 0);
        part.spin = 360;
        // The counter-check: the same part with a full arc does draw, so the zero before it came
        // from the short arc and not from some other field of the set-up.
        EXPECT_GT(Draw(prim), 0);
    }
}

// A flake falls three times: twice it respawns at a random place above, the third time it stays
// unseen at alpha 0 and keeps falling.
TEST_F(PrimRingsAndCards, FlakesRespawnTwiceThenFallOnUnseen)
{
    // Three draws for each respawn, in the order x, z, height. The values 60, 40, 0 give x 60 - 50
    // = 10, z 40 - 50 = -10 and y -110 - 0. The values 10, 90, 49 give -40, 40 and -110 - 49 =
    // -159.
    ScopedEffectRandom random({ 60, 40, 0, 10, 90, 49 });
    CEffectPrim& prim = Make(78);
    SPrimPart& flake = Live(prim, 0);
    flake.param = 2;
    flake.quad.p[0] = { 0, -20, 0 };
    // Any age above 0 will do; it lets the reset to 0 at the respawn be seen.
    flake.age = 100;
    const SPoint respawns[] = { { 10, -110 + 2, -10 }, { -40, -159 + 2, 40 } };
    for (int fall = 0; fall < 3; ++fall) {
        SCOPED_TRACE(fall);
        // The part's spin counts the finished falls, so the loop stops in the very step of a
        // landing. The bound of 1000 turns a flake that never lands into a failed assertion
        // instead of an endless loop.
        for (int step = 0; step < 1000 && flake.spin == fall; ++step) {
            Step(prim, 1);
        }
        ASSERT_EQ(flake.spin, fall + 1);
        if (fall < 2) {
            EXPECT_EQ(flake.age, 0);
            EXPECT_EQ(flake.alpha, 5);
            // One more step before the place is compared, which is why the expected heights carry
            // + 2, the fall of a single step.
            Step(prim, 1);
            EXPECT_EQ(flake.quad.p[0], respawns[fall]);
        }
    }
    EXPECT_EQ(flake.alpha, 0);
    const SPoint landed = flake.quad.p[0];
    // Five steps of 2 each give the 10 expected below, so the flake keeps falling past the ground
    // without another respawn.
    Step(prim, 5);
    EXPECT_EQ(flake.alpha, 0);
    EXPECT_EQ(flake.quad.p[0], (SPoint { landed[0], landed[1] + 10, landed[2] }));
    // Two respawns of three draws use up the script. The third landing must not draw at all.
    EXPECT_EQ(random.Draws(), 6u);
}
