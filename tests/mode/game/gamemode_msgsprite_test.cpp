/*
 * Checks the order in which the actor host of the game mode sets up message effects. A class
 * factory hands out probes in place of real effects, and each probe writes what it is told into
 * one log owned by the fixture. The tests launch effects through CGameModeActorHost and compare
 * the whole log, so a swapped, extra or lost step fails.
 */
#include "actor/actorclassfactory.h"
#include "actor/actorfollower.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/renderobject.h"
#include "actorworldpacketfixture.h"
#include "mode/game/gamemodeactorhost.h"
#include "support/mainluascope.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// A message effect that writes its owner message, the values stored in it and its start
// message into one log, in the order they come.
class MsgSpriteOrderProbe final : public CRenderObject, public IActorFollower {
public:
    // The log is held by reference and must outlive the probe.
    explicit MsgSpriteOrderProbe(std::vector<std::string>& log) : m_log(log) { }
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t) override
    {
        // The start message carries a pointer to the file pair in value2 and the action number in
        // value3. The name is copied into the log line at once.
        if (message == AMSG_EFFECT_START) {
            const auto* files = FromArg<const SSpriteFilePair>(value2);
            m_log.push_back("start " + std::string(files->action) + " " + std::to_string(value3));
        } else {
            m_log.push_back("msg " + std::to_string(message) + " " + std::to_string(value1) + " "
                + std::to_string(value2));
        }
        return 0;
    }
    void SetShown(bool) override { }
    int MsgEffectKind() const override { return 0; }
    void SetSpriteValue(std::uint8_t value) override { m_log.push_back("value " + std::to_string(value)); }
    void SetSignExtra(std::intptr_t value) override { m_log.push_back("extra " + std::to_string(value)); }

private:
    std::vector<std::string>& m_log;
};

class MsgSpriteTest : public ActorWorldPacketFixture {
protected:
    // The factory is program-wide and its lambda captures this fixture, so TearDown must replace
    // it before the fixture goes away.
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        SActorClassFactory factory;
        factory.newMsgEffect = [this] { return std::make_unique<MsgSpriteOrderProbe>(log); };
        SetActorClassFactory(std::move(factory));
    }
    void TearDown() override
    {
        SetActorClassFactory({});
        ActorWorldPacketFixture::TearDown();
    }

    std::vector<std::string> log;
    const std::array<float, 3> at { 1, 2, 3 };
};

} // namespace

TEST_F(MsgSpriteTest, TheOwnerComesFirstThenTheStoredValueThenTheStart)
{
    CGameModeActorHost link { *mode };
    link.LaunchMessageSprite(42, at, 9, 1);
    link.LaunchMsgSign(at, 77, 9);
    // Owner 9 comes first in both launches. The 1 reaches SetSpriteValue and the 77 SetSignExtra
    // before the start, so an effect already has its value when it begins.
    EXPECT_EQ(log,
        (std::vector<std::string> { "msg 22 9 31", "value 1", "start 몬스터\\베이비워그.act 0", "msg 22 9 13",
            "extra 77", "start 이팩트\\msg.act 0" }));
}

TEST_F(MsgSpriteTest, AnEmotionWithoutAnActionFromTheScriptShowsActionZero)
{
    MainLuaScope lua;
    ASSERT_TRUE(lua.IsOpen());
    // An empty result from Run means that the script loaded. It covers three answers: 5 gets -1, 6
    // gets 7, and 8 raises an error.
    ASSERT_EQ(lua.Run("function GetEmotionAction(id) if id == 6 then return 7 end "
                      "if id == 8 then error('no such emotion') end return -1 end"),
        "");
    CGameModeActorHost link { *mode };
    for (const int emotion : { 5, 6, 8 }) {
        link.LaunchEmotion(at, emotion, 4);
    }
    // Both -1 and the script error fall back to action 0, and the effect is still launched.
    EXPECT_EQ(log,
        (std::vector<std::string> { "msg 22 4 1", "start 이팩트\\emotion.act 0", "msg 22 4 1",
            "start 이팩트\\emotion.act 7", "msg 22 4 1", "start 이팩트\\emotion.act 0" }));
}
