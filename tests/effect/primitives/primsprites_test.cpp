// The sprite kinds' steps: free flight (5, 21), the coin (6), the orbit (7), the spiral (8),
// the set points (46, 51) and the paths of their own (40, 124, 84, 85).
#include "primfixture.h"

#include "effect/effectmath.h"
#include "effect/support/scopedeffectrandom.h"

#include <cmath>

// Steps the sprite kinds through OnProcess without drawing them and checks the positions, speeds,
// alpha and actions they reach. Each test launches a kind with Make, fills in the fields its path
// reads, and may move m_master or change m_env between steps to see what the sprite follows.
// Random draws are scripted with ScopedEffectRandom where a path depends on them, which keeps the
// expected numbers exact. Only one primitive lives at a time, and Steps acts on the latest.
class PrimSprites : public PrimFixture {
protected:
    void TearDown() override
    {
        m_prim.reset();
        PrimFixture::TearDown();
    }

    // The duration is far beyond the step counts used here, so an end seen in a test comes from
    // the path itself. The previous primitive is destroyed, and references to it with it.
    CEffectPrim& Make(int kind, std::uint32_t flags = 0)
    {
        m_prim = Launch(kind);
        m_prim->m_flags = flags;
        m_prim->m_duration = 100000;
        return *m_prim;
    }

    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Ending too soon counts as a failure; the test that expects an end calls OnProcess
            // itself.
            ASSERT_TRUE(m_prim->OnProcess());
        }
    }

    std::unique_ptr<CEffectPrim> m_prim;
};

TEST_F(PrimSprites, FreeFlightStartsAfterItsThreshold)
{
    auto& waiting = Make(5);
    waiting.m_speed = 2;
    waiting.m_threshold = 3;
    Steps(4);
    EXPECT_EQ(waiting.m_pos[2], 0.0f); // counters 0..3 do not pass 3
    Steps(1);
    EXPECT_EQ(waiting.m_pos[2], 2.0f);

    // Flag 0x1 flies from the first step although the threshold of 50 has not been passed: 2 * 2 =
    // 4.
    auto& heading = Make(5, 0x1);
    heading.m_speed = 2;
    heading.m_threshold = 50;
    Steps(2);
    EXPECT_EQ(heading.m_pos[2], 4.0f);

    // Without a key frame the velocity of a free vector is never overwritten.
    auto& free = Make(5, 0x400);
    free.m_vec = { 1, 0, 0 };
    free.m_vecSpeed = { 0, 1, 0 };
    Steps(3);
    EXPECT_EQ(free.m_vec, (std::array<float, 3> { 1, 3, 0 }));
    // The velocity grows before it is added to the position: y gains 1 + 2 + 3 = 6, where the
    // other order would give 3.
    EXPECT_EQ(free.m_pos, (std::array<float, 3> { 3, 6, 0 }));
}

TEST_F(PrimSprites, FreeFlightEndsAtTheTrackedPoint)
{
    auto& prim = Make(5, 0x1 | 0x100);
    prim.m_speed = 1;
    m_master.trackedPoint = { 0, 0, 10 };
    int steps = 0;
    // The call that ends the flight is not counted: six calls return true, and the seventh moves
    // to z 7, 3 away from the point, and returns false. The limit of 50 keeps a missed end from
    // looping on.
    while (prim.OnProcess()) {
        ASSERT_LT(++steps, 50);
    }
    EXPECT_LE(prim.GetDistance(0, 10), 3.0f);
    EXPECT_EQ(steps, 6); // ended at z 7
}

TEST_F(PrimSprites, DriftMovesXOnly)
{
    auto& prim = Make(5, 0x2);
    prim.m_stepParam = 1;
    // Counter 0: period 12 + 3, jitter (5 + 2) / 100 negated by an even draw.
    ScopedEffectRandom random({ 3, 2, 4 });
    // The draws are made once, on counter 0, so the three steps each add -0.07 to x. m_stepParam
    // then holds the new period of 15.
    Steps(3);
    EXPECT_NEAR(prim.m_pos[0], -0.21f, 1e-5);
    EXPECT_EQ(prim.m_pos[1], 0.0f);
    EXPECT_EQ(prim.m_pos[2], 0.0f);
    EXPECT_EQ(prim.m_stepParam, 15);
}

TEST_F(PrimSprites, LeftBehindKeepsItsLaunchAnchor)
{
    for (const int kind : { 5, 21 }) {
        // Set again for each kind, since the previous round left the master at 50.
        m_master.position = { 10, 0, 0 };
        auto& prim = Make(kind, 0x400);
        prim.m_baseOffset = { 0, -5, 0 };
        Steps(1);
        // Moving the master between two steps separates the kinds: 5 is placed from where the
        // master is now, 21 from where it was before. The base offset of -5 applies to both.
        m_master.position = { 50, 0, 0 };
        Steps(1);
        EXPECT_EQ(prim.m_pos[0], kind == 5 ? 50.0f : 10.0f) << kind;
        EXPECT_EQ(prim.m_pos[1], -5.0f) << kind;
    }
}

