/*
 * Checks which effects the own character starts for the statuses in g_ownStatusList. The list and
 * its effectsStarted flag are shared with the character: StartStatusEffects works only while the
 * flag is false and sets it afterwards. The Start helper therefore fills the list, clears the flag
 * and triggers the start, and the tests compare the recorded launches. One test replaces the
 * effect hooks to follow the calls that build the ball effect.
 */
#include "pcfixture.h"

#include "actor/actoreffecthooks.h"
#include "actor/actormsg.h"
#include "actor/player.h"
#include "world/mapenvironment.h"
#include "world/worldobjectfactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes the character through the world's factory, so that the world knows it as its own player.
// The factory and the darkening are global and are undone in TearDown.
class PlayerStatusTest : public PcFixture {
protected:
    void SetUp() override
    {
        PcFixture::SetUp();
        g_clientState.m_accountId = 2000001;
        // Statuses present before the character exists start when it is made.
        g_ownStatusList.effectsStarted = true;
        SetWorldObjectFactory({ [] { return std::make_unique<CPlayer>(); }, {}, {} });
        m_world->CreatePlayer();
        m_player = static_cast<CPlayer*>(m_world->Player());
        ASSERT_NE(m_player, nullptr);
        // Creation launches effects of its own; they are dropped so that only those of the
        // statuses remain.
        launched.clear();
    }
    void TearDown() override
    {
        g_clientState.m_accountId = 0;
        g_MapEnvironment.DarkenOff();
        SetWorldObjectFactory({});
        PcFixture::TearDown();
    }
    // Replaces the whole list with the given id and value pairs and starts their effects. Launches
    // are cleared before the start, so a test sees only those of its latest call.
    void Start(std::initializer_list<std::pair<int, int>> statuses)
    {
        g_ownStatusList.Clear();
        for (const auto& [id, value] : statuses) {
            g_ownStatusList.Add(std::uint32_t(id), 0, 1000, 1000, 0, value);
        }
        launched.clear();
        // Without this the flag left by an earlier start would keep StartStatusEffects from
        // launching anything.
        g_ownStatusList.effectsStarted = false;
        m_player->StartStatusEffects();
    }

    CPlayer* m_player = nullptr;
};

