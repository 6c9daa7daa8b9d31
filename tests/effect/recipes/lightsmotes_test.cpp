// Light points, notes, debris, the strike light, weather particles, snow, motes and dust.
#include "effect/support/recipecall.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"

#include "3dlib/trigtables.h"
#include "effect/recipes/lightsmotes.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Calls the light, note, mote, dust and weather routines on effects made by hand and inspects the
// primitives left in the effect's list. Schedules are found by setting the frame counter and
// watching that list grow, while the other tests look closely at the parts of a single launch.
// Scripted draws make positions exact, and a wave recorder catches sounds where they matter. The
// trigonometry tables are built before each test, after the harness has set up its world.
class LightsMotesTest : public RecipeCallHarness {
protected:
    void SetUp() override
    {
        RecipeCallHarness::SetUp();
        BuildTrigTables();
    }
    // The frames below `frames` on which the routine launched, with the kinds launched.
    static std::vector<int> LaunchFrames(CQenEffect& effect, int frames, const std::function<void(CQenEffect&)>& routine)
    {
        std::vector<int> at;
        for (int frame = 0; frame < frames; ++frame) {
            effect.m_frameCount = frame;
            // Launched primitives stay in the list between calls, so a change in its size marks a
            // launch. Several launches on one frame still give one entry.
            const std::size_t before = effect.m_primList.size();
            routine(effect);
            if (effect.m_primList.size() != before) {
                at.push_back(frame);
            }
        }
        return at;
    }
};