TEST_F(PrimSprites, TheCoinBouncesWithItsClink)
{
    m_env.ownAid = 7;
    m_env.AddActor(7).pos = { 4, 0, 1 };
    auto& coin = Make(6);
    // This switches the clink on; the silent coin below leaves it out and bounces just the same.
    coin.m_intParam = 1;
    coin.m_valueA = 3;
    coin.m_baseOffset = { 10, 0, 20 };
    m_env.groundHeight = 2;
    ScopedEffectRandom random({ 1 });
    Steps(1);
    EXPECT_EQ(coin.m_valueA, -2.0f); // 3 / -1.5
    ASSERT_EQ(m_env.waves.size(), 1u);
    const auto& wave = m_env.waves[0];
    EXPECT_EQ(wave.name, "effect\\EF_Coin2.wav");
    // The sound's place is relative to the player's actor: 10 - 4 = 6 in x and 20 - 1 = 19 in z.
    EXPECT_EQ(wave.x, 6.0f);
    EXPECT_EQ(wave.y, 0.0f);
    EXPECT_EQ(wave.z, 19.0f);
    EXPECT_EQ(wave.maxDistance, 250);
    EXPECT_EQ(wave.minDistance, 40);
    EXPECT_EQ(wave.volumeFactor, 1.0f);
    Steps(1); // rising: no bounce
    EXPECT_EQ(m_env.waves.size(), 1u);

    auto& silent = Make(6);
    silent.m_valueA = 3;
    Steps(1);
    EXPECT_EQ(silent.m_valueA, -2.0f);
    EXPECT_EQ(m_env.waves.size(), 1u);

    // The coin still bounces, but the wave count must stay at 1.
    m_env.actors.clear(); // no player: nothing heard
    auto& alone = Make(6);
    alone.m_intParam = 1;
    alone.m_valueA = 3;
    ScopedEffectRandom more({ 0 });
    Steps(1);
    EXPECT_EQ(m_env.waves.size(), 1u);
}

TEST_F(PrimSprites, OrbitRadiusKeys)
{
    auto& prim = Make(7);
    prim.m_radiusKeys = 1;
    prim.m_radiusSpeed = 1;
    prim.m_keyFrames = { 10 };
    prim.m_keyValues = { 2 };
    prim.m_keyValues2 = { 0 };
    // Counters 0 to 9 come before the key at 10, so the radius has grown by 1 ten times.
    Steps(10);
    EXPECT_EQ(prim.m_radiusSpeed, 1.0f);
    EXPECT_EQ(prim.m_radius, 10.0f);
    Steps(1);
    EXPECT_EQ(prim.m_radiusSpeed, 2.0f);
    Steps(1);
    // The step that reaches the key still grows the radius by the old speed, and the new one
    // counts from the step after: 10 + 1 + 2 = 13.
    EXPECT_EQ(prim.m_radius, 13.0f);
    EXPECT_NEAR(prim.m_pos[2], 13.0f, 1e-4); // angle 0: the heading runs along z

    // Radius keys are switched on with empty key lists: the speed must stay as it is and the key
    // index must not advance.
    auto& empty = Make(7);
    empty.m_radiusKeys = 1;
    empty.m_radiusSpeed = 1;
    Steps(3);
    EXPECT_EQ(empty.m_radiusSpeed, 1.0f);
    EXPECT_EQ(empty.m_keyIndex, 0);
}

TEST_F(PrimSprites, SpiralKeepsItsArmAndMovesBackward)
{
    auto& prim = Make(8);
    prim.m_axis = { 0, 0, 1 };
    prim.m_pitch = 5;
    prim.m_rollSpeed = 0;
    prim.m_speed = 1;
    for (int i = 0; i < 4; ++i) {
        // With the roll speed at 0, the roll is set by hand to try the arm at 0, 40, 80 and 120.
        prim.m_roll = float(40 * i);
        Steps(1);
        // The arm, held in m_jitter, keeps the length given by m_pitch and stays at right angles
        // to the z axis, whatever the roll.
        EXPECT_NEAR(std::hypot(prim.m_jitter[0], prim.m_jitter[1], prim.m_jitter[2]), 5.0f, 1e-4) << i;
        EXPECT_NEAR(prim.m_jitter[2], 0.0f, 1e-5) << i;
    }
    EXPECT_EQ(prim.m_offset[2], -4.0f); // the heading points backward
}

