// Carrot showers and meteors: shower size from the creation parameter, staggered start ages,
// offsets within the spread and one view shake per carrot at its own age 48.
#include "effectsprites.h"
#include "effecttestscene.h"

#include "effect/classes/meteoreffect.h"
#include "effect/classes/spriteparticle.h"

#include "appmode/modemsg.h"

#include <algorithm>
#include <cmath>

namespace {

// Makes showers from an effect id and a creation parameter, then checks the carrots' starting
// values, the messages sent to the host and the step on which the effect ends. Carrots of one
// shower are all made at once and are spread in time by negative start ages, so a later carrot
// reaches its shake later. One test drives Update directly to count updates exactly, and another
// goes through the scene's Step and Frame.
class MeteorEffectTest : public EffectTestScene {
protected:
    void TearDown() override
    {
        mgr.RemoveAllEffects();
        EffectTestScene::TearDown();
    }
    CMeteorEffect* Meteor(int effectId, int param)
    {
        return dynamic_cast<CMeteorEffect*>(mgr.CreateEffect(0, effectId, 0, 0, 0, 0, param));
    }
};

TEST_F(MeteorEffectTest, ShowerSizeStartAgesAndOffsetsFollowTheParameter)
{
    struct Case {
        int effectId;
        int param;
        std::size_t count;
        int ageStep;
        float halfSpread;
        int alpha;
    };
    const Case cases[] = {
        { 1099, 3, 10, -10, 12.0f, 100 },
        { 1111, -1, 2, -52, 2.0f, 255 },
        { 1106, -1, 1, 0, 0.0f, 100 },
        { 1112, -1, 1, 0, 0.0f, 255 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effectId);
        CMeteorEffect* meteor = Meteor(c.effectId, c.param);
        ASSERT_NE(meteor, nullptr);
        ASSERT_EQ(meteor->Particles().size(), c.count);
        EXPECT_EQ(meteor->ShakeFrame(), 48);
        for (std::size_t i = 0; i < c.count; ++i) {
            const CSpriteParticle& p = *meteor->Particles()[i];
            // For id 1099 carrot 2 starts at -20 and so runs 20 updates behind carrot 0.
            EXPECT_EQ(p.m_age, static_cast<int>(i) * c.ageStep);
            EXPECT_LE(std::fabs(p.m_offset[0]), c.halfSpread);
            EXPECT_LE(std::fabs(p.m_offset[2]), c.halfSpread);
            EXPECT_EQ(p.m_alpha, c.alpha);
        }
    }
}

TEST_F(MeteorEffectTest, EachCarrotShakesTheViewOnceAtItsOwnAge48)
{
    CMeteorEffect* meteor = Meteor(1099, 3);
    ASSERT_NE(meteor, nullptr);
    // Drops whatever creation may have sent, so that the count below holds shakes alone.
    host.sent.clear();
    for (int update = 1; update <= 139; ++update) {
        meteor->Update();
        // Carrot 0 is at age 48 on update 49 and each later one follows after ten more: update 59
        // expects 2 and update 139 expects 10. The test for 49 is needed because integer division
        // rounds towards zero, so update 48 would already give 1.
        const std::size_t expected = update >= 49 ? static_cast<std::size_t>(std::min(10, (update - 49) / 10 + 1)) : 0;
        ASSERT_EQ(host.sent.size(), expected) << "update " << update;
    }
    for (const auto& sent : host.sent) {
        EXPECT_EQ(sent.message, GMSG_VIEW_SHAKE);
    }
}

TEST_F(MeteorEffectTest, UnknownIdMakesNothingAndEnds)
{
    // Built without the manager, so Init itself has to leave the effect ended.
    CMeteorEffect meteor(1000);
    meteor.Init();
    EXPECT_TRUE(meteor.Particles().empty());
    EXPECT_FALSE(meteor.IsAlive());
}

TEST_F(MeteorEffectTest, ShowersEndOnTimeWithTheEffectOptionOff)
{
    WriteEffectSprite(root, "이팩트\\su_lunaticcarrotbeat\\su_lunaticcarrotbeat", 3);
    WriteEffectSprite(root, "이팩트\\su_cn_meteor\\su_cn_meteor", 3);
    struct Shower {
        int effectId;
        int param;
    };
    for (const Shower& shower : { Shower { 1099, 3 }, Shower { 1111, -1 }, Shower { 1106, -1 }, Shower { 1112, -1 } }) {
        SCOPED_TRACE(shower.effectId);
        std::array<int, 2> lived {};
        for (const int option : { 1, 0 }) {
            g_clientState.m_isEffectOn = option;
            const std::uint64_t serial = Meteor(shower.effectId, shower.param)->m_serial;
            // A result of 0 means the shower outlived 300 steps. Two such zeros would compare
            // equal, which is why the drawn run must also be above 0.
            for (int step = 1; step <= 300 && lived[std::size_t(option)] == 0; ++step) {
                Step();
                const std::size_t drawn = Frame();
                if (option == 0) {
                    EXPECT_EQ(drawn, 0u) << "hidden by the option";
                }
                if (!mgr.Resolve(serial)) {
                    lived[std::size_t(option)] = step;
                }
            }
        }
        // The option is global state, so it is switched back on for whatever runs next.
        g_clientState.m_isEffectOn = 1;
        EXPECT_GT(lived[1], 0);
        EXPECT_EQ(lived[0], lived[1]) << "hidden showers end on the same step as drawn ones";
    }
}

} // namespace