TEST_F(LightsMotesTest, WeatherParametersAreDecodedSafely)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct SCase {
        const char* name;
        // Spread, wind and colour, in the order they arrive in m_msgParam.
        std::array<float, 3> params;
        float spreadAfter;
        int wind;
        std::array<int, 3> digits;
    };
    // The colour is read as three pairs of decimal digits from the right: 1234567 gives 23, 45 and
    // 67. Negative and NaN count as 0, and a huge value stops at 4294967295, whose last six digits
    // give 96, 72 and 95. A spread of 0 becomes 10 and is written back. Wind is reduced by full
    // turns with its sign kept, so 450 becomes 90 and -90 stays.
    const SCase cases[] = {
        { "none", { 0, 0, 0 }, 10, 0, { 0, 0, 0 } },
        { "colour", { 20, 0, 1234567 }, 20, 0, { 23, 45, 67 } },
        { "negative", { 10, 0, -5 }, 10, 0, { 0, 0, 0 } },
        { "nan", { 10, 0, nan }, 10, 0, { 0, 0, 0 } },
        { "huge", { 10, 0, 1e20f }, 10, 0, { 96, 72, 95 } },
        { "wind 450", { 10, 450, 0 }, 10, 90, { 0, 0, 0 } },
        { "wind -90", { 10, -90, 0 }, 10, -90, { 0, 0, 0 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Not a drop (1), then each particle at x 22 + 10, y 0, z 5 + 0 before the turn.
        ScopedEffectRandom random(std::vector<int>(200, 1));
        CQenEffect& effect = Effect(100);
        effect.m_msgParam = { c.params[0], c.params[1], c.params[2], 0 };
        recipe::SpawnWeatherParticles(effect);
        EXPECT_EQ(effect.m_msgParam[0], c.spreadAfter);
        ASSERT_EQ(effect.m_primList.size(), 1u);
        const CEffectPrim& prim = *effect.m_primList[0];
        EXPECT_EQ(prim.m_kind, 150);
        EXPECT_EQ(prim.TextureAt(0)->Name(), "effect\\freeze_a_small.bmp");
        // Size and position both scale with the spread; at 20, g is 2, so the size is 9 and the
        // offset before the turn is (-42, -8).
        const float g = c.spreadAfter / 10;
        for (const SPrimPart& part : prim.m_part) {
            EXPECT_EQ(part.spin, c.wind);
            EXPECT_EQ(part.shortParam, int(c.spreadAfter));
            EXPECT_EQ((std::array<int, 3> { part.bytes[10], part.bytes[11], part.bytes[12] }), c.digits);
            EXPECT_EQ(part.bytes[0], 2);
            EXPECT_FLOAT_EQ(part.param, 4.5f * g);
            // x = -21 g, z = -4 g turned by the wind.
            const float x = -21 * g;
            const float z = -4 * g;
            const float w = float(c.wind) * 3.14159265f / 180;
            // With g = 1 and a wind of 90, the offset (-21, -4) turns to (4, -21). The tolerance
            // absorbs rounding in the sine and cosine.
            EXPECT_NEAR(part.quad.p[2][0], x * std::cos(w) - z * std::sin(w), 1e-3f);
            EXPECT_NEAR(part.quad.p[2][2], x * std::sin(w) + z * std::cos(w), 1e-3f);
            // A NaN colour must not find its way into the geometry.
            EXPECT_TRUE(std::isfinite(part.quad.p[1][1]));
        }
    }
    // Weather launches on frame 0 only, so a call on frame 1 adds nothing.
    CQenEffect& later = Effect(100);
    later.m_frameCount = 1;
    recipe::SpawnWeatherParticles(later);
    EXPECT_TRUE(later.m_primList.empty());
}

TEST_F(LightsMotesTest, SchedulesOfTheRepeatingRoutines)
{
    ScopedEffectRandom random(std::vector<int>(5000, 3));
    struct SCase {
        const char* name;
        std::function<void(CQenEffect&)> routine;
        int frames;
        std::vector<int> want;
    };
    std::vector<int> debris;
    // One hundred launches, 0 to 990. The case runs to frame 1009, so a launch on 1000 would show
    // up as one too many.
    for (int frame = 0; frame <= 990; frame += 10) {
        debris.push_back(frame);
    }
    const SCase cases[] = {
        { "snow", [](CQenEffect& e) { recipe::SpawnSnowfall(e, "", 0); }, 110,
            { 0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96 } },
        { "debris", [](CQenEffect& e) { recipe::SpawnDebrisSwirl(e, "effect\\stone_part.bmp", 0); }, 1010, debris },
        { "motes", [](CQenEffect& e) { recipe::SpawnRisingMotes(e, "effect\\white02.bmp", 1); }, 30,
            { 0, 4, 8, 12, 16, 20 } },
        { "notes", [](CQenEffect& e) { recipe::LaunchMelodyNotes(e, "effect\\melody_a.bmp", 1); }, 30, { 0, 10, 20 } },
        { "sound notes", [](CQenEffect& e) { recipe::LaunchSoundNotes(e, "effect\\melody_b.bmp", 0); }, 30,
            { 0, 10, 20 } },
        { "dust", [](CQenEffect& e) { recipe::SpawnDustCloudsSmall(e); }, 30, { 0, 1 } },
        { "light burst", [](CQenEffect& e) { recipe::SpawnWhiteLightBurst(e, 0); }, 30, { 0 } },
        { "single mote", [](CQenEffect& e) { recipe::SpawnSingleMote(e, "effect\\white01.bmp", 0); }, 30, { 0 } },
        { "strike", [](CQenEffect& e) { recipe::SpawnStrikeLight(e, "effect\\whitelight.tga", 0); }, 30, { 0 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The duration is far beyond the frames called, so the gaps at the end are the routines'
        // own limits: snow stops after 96 although 104 is also called, and motes stop after 20
        // although 24 and 28 are.
        CQenEffect& effect = Effect(100000);
        EXPECT_EQ(LaunchFrames(effect, c.frames, c.routine), c.want);
    }
}

TEST_F(LightsMotesTest, RisingMotesByVariant)
{
    // Must exist before the launches, since both the silence of variant 2 and the single wave of
    // variant 1 are read from it.
    WaveRecorder waves;
    ScopedEffectRandom random(std::vector<int>(100, 0));
    CQenEffect& given = Effect(100);
    recipe::SpawnRisingMotes(given, "유저인터페이스\\item\\스패너.bmp", 2);
    ASSERT_EQ(given.m_primList.size(), 1u);
    const CEffectPrim& prim = *given.m_primList[0];
    EXPECT_EQ(prim.m_kind, 59);
    EXPECT_EQ(prim.TextureAt(0)->Name(), "유저인터페이스\\item\\스패너.bmp");
    EXPECT_EQ(prim.TextureAt(1)->Name(), "유저인터페이스\\item\\스패너.bmp");
    EXPECT_EQ(prim.m_part[0].state, 1);
    EXPECT_EQ(prim.m_part[1].state, 1);
    // Only the first two of the four parts are switched on in this variant, and both texture slots
    // hold the given picture.
    EXPECT_EQ(prim.m_part[2].state, 0);
    EXPECT_EQ(prim.m_part[3].state, 0);
    EXPECT_EQ(prim.m_part[0].quad.p[0], (std::array<float, 3> { kMasterPos[0] - 9, -6, kMasterPos[2] - 9 }));
    EXPECT_EQ(prim.m_part[0].bytes[2], 11);
    // Checked before the second launch, because the recorder keeps collecting and the count of 1
    // below has to belong to variant 1 alone.
    EXPECT_TRUE(waves.waves.empty());

    CQenEffect& drain = Effect(100);
    recipe::SpawnRisingMotes(drain, "effect\\white02.bmp", 1);
    ASSERT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(waves.waves[0].name, "effect\\흡기.wav");
    EXPECT_EQ(waves.waves[0].y, -80);
    EXPECT_EQ(drain.m_primList[0]->TextureAt(1)->Name(), "effect\\pok3.tga");
}

TEST_F(LightsMotesTest, StrikeLightAimsByTheExactIdAndFallsBackOnTheFloat)
{
    struct SCase {
        std::uint32_t exact;
        float carried;
        std::uint32_t want;
    };
    // A float near 123456789 can only hold multiples of 8, so the carried value is really
    // 123456792 and would name another target. The exact id therefore wins when it is not 0.
    // Without one the float is converted, 4321 staying 4321, and a negative value gives 0 because
    // C++ does not define its conversion to unsigned.
    for (const SCase& c : { SCase { 123456789u, 1.2345679e8f, 123456789u }, SCase { 0, 4321, 4321 },
             SCase { 0, -7, 0 } }) {
        ScopedEffectRandom random(std::vector<int>(10, 0));
        CQenEffect& effect = Effect(100);
        effect.m_launchVec[1] = c.carried;
        effect.m_launchAid[1] = c.exact;
        recipe::SpawnStrikeLight(effect, "effect\\whitelight.tga", 2);
        ASSERT_EQ(effect.m_primList.size(), 1u);
        const SPrimPart& part = effect.m_primList[0]->m_part[0];
        EXPECT_EQ(part.targetId, c.want);
        // The carried float is stored unchanged next to the id, even when the exact id was used or
        // the value is negative.
        EXPECT_EQ(part.params[10], c.carried);
        EXPECT_EQ(part.bytes[0], 2);
        EXPECT_EQ(part.quad.p[2], (std::array<float, 3> { -30, -40, 0 }));
    }
}

} // namespace