TEST_F(PrimSprites, SetPointKinds)
{
    m_master.position = { 1, 2, 3 };
    auto& fixed = Make(46);
    fixed.m_part[0].state = 1;
    fixed.m_part[0].quad.p[2] = { 7, 8, 9 };
    Steps(1);
    // The part's own point is used as it stands; the master's position is not added.
    EXPECT_EQ(fixed.m_pos, (std::array<float, 3> { 7, 8, 9 }));

    auto& bound = Make(51, 0x20);
    m_env.yaw = 30;
    bound.m_dirAngle = 100;
    bound.m_part[0].state = 1;
    // While this byte is set the sprite sits on the master; once it is cleared below, the next
    // step goes back to the part's point.
    bound.m_part[0].bytes[4] = 1;
    bound.m_part[0].quad.p[2] = { 7, 8, 9 };
    Steps(2);
    EXPECT_EQ(bound.m_pos, m_master.position);
    EXPECT_EQ(bound.m_part[0].age, 2);
    // The direction angle less the camera's yaw: 100 - 30.
    EXPECT_EQ(bound.m_roll, 70.0f); // faces the camera
    bound.m_part[0].bytes[4] = 0;
    Steps(1);
    EXPECT_EQ(bound.m_pos, (std::array<float, 3> { 7, 8, 9 }));
}

TEST_F(PrimSprites, SwayingPaths)
{
    m_master.position = { 100, 0, 100 };
    auto& falling = Make(40);
    falling.m_part[0].state = 1;
    falling.m_part[0].size = 4;
    // It starts 2 above the master's height with a fall of 4 a step, so it restarts within this
    // single step.
    falling.m_part[0].quad.p[2] = { 100, -2, 100 };
    // Oscillator values 0: new targets 359 without a draw; then the restart's two draws.
    ScopedEffectRandom random({ 250, 20 });
    Steps(1);
    EXPECT_EQ(falling.m_pos, (std::array<float, 3> { 200, -200, -30 }));
    EXPECT_EQ(random.Draws(), 2u);
    EXPECT_EQ(falling.m_part[0].params[1], 359.0f);

    auto& rising = Make(124);
    rising.m_part[0].state = 1;
    rising.m_part[0].size = 1;
    rising.m_alpha = 10;
    std::vector<float> alphas;
    for (int i = 0; i < 3; ++i) {
        Steps(1);
        alphas.push_back(rising.m_alpha);
    }
    // Alpha loses 3 a step, but the third step gives 0 and not 4 - 3 = 1: a small remainder is cut
    // off.
    EXPECT_EQ(alphas, (std::vector<float> { 7, 4, 0 }));
    EXPECT_EQ(rising.m_pos[1], -3.0f);
}

TEST_F(PrimSprites, CirclingFacesByItsFlightAndSurvivesASpeedOfZero)
{
    struct SCase {
        int index;
        float yaw;
        int action;
    };
    // Index plus yaw picks the action: 175 and 360 give 0, while 180 and 359 give 6, so the half
    // turn from 180 up to but not including 360 shows action 6.
    for (const SCase c : { SCase { 170, 5, 0 }, SCase { 170, 10, 6 }, SCase { 300, 59, 6 }, SCase { 300, 60, 0 } }) {
        m_env.yaw = c.yaw;
        auto& prim = Make(84);
        prim.m_part[0].state = 1;
        // One less than the index wanted, because the step first advances it by the speed of 1.
        prim.m_part[0].index = std::int16_t(c.index - 1);
        prim.m_part[0].bytes[0] = 1;
        Steps(1);
        EXPECT_EQ(prim.m_curAction, c.action) << c.index << " " << c.yaw;
    }

    for (const int speed : { 0, -3 }) {
        auto& prim = Make(84);
        prim.m_part[0].state = 1;
        prim.m_part[0].age = 2599;
        prim.m_part[0].param = 10;
        // The speed is kept in an unsigned byte, so -3 is stored as 253 and has to be read back
        // through SignedByte.
        prim.m_part[0].bytes[0] = std::uint8_t(speed);
        prim.m_alpha = 100;
        Steps(400);
        // The age counts on to 2599 + 400 whatever the speed, and by then the fade has begun and
        // the stored speed is no longer negative.
        EXPECT_EQ(prim.m_part[0].age, 2999) << speed;
        EXPECT_LT(prim.m_alpha, 100.0f) << speed;
        EXPECT_GE(SignedByte(prim.m_part[0].bytes[0]), 0) << speed;
        EXPECT_TRUE(std::isfinite(prim.m_pos[0])) << speed;
    }
}

TEST_F(PrimSprites, RisingPresetElevenStaysHiddenAndPlaysFramesToFifteen)
{
    auto& prim = Make(85);
    prim.m_part[0].state = 1;
    prim.m_part[0].bytes[0] = 11;
    for (int i = 0; i < 49; ++i) {
        Steps(1);
        ASSERT_EQ(prim.m_alpha, 0.0f) << i;
    }
    Steps(100);
    EXPECT_EQ(prim.m_curMotion, 15);
    // 149 steps of 0.1 upwards, so the 49 hidden steps rise as well.
    EXPECT_NEAR(prim.m_pos[1], -14.9f, 1e-3);
}
