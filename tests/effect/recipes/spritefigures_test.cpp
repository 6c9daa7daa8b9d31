// Sprite figures: the launch schedules of the eight routines, the spark circle's directions,
// the flying sprites' aim, look and view-sector actions, the mavka copies, the summoned
// figures standing on the ground, and the looping digital-space sprite that keeps itself and its
// effect alive.
#include "effectsprites.h"
#include "routinefixture.h"

#include "3dlib/trigtables.h"
#include "effect/recipes/spritefigures.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/slopedworld.h"
#include "effect/support/waverecorder.h"

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Routine = std::function<void(CQenEffect&)>;

// Tests the routines that launch sprite figures by calling them once per frame on an effect and
// inspecting the primitives each call added. A table first fixes on which frames each routine
// launches; the later tests look at the geometry, colours, actions and random draws of the single
// routines. Scripted random values make placement and look repeatable, and the number of draws is
// checked where the order of drawing matters. The last two tests cover the digital-space sprite,
// once through a launched effect stepped by the world and once by a direct call on an effect that
// has no primitive.
class SpriteFiguresTest : public RoutineFixture {
protected:
    void SetUp() override
    {
        RoutineFixture::SetUp();
        // Expected positions below are computed with GetSin and GetCos, so the tables have to be
        // filled before any test body runs.
        BuildTrigTables();
    }

    // The kinds launched on each frame 0..frames-1 of one effect (calling the routine once a
    // frame, as the effect's step does).
    std::vector<std::vector<int>> KindsPerFrame(const Routine& routine, int frames)
    {
        // One effect serves all the frames, so a routine that keeps state on its effect between
        // calls is seen as it would run in play.
        CQenEffect& effect = FreshEffect();
        // The punches and volleys fly toward this point, so it must differ from the master's
        // position to give them a distance and a heading.
        effect.m_launchVec = { kMasterPos[0] + 60, 0, kMasterPos[2] + 30 };
        std::vector<std::vector<int>> kinds;
        for (int frame = 0; frame < frames; ++frame) {
            std::vector<int> launched;
            for (const CEffectPrim* prim : CallAt(effect, frame, routine)) {
                launched.push_back(prim->m_kind);
            }
            kinds.push_back(std::move(launched));
        }
        return kinds;
    }

    // A fresh effect aimed at a target point 60 to the side and 30 ahead of the master.
    CQenEffect& AimedEffect()
    {
        CQenEffect& effect = FreshEffect();
        effect.m_launchVec = { kMasterPos[0] + 60, 0, kMasterPos[2] + 30 };
        return effect;
    }
};

