// Electric arcs, particle swirls and stone and ice debris: the burst windows and fan angles,
// the aimed arcs, the swirl particles' flight and the debris field with its shake.
#include "routinefixture.h"

#include "appmode/modemsg.h"
#include "effect/recipes/electricarcs.h"
#include "effect/recipes/swirldebris.h"
#include "effect/support/scopedeffectrandom.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks launches that are spread over frames or come in bulk. The tests step a routine through
// frames with CallAt, gather the returned primitives into maps, sets and multisets, and compare
// the totals, so a missing, extra or doubled launch shows up. Random draws are scripted to one
// constant per test, which makes the remaining differences between primitives come from the
// routines' own counting.
class ArcsDebrisTest : public RoutineFixture { };

TEST_F(ArcsDebrisTest, BurstsFanEightArcsOverTheirFourFrames)
{
    // With every draw equal, the angles below can differ only through the fan start and the arm
    // number.
    ScopedEffectRandom random(std::vector<int>(400, 3));
    const struct {
        const char* name;
        void (*routine)(CQenEffect&, std::int32_t, int);
        // The early burst covers frames 0 to 3, the mid one 11 to 14, the late one 20 to 23, so 30
        // frames reach past the end of each.
        int firstFrame;
        float dy;
        int arc;
    } bursts[] = {
        { "early", recipe::LaunchElectricRingsEarly, 0, -5, 3 },
        { "mid", recipe::LaunchElectricRingsMid, 11, 0, 0 },
        { "late", recipe::LaunchElectricRingsLate, 20, 0, 0 },
    };
    for (const auto& b : bursts) {
        SCOPED_TRACE(b.name);
        CQenEffect& effect = FreshEffect();
        std::map<int, int> launchesByFrame;
        // A multiset, because each angle must appear a set number of times; a plain set would hide
        // doubles and gaps.
        std::multiset<int> angles;
        for (int frame = 0; frame < 30; ++frame) {
            // As the tables call it: twice per frame, fan starts 0 and 180.
            for (const int fan : { 0, 180 }) {
                // 0x00050000 holds 5 in its upper 16 bits, the same 5 that each part is expected
                // to carry as its yaw.
                for (const CEffectPrim* prim : CallAt(effect, frame, [&](CQenEffect& e) { b.routine(e, 0x00050000, fan); })) {
                    // An entry appears only for a frame that launched something, so comparing the
                    // whole map also proves that the other frames stayed silent.
                    ++launchesByFrame[frame];
                    EXPECT_EQ(prim->m_kind, 101);
                    EXPECT_EQ(prim->TextureAt(0)->Name(), "effect\\elec1.tga");
                    for (const SPrimPart& part : prim->m_part) {
                        angles.insert(part.shortParam);
                        EXPECT_EQ(part.state, 1);
                        EXPECT_EQ(part.spin, b.arc);
                        EXPECT_EQ(part.yaw, 5);
                        EXPECT_FLOAT_EQ(part.size, 0.1f);
                        EXPECT_FLOAT_EQ(part.quad.p[1][0], 0.03f);
                        EXPECT_FLOAT_EQ(part.quad.p[1][1], 20);
                        EXPECT_FLOAT_EQ(part.quad.p[0][1], kMasterPos[1] + b.dy);
                    }
                }
            }
        }
        const std::map<int, int> expected { { b.firstFrame, 2 }, { b.firstFrame + 1, 2 }, { b.firstFrame + 2, 2 },
            { b.firstFrame + 3, 2 } };
        EXPECT_EQ(launchesByFrame, expected);
        // Each frame's two fans give the eight angles 0, 45, ... 315.
        std::multiset<int> eightFourTimes;
        // Two launches of four parts on each of four frames make 32 angles: eight directions, four
        // times each.
        for (int i = 0; i < 4; ++i) {
            for (int angle = 0; angle < 360; angle += 45) {
                eightFourTimes.insert(angle);
            }
        }
        EXPECT_EQ(angles, eightFourTimes);
    }
}

TEST_F(ArcsDebrisTest, AimedArcsTurnTowardTheLaunchPoint)
{
    ScopedEffectRandom random(std::vector<int>(8, 5));
    const struct {
        std::array<float, 3> launch;
        int angle;
    } cases[] = {
        { { kMasterPos[0] + 10, 0, kMasterPos[2] }, 0 },
        // The launch point on the effect: a zero direction, which answers 180.
        { kMasterPos, 180 },
    };
    for (const auto& c : cases) {
        CQenEffect& effect = FreshEffect();
        effect.m_launchVec = c.launch;
        const auto prims = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchElectricArcs(e, 0, 0); });
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_EQ(prims[0]->m_kind, 102);
        for (std::size_t k = 0; k < 4; ++k) {
            const SPrimPart& part = prims[0]->m_part[k];
            EXPECT_EQ(part.shortParam, c.angle);
            // Even parts carry 0 and odd parts 180, so neighbouring arcs are turned half a circle
            // against each other.
            EXPECT_FLOAT_EQ(part.params[0], k % 2 == 0 ? 0 : 180);
            EXPECT_FLOAT_EQ(part.quad.p[1][0], 0.25f);
            EXPECT_EQ(part.quad.p[0], kMasterPos);
        }
        // The same effect on frame 1 launches nothing, so one call on frame 0 is the whole output.
        EXPECT_TRUE(CallAt(effect, 1, [](CQenEffect& e) { recipe::LaunchElectricArcs(e, 0, 0); }).empty());
    }
}