TEST_F(PlayerStatusTest, EachStatusStartsItsEffects)
{
    struct Case {
        int status;
        int value;
        std::vector<int> launches;
    };
    // Launches are compared in order, so status 87 must give 254 before 1132. The rows with an
    // empty list must launch nothing, whether the id is known or not.
    const Case cases[] = {
        { 86, 0, { 203 } },
        { 87, 0, { 254, 1132 } },
        { 165, 0, { 418, 544 } },
        { 2, 0, { 166 } },
        { 78, 0, { 867 } },
        { 717, 0, { 1048 } },
        { 149, 0, { 424 } },
        { 339, 10, {} },
        { 339, -1, {} },
        { 982, 0, {} },
        { 12345, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Start({ { c.status, c.value } });
        EXPECT_EQ(launched, c.launches);
        // The flag is set even when a status launched nothing; otherwise the start would be tried
        // again.
        EXPECT_TRUE(g_ownStatusList.effectsStarted);
    }
    EXPECT_EQ(m_player->m_doramArrow, 1);
}

TEST_F(PlayerStatusTest, AnEmptyListClearsTheDarkeningAndOnlySetsTheFlag)
{
    // Darkened beforehand, so that the start with an empty list has something to clear. Status 160
    // then turns it on again.
    g_MapEnvironment.DarkenOn();
    Start({});
    EXPECT_FALSE(g_MapEnvironment.IsDarkening());
    EXPECT_TRUE(launched.empty());
    Start({ { 160, 0 } });
    EXPECT_TRUE(g_MapEnvironment.IsDarkening());
}

TEST_F(PlayerStatusTest, EffectsStartOnceUntilTheFlagIsCleared)
{
    Start({ { 86, 0 } });
    EXPECT_EQ(launched.size(), 1u);
    // The state words of the own character ask again; the flag holds them back.
    m_player->SetStateWords(0, 0, 0, false);
    EXPECT_EQ(launched.size(), 1u);
    g_ownStatusList.effectsStarted = false;
    m_player->SetStateWords(0, 0, 0, false);
    EXPECT_EQ(launched.size(), 2u);
}

TEST_F(PlayerStatusTest, ARestartStopsTheRunningEffectFirst)
{
    Start({ { 717, 0 } });
    ASSERT_TRUE(m_player->HasEffect(1048));
    Start({ { 717, 0 } });
    int running = 0;
    for (FakeQenEffect* effect : made) {
        // The record may still hold the first effect, so being in the character's list is what
        // tells the running one from the stopped one.
        running += m_player->IsInEffectList(effect->ObjectId()) && effect->GetEffectId() == 1048 ? 1 : 0;
    }
    EXPECT_EQ(running, 1);
    EXPECT_EQ(launched, std::vector<int> { 1048 });
}

TEST_F(PlayerStatusTest, TheFirstBallStatusMakesTheEffectAndMovesItsBallLaterOnesJoinIt)
{
    std::vector<std::string> calls;
    // An invented address that serves only as a handle: the hooks here pass it around and never
    // read through it.
    auto* balls = reinterpret_cast<CEffect*>(0x1000);
    bool made = false;
    bool foundBefore = false;
    SActorEffectHooks hooks = ActorEffectHooks();
    hooks.createEffect = [&](std::uint32_t, int id, const std::array<float, 3>&, bool) {
        calls.push_back("create " + std::to_string(id));
        made = true;
        return balls;
    };
    // Finds the effect only after it was created, or from the start when foundBefore is set.
    hooks.findTetraBall = [&](std::uint32_t) { return made || foundBefore ? balls : nullptr; };
    hooks.addTetraBall = [&](CEffect*, int slot, int element) {
        calls.push_back("ball " + std::to_string(slot) + " " + std::to_string(element));
    };
    hooks.moveTetraBallToSlot = [&](CEffect*, int slot) { calls.push_back("move " + std::to_string(slot)); };
    hooks.setCount = [&](CEffect*, int count) { calls.push_back("count " + std::to_string(count)); };
    SetActorEffectHooks(hooks);

    // Value 0 is 1262, 1 is 1264, 2 is 1263, 3 is 1265; other values add nothing.
    Start({ { 365, 1 }, { 363, 3 }, { 367, 7 }, { 366, 0 } });
    // The slot is the status id minus 363. Status 365 comes first, so it creates the effect and
    // moves its ball to slot 2; 363 and 366 add balls to slots 0 and 3. Status 367 has value 7,
    // which names no ball, so slot 4 stays 0.
    EXPECT_EQ(calls, (std::vector<std::string> { "create 1264", "move 2", "ball 0 1265", "ball 3 1262" }));
    EXPECT_EQ(m_player->m_tetraBalls[2], 1);
    EXPECT_EQ(m_player->m_tetraBalls[4], 0);

    // An effect that existed before the statuses started is kept unchanged.
    calls.clear();
    // Now the effect is found although this start did not create it, so status 364 must neither
    // create, move nor add a ball.
    made = false;
    foundBefore = true;
    Start({ { 364, 2 } });
    EXPECT_TRUE(calls.empty());
}

TEST_F(PlayerStatusTest, OnlyTheListedStatusesAreShownByTheirHandler)
{
    for (const int id : { 674, 718, 872, 895 }) {
        EXPECT_TRUE(IsStatusShownByHandler(id)) << id;
    }
    for (const int id : { 673, 675, 896, 982, -1 }) {
        EXPECT_FALSE(IsStatusShownByHandler(id)) << id;
    }
}

} // namespace
