// The map environment: darkening and brightening, the combined colour, the weather list and
// the rules that keep a second weather effect from starting beside an ending one.
#include "3dlib/trigtables.h"
#include "state/clientstate.h"
#include "world/mapenvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Effects launched on a pretend player: each has frames left and can be ended or removed.
class EnvRecordingEffects final : public IWeatherEffects {
public:
    Handle Launch(int effectId) override
    {
        launched.push_back(effectId);
        // Handles count up from 1 and are not reused within a test, so the tests can name an
        // effect by its launch order: framesLeft.at(2) is the second launch. The 1000 frames are
        // well above the 300 at which an effect counts as ending.
        const Handle handle = ++lastHandle;
        framesLeft[handle] = 1000;
        return handle;
    }
    bool IsRunning(Handle effect) override { return framesLeft.count(effect) != 0; }
    // at() throws for a handle that is no longer in the map, so asking about a removed effect
    // fails the test instead of adding an entry.
    int FramesLeft(Handle effect) override { return framesLeft.at(effect); }
    void EndIn(Handle effect, int frames) override { framesLeft.at(effect) = frames; }

    std::vector<int> launched;
    std::map<Handle, int> framesLeft;
    Handle lastHandle = 0;
};

class MapEnvironmentTest : public testing::Test {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        m_env.SetWeatherEffects(&m_effects);
        // The option is global state, so TearDown puts it back to 0 for the tests that follow.
        g_clientState.m_isEffectOn = 1;
    }
    void TearDown() override { g_clientState.m_isEffectOn = 0; }

    CMapEnvironment m_env;
    EnvRecordingEffects m_effects;
};

} // namespace

TEST_F(MapEnvironmentTest, StartsWithFullLightAndLightmapsOff)
{
    EXPECT_EQ(m_env.Combined(), (CMapEnvironment::Color { 1, 1, 1 }));
    EXPECT_EQ(m_env.LightFactors(), (CMapEnvironment::Color { 1, 1, 1 }));
    EXPECT_EQ(m_env.LightmapOff(), 1);
    float direction[3];
    m_env.GetLightDirection(direction);
    EXPECT_NEAR(direction[0], 0.0f, 0.01f);
    EXPECT_NEAR(direction[1], -1000.0f, 0.01f);
    EXPECT_EQ(direction[2], 0.0f);
}

TEST_F(MapEnvironmentTest, DarkeningFallsToHalfAndClimbsBackToTheTarget)
{
    m_env.SetMapColors({ 1, 1, 1 }, { 0, 0, 0 });
    m_env.DarkenOn();
    m_env.Update();
    // One update takes 0.005 off red and green; blue stays at full light.
    EXPECT_FLOAT_EQ(m_env.LightFactors()[0], 0.995f);
    EXPECT_FLOAT_EQ(m_env.LightFactors()[1], 0.995f);
    EXPECT_EQ(m_env.LightFactors()[2], 1.0f);

    int frames = 1;
    // From 1.0 to 0.5 in steps of 0.005 takes about 100 updates, and float rounding can shift that
    // by one, hence the tolerance below. The limit of 1000 ends the loop if the light never falls.
    while (m_env.LightFactors()[0] > 0.5f && frames < 1000) {
        m_env.Update();
        ++frames;
    }
    const float darkest = m_env.LightFactors()[0];
    EXPECT_GT(darkest, 0.49f);
    EXPECT_NEAR(frames, 100, 2);
    m_env.Update();
    EXPECT_EQ(m_env.LightFactors()[0], darkest) << "stops at the first value of 0.5 or less";

    m_env.SetMapColors({ 0.8f, 1.5f, 1.0f }, { 0, 0, 0 });
    m_env.SetLightFactors({ 0.5f, 0.5f, 0.5f });
    m_env.DarkenOff();
    // At 0.005 an update, red needs about 60 updates from 0.5 to 0.8 and green about 100 to 1.0,
    // so 300 leave time to show that both stop. The upper bounds allow one step past the target.
    for (int i = 0; i < 300; ++i) {
        m_env.Update();
    }
    EXPECT_GE(m_env.LightFactors()[0], 0.8f);
    EXPECT_LE(m_env.LightFactors()[0], 0.805f + 1e-4f);
    EXPECT_GE(m_env.LightFactors()[1], 1.0f) << "the climb stops at min(1, target)";
    EXPECT_LE(m_env.LightFactors()[1], 1.005f + 1e-4f);
}

TEST_F(MapEnvironmentTest, CombinedColourMixesAmbientAndFactors)
{
    m_env.SetMapColors({ 1, 1, 1 }, { 0.3f, 0.3f, 0.3f });
    m_env.Update();
    EXPECT_EQ(m_env.Combined(), (CMapEnvironment::Color { 1, 1, 1 }));
    m_env.SetLightFactors({ 0.5f, 0.5f, 1.0f });
    m_env.SetMapColors({ 0.5f, 0.5f, 1.0f }, { 0.3f, 0.3f, 0.3f });
    m_env.Update();
    // 0.3 + (1 - 0.3) x 0.5 = 0.65 for red and green; blue has 1.0 in place of 0.5 and so comes to
    // 0.3 + 0.7 = 1.0.
    EXPECT_FLOAT_EQ(m_env.Combined()[0], 0.65f);
    EXPECT_FLOAT_EQ(m_env.Combined()[1], 0.65f);
    EXPECT_FLOAT_EQ(m_env.Combined()[2], 1.0f);
}