TEST_F(ArcsDebrisTest, DebrisFieldOfStoneAndIceWithOneShake)
{
    // All draws are 25, so the differing positions counted below cannot come from chance.
    ScopedEffectRandom random(std::vector<int>(300, 25));
    CQenEffect& effect = FreshEffect();
    // Messages sent before the routine are left out by counting from here; the fixture's host
    // keeps one list for the whole test.
    const std::size_t sentBefore = host.sent.size();
    const auto chips = CallAt(effect, 0, recipe::LaunchStoneIceDebris);
    ASSERT_EQ(chips.size(), 100u);
    std::map<std::string, int> textures;
    std::set<std::pair<float, float>> points;
    for (const CEffectPrim* chip : chips) {
        EXPECT_EQ(chip->m_kind, 117);
        EXPECT_EQ(chip->m_duration, 250);
        EXPECT_EQ(chip->m_fadeOutFrame, 240);
        EXPECT_FLOAT_EQ(chip->m_scale, 3.25f);
        EXPECT_FLOAT_EQ(chip->m_angle, 25);
        EXPECT_FLOAT_EQ(chip->m_pitch, 85);
        EXPECT_FLOAT_EQ(chip->m_baseOffset[1], 10);
        EXPECT_EQ(chip->m_keyFrame, 12);
        EXPECT_FLOAT_EQ(chip->m_pendingSpeed, -1.2f);
        ++textures[chip->TextureAt(0)->Name()];
        // Only x and z are gathered, since the height offset is the same 10 for each chip.
        points.insert({ chip->m_baseOffset[0], chip->m_baseOffset[2] });
    }
    EXPECT_EQ(textures, (std::map<std::string, int> { { "effect\\stone.bmp", 50 }, { "effect\\ice.tga", 50 } }));
    // The 100 chips share 25 ground points, four to a point on average, and the textures split
    // them into equal halves.
    EXPECT_EQ(points.size(), 25u);
    ASSERT_EQ(host.sent.size(), sentBefore + 1);
    const auto& shake = host.sent.back();
    EXPECT_EQ(shake.message, GMSG_VIEW_SHAKE);
    EXPECT_EQ(shake.value1, 0);
    EXPECT_EQ(shake.value2, 0);
    EXPECT_EQ(shake.value3, 0);
    EXPECT_TRUE(CallAt(effect, 1, recipe::LaunchStoneIceDebris).empty());
    // The unchanged count shows that the shake belongs to frame 0 as the chips do, and is not
    // repeated while they lie there.
    EXPECT_EQ(host.sent.size(), sentBefore + 1);
}

TEST_F(ArcsDebrisTest, SwirlParticlesFlyForSixtyFramesWithTrails)
{
    ScopedEffectRandom random(std::vector<int>(200, 3));
    CQenEffect& effect = FreshEffect();
    // Much longer than the 60 frames expected of the particles, so their lifetime is seen to be
    // their own and not the effect's.
    effect.SetDuration(500);
    effect.m_launchVec = { kMasterPos[0] + 60, 0, kMasterPos[2] };
    const auto toTarget = CallAt(effect, 0, recipe::LaunchParticleSwirlToTarget);
    ASSERT_EQ(toTarget.size(), 3u);
    std::vector<float> rolls;
    for (const CEffectPrim* prim : toTarget) {
        rolls.push_back(prim->m_roll);
        EXPECT_EQ(prim->m_kind, 8);
        EXPECT_EQ(prim->m_duration, 60);
        EXPECT_EQ(prim->m_instanceCount, 7);
        // The offset is the launch point minus the master in x, here 60. Covered in the particles'
        // 60 frames, that agrees with the speed of 1 unit per frame checked below.
        EXPECT_FLOAT_EQ(prim->m_baseOffset[0], 60);
        EXPECT_FLOAT_EQ(prim->m_radius, 30);
        EXPECT_FLOAT_EQ(prim->m_speed, 1);
        EXPECT_EQ((std::array<int, 3> { prim->m_red, prim->m_green, prim->m_blue }), (std::array<int, 3> { 163, 163, 255 }));
    }
    // Order matters here: the three particles are told apart by their roll, in steps of 90.
    EXPECT_EQ(rolls, (std::vector<float> { -90, 0, 90 }));
    EXPECT_TRUE(CallAt(effect, 1, recipe::LaunchParticleSwirlToTarget).empty());

    // The burst: three per frame on frames 0..4, staying near the effect.
    CQenEffect& burst = FreshEffect();
    std::size_t launched = 0;
    // Runs to frame 7 so that three silent frames follow the last launch on frame 4.
    for (int frame = 0; frame < 8; ++frame) {
        const auto prims = CallAt(burst, frame, [](CQenEffect& e) { recipe::LaunchParticleSwirlBurst(e, 1); });
        EXPECT_EQ(prims.size(), frame <= 4 ? 3u : 0u) << frame;
        for (const CEffectPrim* prim : prims) {
            // No launch point is set for this effect, and the particles hardly travel; a tolerance
            // is used because the speed is a computed float, not an exact zero.
            EXPECT_NEAR(prim->m_speed, 0, 1e-4);
            EXPECT_EQ((std::array<int, 3> { prim->m_red, prim->m_green, prim->m_blue }), (std::array<int, 3> { 203, 203, 203 }));
        }
        launched += prims.size();
    }
    EXPECT_EQ(launched, 15u);
}

} // namespace