TEST_F(SpriteFiguresTest, EachRoutineLaunchesItsKindOnItsFrames)
{
    // Expands ranges with both ends included: { 0, 3 }, { 6, 9 } becomes 0, 1, 2, 3, 6, 7, 8, 9.
    const auto frames = [](std::initializer_list<std::pair<int, int>> ranges) {
        std::vector<int> listed;
        for (const auto& [first, last] : ranges) {
            for (int frame = first; frame <= last; ++frame) {
                listed.push_back(frame);
            }
        }
        return listed;
    };
    const struct {
        const char* name;
        Routine routine;
        int kind;
        std::vector<int> launchFrames; // one primitive on each
        // Set a few frames beyond the last expected launch, so that a routine that fails to stop
        // is caught. The volleys end on frame 15 and are stepped for 20 frames.
        int stepped;
    } cases[] = {
        { "circle 9", [](CQenEffect& e) { recipe::SpawnSpriteCircle(e, 9); }, 167, { 0, 1 }, 5 },
        { "circle 20", [](CQenEffect& e) { recipe::SpawnSpriteCircle(e, 20); }, 167, { 0, 1 }, 5 },
        { "rocket punch", &recipe::LaunchRocketPunch, 5, { 0, 2, 4, 6 }, 10 },
        { "green rocket punch", &recipe::LaunchGreenRocketPunch, 5, { 0, 2, 4, 6 }, 10 },
        { "fireball volley", &recipe::LaunchFireballVolley, 5, frames({ { 0, 3 }, { 6, 9 }, { 12, 15 } }), 20 },
        { "pale fireball volley", &recipe::LaunchPaleFireballVolley, 5, frames({ { 0, 3 }, { 6, 9 }, { 12, 15 } }),
            20 },
        { "digital space", [](CQenEffect& e) { recipe::SpawnDigitalSpace(e, 1240); }, 168, { 0 }, 5 },
        { "mavka", [](CQenEffect& e) { recipe::SpawnMavkaSprites(e, 2); }, 152, frames({ { 0, 9 } }), 12 },
        { "monsters 0", [](CQenEffect& e) { recipe::SpawnSummonedMonsters(e, 0); }, 153, frames({ { 0, 49 } }), 52 },
        { "monsters 2", [](CQenEffect& e) { recipe::SpawnSummonedMonsters(e, 2); }, 153, frames({ { 0, 9 } }), 12 },
        { "monsters 8", [](CQenEffect& e) { recipe::SpawnSummonedMonsters(e, 8); }, 153, frames({ { 0, 9 } }), 12 },
        { "monsters 9", [](CQenEffect& e) { recipe::SpawnSummonedMonsters(e, 9); }, 153, frames({ { 0, 19 } }), 22 },
        { "monsters 13", [](CQenEffect& e) { recipe::SpawnSummonedMonsters(e, 13); }, 153, frames({ { 0, 29 } }), 32 },
        { "monsters 14", [](CQenEffect& e) { recipe::SpawnSummonedMonsters(e, 14); }, 153, frames({ { 0, 29 } }), 32 },
        { "monsters 15", [](CQenEffect& e) { recipe::SpawnSummonedMonsters(e, 15); }, 153, frames({ { 0, 19 } }), 22 },
        { "monsters 40", [](CQenEffect& e) { recipe::SpawnSummonedMonsters(e, 40); }, 153, frames({ { 0, 19 } }), 22 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEffectRandom random(std::vector<int>(2000, 1));
        WaveRecorder waves;
        const std::vector<std::vector<int>> kinds = KindsPerFrame(c.routine, c.stepped);
        std::vector<int> launchFrames;
        for (int frame = 0; frame < c.stepped; ++frame) {
            const std::vector<int>& launched = kinds[std::size_t(frame)];
            if (launched.empty()) {
                continue;
            }
            launchFrames.push_back(frame);
            // Comparing the whole list checks the count as well as the kind: two primitives on one
            // frame would fail.
            EXPECT_EQ(launched, std::vector<int> { c.kind }) << frame;
        }
        EXPECT_EQ(launchFrames, c.launchFrames);
        // The row's name decides whether a wave is expected, so a new row with "volley" in its
        // name must be a routine that plays the fireball sound once.
        const bool volley = std::string(c.name).find("volley") != std::string::npos;
        ASSERT_EQ(waves.waves.size(), volley ? 1u : 0u);
        if (volley) {
            EXPECT_EQ(waves.waves[0].name, "effect\\EF_FireBall.wav");
            EXPECT_EQ((std::array<float, 3> { waves.waves[0].x, waves.waves[0].y, waves.waves[0].z }),
                (std::array<float, 3> {}))
                << "at the listener";
        }
    }
}

TEST_F(SpriteFiguresTest, TheSparkCircleTurnsFourSparksAFrameThroughEightDirections)
{
    WriteEffectSprite(root, "이팩트\\m_ef03", 1);
    WriteEffectSprite(root, "이팩트\\m_ef05", 1);
    const struct {
        int variant;
        const char* act;
        int look; // the first look byte of each spark
    } cases[] = { { 9, "이팩트\\m_ef03.act", 0 }, { 10, "이팩트\\m_ef03.act", 1 }, { 20, "이팩트\\m_ef05.act", 4 },
        { 11, "이팩트\\m_ef03.act", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        CQenEffect& effect = FreshEffect();
        // Collected over both frames on purpose: frame 0 should supply 0 to 135 degrees and frame
        // 1 should carry on with 180 to 315, which only a list kept across the calls can show.
        std::vector<int> angles;
        for (const int frame : { 0, 1 }) {
            const auto prims = CallAt(effect, frame, [&c](CQenEffect& e) { recipe::SpawnSpriteCircle(e, c.variant); });
            ASSERT_EQ(prims.size(), 1u);
            const CEffectPrim& prim = *prims[0];
            ASSERT_NE(prim.GetActName(), nullptr);
            EXPECT_EQ(std::string(prim.GetActName()), c.act);
            EXPECT_EQ(prim.m_duration, kRoutineDuration);
            EXPECT_EQ(prim.m_renderFlags, 5);
            // Only this one bit is tested; the other flag bits are left open.
            EXPECT_EQ(prim.m_flags & 0x200u, 0x200u);
            EXPECT_EQ(prim.m_frameDelay, 4);
            EXPECT_EQ(prim.m_loopFrames, 0);
            for (const SPrimPart& part : prim.m_part) {
                EXPECT_EQ(part.state, 1);
                EXPECT_FLOAT_EQ(part.params[0], 0.3f);
                EXPECT_EQ(part.bytes[0], c.look);
                // A circle of radius 5 at height -5, with the cosine on x and the sine on z. A
                // spark at 90 degrees therefore stands at about (0, -5, 5).
                const std::array<float, 3> expected { 5 * GetCos(part.index), -5, 5 * GetSin(part.index) };
                EXPECT_EQ(part.quad.p[0], expected);
                angles.push_back(part.index);
            }
        }
        EXPECT_EQ(angles, (std::vector<int> { 0, 45, 90, 135, 180, 225, 270, 315 }));
    }
}

TEST_F(SpriteFiguresTest, RocketPunchesFlyToTheTargetWithTheActionOfTheirViewSector)
{
    // The camera heading that puts the flight into each sector: 45, 135, 225 and 315 degrees.
    const struct {
        int sector;
        int action;
    } sectors[] = { { 45, 0 }, { 135, 6 }, { 225, 4 }, { 315, 2 } };
    for (const auto& s : sectors) {
        SCOPED_TRACE(s.sector);
        CQenEffect& effect = AimedEffect();
        // Measured from the target back to the effect, not along the flight. The camera is then
        // turned by whatever is missing to reach the wanted sector: if this angle were 60, sector
        // 45 would need a view angle of -15.
        const int away = GetDirAngle(effect.m_pos[0] - effect.m_launchVec[0], effect.m_pos[2] - effect.m_launchVec[2]);
        host.viewAngle = float(s.sector - away);
        std::vector<float> alphas;
        std::vector<float> greenAlphas;
        // Both punch routines run on the same effect and the same frame. That works because CallAt
        // returns only the primitives of its own call, so the plain and green punches do not get
        // mixed up.
        for (const int frame : { 0, 2, 4, 6 }) {
            const auto prims = CallAt(effect, frame, &recipe::LaunchRocketPunch);
            ASSERT_EQ(prims.size(), 1u);
            const CEffectPrim& prim = *prims[0];
            EXPECT_EQ(prim.m_curAction, s.action);
            // The extra 0x200 bit belongs to the leading punch alone; the three that follow it
            // carry just 0x100.
            EXPECT_EQ(prim.m_flags, frame == 0 ? 0x300u : 0x100u);
            alphas.push_back(prim.m_alpha);
            const auto green = CallAt(effect, frame, &recipe::LaunchGreenRocketPunch);
            ASSERT_EQ(green.size(), 1u);
            EXPECT_EQ(green[0]->m_curAction, s.action);
            EXPECT_EQ((std::array<int, 3> { green[0]->m_red, green[0]->m_green, green[0]->m_blue }),
                (std::array<int, 3> { 105, 255, 105 }));
            greenAlphas.push_back(green[0]->m_alpha);
        }
        // The leader is nearly opaque and the followers drop to 60 and then by 20 each. The green
        // ones fall by 80 from 200, so the fourth goes below zero and is expected unclamped.
        EXPECT_EQ(alphas, (std::vector<float> { 254, 60, 40, 20 }));
        EXPECT_EQ(greenAlphas, (std::vector<float> { 200, 120, 40, -40 })) << "the last as written";
    }

    // The flight: 20 frames to the target, ending within 3 units of it, turned toward it.
    CQenEffect& effect = AimedEffect();
    const auto prims = CallAt(effect, 0, &recipe::LaunchRocketPunch);
    ASSERT_EQ(prims.size(), 1u);
    const CEffectPrim& prim = *prims[0];
    // About 67.08 units, so over 20 frames the speed has a size of about 3.354. It is negative
    // because of the direction in which the flight angle is measured.
    const float distance = std::hypot(60.0f, 30.0f);
    EXPECT_EQ(prim.m_duration, 20);
    EXPECT_NEAR(prim.m_speed, -distance / 20, 1e-4);
    EXPECT_EQ(prim.m_baseOffset, (std::array<float, 3> { 0, -15, 0 }));
    EXPECT_FLOAT_EQ(prim.m_angle, -prim.m_dirAngle) << "a punch faces its flight unturned";
    EXPECT_FLOAT_EQ(prim.m_scale, 1);
    EXPECT_EQ(prim.m_frameDelay, 1);
}

TEST_F(SpriteFiguresTest, FireballVolleysFanOutInThreeColouredBursts)
{
    // Within a volley the red and green channels drop by 25 from burst to burst while blue stays
    // at 255: 55, 30, 5 for the plain volley and 155, 130, 105 for the pale one.
    const struct {
        Routine routine;
        std::array<std::array<int, 3>, 3> colors;
    } volleys[] = {
        { &recipe::LaunchFireballVolley, { { { 55, 55, 255 }, { 30, 30, 255 }, { 5, 5, 255 } } } },
        { &recipe::LaunchPaleFireballVolley, { { { 155, 155, 255 }, { 130, 130, 255 }, { 105, 105, 255 } } } },
    };
    WriteEffectSprite(root, "이팩트\\fireball", 1);
    for (const auto& volley : volleys) {
        CQenEffect& effect = AimedEffect();
        std::array<float, 3> headings {};
        for (int burst = 0; burst < 3; ++burst) {
            for (int step = 0; step < 4; ++step) {
                // Bursts start 6 frames apart and last 4, so burst 1 covers frames 6 to 9. Inside
                // a burst the alpha falls by 40 a frame: 200, 160, 120, 80.
                const auto prims = CallAt(effect, 6 * burst + step, volley.routine);
                ASSERT_EQ(prims.size(), 1u);
                const CEffectPrim& prim = *prims[0];
                ASSERT_NE(prim.GetActName(), nullptr);
                EXPECT_EQ(std::string(prim.GetActName()), "이팩트\\fireball.act");
                EXPECT_EQ((std::array<int, 3> { prim.m_red, prim.m_green, prim.m_blue }), volley.colors[std::size_t(burst)]);
                EXPECT_FLOAT_EQ(prim.m_alpha, float(200 - 40 * step));
                EXPECT_EQ(prim.m_renderFlags, 5);
                EXPECT_EQ(prim.m_flags, 0x120u);
                // The picture turns along the flight: its facing becomes 180 minus the heading.
                EXPECT_NEAR(prim.m_dirAngle, 180 + prim.m_angle, 1e-3);
                // Each step of a burst overwrites the entry, so the comparison after the loops
                // uses the last fireball of each burst. The sign is turned because the sprite's
                // angle is the negated heading.
                headings[std::size_t(burst)] = -prim.m_angle;
            }
        }
        EXPECT_NEAR(headings[1], headings[0] - 5, 1e-3) << "5 degrees to one side";
        EXPECT_NEAR(headings[2], headings[0] + 5, 1e-3) << "and 5 to the other";
    }
}

TEST_F(SpriteFiguresTest, MavkaCopiesWanderAtRandomAnglesWithTheirLook)
{
    WriteEffectSprite(root, "몬스터\\mavka", 1);
    // Twelve angles for each of four copies makes 48 values. They are all different, so an angle
    // stored in the wrong slot or copy is noticed.
    std::vector<int> script(48);
    for (std::size_t i = 0; i < script.size(); ++i) {
        script[i] = int(i) + 355; // 355..402: the angles wrap past 359
    }
    ScopedEffectRandom random(script);
    CQenEffect& effect = FreshEffect();
    const auto prims = CallAt(effect, 0, [](CQenEffect& e) { recipe::SpawnMavkaSprites(e, 2); });
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(random.Draws(), 48u) << "twelve angles for each of the four copies";
    const CEffectPrim& prim = *prims[0];
    ASSERT_NE(prim.GetActName(), nullptr);
    EXPECT_EQ(std::string(prim.GetActName()), "몬스터\\mavka.act");
    EXPECT_FLOAT_EQ(prim.m_scale, 0.3f);
    EXPECT_FLOAT_EQ(prim.m_alpha, 0);
    EXPECT_EQ(prim.m_frameDelay, 8);
    EXPECT_EQ(prim.m_duration, kRoutineDuration);
    EXPECT_EQ(prim.m_curAction, 0);
    for (std::size_t p = 0; p < prim.m_part.size(); ++p) {
        const SPrimPart& part = prim.m_part[p];
        EXPECT_EQ(part.state, 1);
        EXPECT_EQ(part.bytes[0], 2);
        EXPECT_FLOAT_EQ(part.param, 2);
        for (std::size_t i = 0; i < 12; ++i) {
            // The draws fill the copies one after another. Copy 0 starts at 355 and reaches 360,
            // stored as 0, in its sixth slot; copy 1 starts with 367, stored as 7.
            EXPECT_FLOAT_EQ(part.params[i], float((355 + 12 * p + i) % 360));
        }
    }
}

TEST_F(SpriteFiguresTest, SummonedFiguresStandOnTheGroundAroundTheMaster)
{
    // On flat ground a figure placed at the master's height would look right by accident. A slope
    // makes the height differ from place to place, so the test can tell whether the ground under
    // each figure was used.
    std::unique_ptr<CWorld> sloped = LoadSlopedWorld(root, 16, 1.5f);
    ASSERT_NE(sloped, nullptr);
    host.world = sloped.get();
    sloped->CreatePlayer();
    // Kept so that the fixture gets its own master back at the end; the replacement is owned by
    // the sloped world and goes away with it.
    CAbleToMakeEffect* const harnessMaster = master;
    master = static_cast<CAbleToMakeEffect*>(sloped->AddActor(std::make_unique<StandingActor>(std::array<float, 3> { 5, 0, 5 })));
    WriteEffectSprite(root, "몬스터\\ginseng_bullet", 1);

    // r(3) for the second part's byte, then r8 for the direction: 2 and 5.
    std::vector<int> script;
    for (int n = 0; n < 30; ++n) {
        script.insert(script.end(), { 2, 5 });
    }
    ScopedEffectRandom random(script);
    CQenEffect& effect = FreshEffect();
    // The figures are launched on different frames but must finish together, so the one from frame
    // n gets 400 - n frames: the first 400, the thirtieth 371.
    effect.SetDuration(400);
    std::vector<int> angles;
    std::vector<float> radii;
    // One call more than there are figures, to show that the thirty-first launches nothing.
    for (int n = 0; n < 31; ++n) {
        const auto prims = CallAt(effect, n, [](CQenEffect& e) { recipe::SpawnSummonedMonsters(e, 13); });
        if (n == 30) {
            EXPECT_TRUE(prims.empty()) << "thirty figures";
            break;
        }
        ASSERT_EQ(prims.size(), 1u) << n;
        const CEffectPrim& prim = *prims[0];
        EXPECT_EQ(prim.m_duration, 400 - n) << "all end with the effect";
        const float dx = prim.m_pos[0] - 5;
        const float dz = prim.m_pos[2] - 5;
        // Rounded to three decimals to drop the float noise that the sine and cosine products
        // leave in the distance.
        radii.push_back(std::round(std::hypot(dx, dz) * 1000) / 1000);
        // The angle is counted from +z toward +x, hence dx as the first argument. Adding 360
        // before the remainder moves negative results into 0 to 359: figure 20 gives -120 and
        // becomes 240.
        angles.push_back(int(std::lround(std::atan2(dx, dz) * 180 / 3.14159265) + 360) % 360);
        EXPECT_FLOAT_EQ(prim.m_pos[1], sloped->Attr()->GetHeight(prim.m_pos[0], prim.m_pos[2]));
        EXPECT_LT(prim.m_pos[1], 0) << "below the master's height on the slope";
        EXPECT_FLOAT_EQ(prim.m_scale, (std::array<float, 3> { 0.9f, 1.0f, 1.1f })[std::size_t(n % 3)]);
        EXPECT_EQ(prim.m_part[0].state, 1);
        EXPECT_EQ(prim.m_part[1].state, 0);
        EXPECT_EQ(prim.m_part[0].bytes[0], 13);
        EXPECT_EQ(prim.m_part[0].bytes[2], 0);
        // The first value of each scripted pair lands in the second part's byte and the second
        // value becomes the action, which is why every figure here shows 2 and 5.
        EXPECT_EQ(prim.m_part[1].bytes[1], 2);
        EXPECT_FLOAT_EQ(prim.m_alpha, 0);
        EXPECT_EQ(prim.m_frameDelay, 3);
        EXPECT_EQ(prim.m_curAction, 5);
        ASSERT_NE(prim.GetActName(), nullptr);
        EXPECT_EQ(std::string(prim.GetActName()), "몬스터\\ginseng_bullet.act");
    }
    for (int n = 0; n < 30; ++n) {
        // Thirty figures at 12 degrees close the full circle, while their distance cycles through
        // 8, 15 and 22, so neighbours stand on different rings.
        EXPECT_EQ(angles[std::size_t(n)], 12 * n) << n;
        EXPECT_FLOAT_EQ(radii[std::size_t(n)], (std::array<float, 3> { 8, 15, 22 })[std::size_t(n % 3)]) << n;
    }
    // Two draws for each of the thirty figures, 60 in all. The extra call must therefore not have
    // drawn anything either.
    EXPECT_EQ(random.Draws(), script.size());

    sloped.reset();
    // The fixture must point at its own world and master again before teardown, as the ones used
    // here no longer exist.
    host.world = &world;
    master = harnessMaster;
}

TEST_F(SpriteFiguresTest, SummonedFiguresTakeTheirVariantsPlacementLookAndAction)
{
    const struct {
        int variant;
        int frame;
        // The values in the order the routine draws them. The list has exactly as many as the
        // variant needs, so a new or moved draw in the routine shifts every later value and
        // requires this table to change.
        std::vector<int> script;
        float radius;
        // Apart from variant 0, which draws its direction, the angle follows from the frame: one
        // turn divided by the number of figures. Ten figures stand 36 degrees apart, so variant 2
        // on frame 3 is at 108; variant 9 has twenty at 18 degrees, so frame 3 is at 54.
        int angle;
        float scale;
        // The look byte need not equal the variant: 4, 5 and 10 all expect 4, and 12, 14 and 15
        // share 8 with variant 8.
        int look;
        int lookTwo;
        // Some variants draw their period too. For variants 2 and 8 the second scripted value, 2,
        // is added to 6 and gives 8.
        int period;
        // Where a direction is drawn, it is added to the first action of a group of eight: a last
        // draw of 3 on base 32 gives 35 for the flames, and 1 on base 16 gives 17 for variant 9.
        int action;
    } cases[] = {
        // Random direction 100 and radius 5 + 20; part byte, no period draw, action 0.
        { 0, 4, { 100, 20, 1 }, 25, 100, 0.7f, 0, 0, 4, 0 },
        { 2, 3, { 1, 2, 7 }, 40, 108, 0.6f, 2, 0, 8, 7 },
        // The succubus picks one of three action rows, then a direction.
        { 4, 1, { 0, 1, 1, 3 }, 40, 36, 1.0f, 4, 0, 7, 51 },
        { 5, 0, { 0, 0, 0 }, 40, 0, 1.0f, 4, 0, 6, 0 },
        { 8, 2, { 0, 2, 6 }, 40, 72, 1.0f, 8, 0, 8, 54 },
        { 9, 3, { 0, 1 }, 24, 54, 0.95f, 9, 0, 4, 17 },
        { 9, 4, { 0, 1 }, 12, 72, 0.85f, 9, 0, 4, 17 },
        // Flames: the scale draws first; 0.03 x 10 + 0.5 on odd frames.
        { 10, 1, { 10, 0, 3 }, 12, 18, 0.8f, 4, 0, 4, 35 },
        { 11, 2, { 0, 0, 3 }, 6, 36, 0.4f, 6, 0, 4, 35 },
        { 12, 2, { 0, 0, 3 }, 6, 36, 0.4f, 8, 0, 4, 35 },
        { 14, 4, { 0 }, 14, 48, 0.65f, 8, 0, 4, 0 },
        { 15, 1, { 4, 0, 2 }, 10, 18, 2.2f, 8, 1, 4, 2 },
        { 15, 2, { 0, 0, 2 }, 4, 36, 1.5f, 8, 1, 4, 2 },
        { 17, 1, { 0, 0, 0 }, 12, 18, 0.5f, 17, 0, 4, 32 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        SCOPED_TRACE(c.frame);
        ScopedEffectRandom random(c.script);
        // Each row starts from an effect with no earlier frames, so the placement has to come from
        // the frame counter and the draws, not from figures launched before.
        CQenEffect& effect = FreshEffect();
        const auto prims = CallAt(effect, c.frame, [&c](CQenEffect& e) { recipe::SpawnSummonedMonsters(e, c.variant); });
        ASSERT_EQ(prims.size(), 1u);
        // An exact count, because a draw too many or too few would put the following random values
        // out of step.
        EXPECT_EQ(random.Draws(), c.script.size());
        const CEffectPrim& prim = *prims[0];
        const float dx = prim.m_pos[0] - kMasterPos[0];
        const float dz = prim.m_pos[2] - kMasterPos[2];
        EXPECT_NEAR(std::hypot(dx, dz), c.radius, 1e-3);
        // Sine on x and cosine on z, so angle 0 points along +z. The spark circle above uses them
        // the other way round.
        EXPECT_NEAR(dx, c.radius * GetSin(c.angle), 1e-3);
        EXPECT_NEAR(dz, c.radius * GetCos(c.angle), 1e-3);
        EXPECT_FLOAT_EQ(prim.m_pos[1], 0) << "no map: the ground at 0";
        EXPECT_NEAR(prim.m_scale, c.scale, 1e-5);
        EXPECT_EQ(prim.m_part[0].bytes[0], c.look);
        EXPECT_EQ(prim.m_part[0].bytes[2], c.lookTwo);
        EXPECT_EQ(prim.m_frameDelay, c.period);
        EXPECT_EQ(prim.m_curAction, c.action);
    }
}

TEST_F(SpriteFiguresTest, DigitalSpaceOutlivesItsDurationWithOnePrimitive)
{
    UseRecipe([](CQenEffect& effect) {
        recipe::SpawnDigitalSpace(effect, 1240);
        return true;
    });
    CQenEffect* effect = Launch(kRoutineId);
    ASSERT_NE(effect, nullptr);
    effect->SetDuration(1240);
    // Kept because the effect pointer must not be followed if the world has removed the effect.
    // Looking the id up first makes the later reads through the pointer valid.
    const std::uint64_t id = effect->ObjectId();
    // Just over four times the duration of 1240, so both the effect and its primitive must have
    // been wound back repeatedly to be alive at the end.
    Step(5000);
    ASSERT_NE(world.FindObject(id), nullptr);
    ASSERT_EQ(effect->m_primList.size(), 1u);
    const CEffectPrim& prim = *effect->m_primList.front();
    EXPECT_EQ(prim.m_kind, 168);
    EXPECT_EQ(prim.m_renderFlags, 521);
    // Both counters are below the duration after 5000 steps, which shows they were reset and not
    // merely ignored.
    EXPECT_LT(prim.m_counter, 1240);
    EXPECT_LT(effect->m_frameCount, 1240);
}

TEST_F(SpriteFiguresTest, DigitalSpaceWithoutItsPrimitiveOnlyWindsTheEffectBack)
{
    CQenEffect& effect = FreshEffect();
    effect.SetDuration(1240);
    // The last frame before the duration of 1240 is reached, where the wind-back has to happen.
    // With the start frame long past and no primitive in the list, the call resets the counter to
    // 0 and does not launch a replacement itself.
    effect.m_frameCount = 1239;
    recipe::SpawnDigitalSpace(effect, 1240);
    EXPECT_EQ(effect.m_frameCount, 0);
    EXPECT_TRUE(effect.m_primList.empty());
}

} // namespace