TEST_F(MapEnvironmentTest, MapWeatherMatchesTheNameExactly)
{
    m_env.AddMapWeather("prt_fild01", "snow");
    m_env.AddMapWeather("prt_fild01", "rain");
    // This name is a prefix of the one started below, so a prefix match would launch 163 as well.
    m_env.AddMapWeather("prt_fild0", "sakura");
    m_env.AddMapWeather("xmas", "sakura");
    m_env.AddMapWeather("xmas", "pokjuk");

    m_env.StartMapWeather("prt_fild01");
    EXPECT_EQ(m_effects.launched, std::vector<int> { 162 });

    m_effects.launched.clear();
    m_env.ForgetWeather();
    m_env.StartMapWeather("xmas");
    // Two launches for the two weather entries, then 160 launches of effect 297. The snow above
    // took handle 1, which makes the sakura handle 2.
    ASSERT_EQ(m_effects.launched.size(), 2u + 160u);
    EXPECT_EQ(m_effects.launched[0], 163);
    EXPECT_EQ(m_effects.launched[1], 301);
    EXPECT_EQ(std::count(m_effects.launched.begin(), m_effects.launched.end(), 297), 160);
    m_env.StopSnowEffect();
    EXPECT_EQ(m_effects.framesLeft.at(2), 300) << "the fireworks are not recorded; sakura is";

    m_effects.launched.clear();
    m_env.ForgetWeather();
    g_clientState.m_isEffectOn = 0;
    m_env.StartMapWeather("prt_fild01");
    EXPECT_TRUE(m_effects.launched.empty()) << "the effect option is off";
}

TEST_F(MapEnvironmentTest, WeatherKindsStartTheirEffects)
{
    // Kind 271 (256 + 15) starts the same effect as 15, so only the low byte chooses. The -1
    // further down has the low byte 255, which starts nothing.
    const std::pair<int, int> cases[] = { { 0, 229 }, { 1, 230 }, { 2, 233 }, { 3, 515 }, { 4, 516 }, { 5, 592 },
        { 7, 697 }, { 8, 698 }, { 9, 945 }, { 10, 1045 }, { 11, 1115 }, { 15, 1145 }, { 256 + 15, 1145 } };
    for (const auto& [kind, effect] : cases) {
        m_effects.launched.clear();
        m_env.ForgetWeather();
        m_env.StartWeatherEffect(kind);
        EXPECT_EQ(m_effects.launched, std::vector<int> { effect }) << "kind " << kind;
    }
    // No ForgetWeather is needed here: an effect left from the loop above still has 1000 frames
    // and would not refuse a start, so an empty list is due to the kind itself.
    for (const int kind : { 6, 12, 14, 16, -1 }) {
        m_effects.launched.clear();
        m_env.StartWeatherEffect(kind);
        EXPECT_TRUE(m_effects.launched.empty()) << "kind " << kind;
    }
}

TEST_F(MapEnvironmentTest, AnEndingEffectRefusesNewWeatherUntilItIsGone)
{
    m_env.StopSnowEffect();
    EXPECT_TRUE(m_effects.launched.empty()) << "nothing recorded: nothing to stop";

    m_env.StartSnowEffect();
    m_env.StartSnowEffect();
    EXPECT_EQ(m_effects.launched.size(), 2u) << "more than 300 frames left: a second one starts beside";

    m_env.StopSnowEffect();
    // The stop acts on the latest start, handle 2, and cuts it to 300 frames. From then on it
    // counts as ending, because only more than 300 frames let another effect start.
    EXPECT_EQ(m_effects.framesLeft.at(2), 300);
    m_env.StartSnowEffect();
    m_env.StartWeatherEffect(0);
    EXPECT_EQ(m_effects.launched.size(), 2u) << "an ending effect refuses every start";

    // Erasing the entry makes IsRunning false, as if the effect had run out. The next start then
    // gets handle 3.
    m_effects.framesLeft.erase(2);
    m_env.Update();
    EXPECT_FALSE(m_env.HasWeatherEffect()) << "Update forgets an effect its actor no longer has";
    m_env.StartSnowEffect();
    EXPECT_EQ(m_effects.launched.size(), 3u);

    m_env.StopSnowEffect();
    // Handle 3 is still running with 300 frames left and would refuse the start; forgetting it
    // drops the record without waiting for the effect to go.
    m_env.ForgetWeather();
    m_env.StartSnowEffect();
    EXPECT_EQ(m_effects.launched.size(), 4u);
}

TEST_F(MapEnvironmentTest, WithoutRegisteredEffectsNoWeatherStarts)
{
    m_env.SetWeatherEffects(nullptr);
    m_env.AddMapWeather("a", "snow");
    m_env.StartMapWeather("a");
    m_env.StartFireworks();
    m_env.StopSnowEffect();
    m_env.Update();
    EXPECT_FALSE(m_env.HasWeatherEffect());
}
