/*
 * Casting packets are delivered to a small world of actors, and the tests check what each cast
 * sets off: a chat line, a cast bar, a warning on the target, an action, a ground marker or
 * effects. Results are gathered in separate logs: the host's log for chat, actorLog for messages
 * to actors, and calls for actions. The game reaches actions, markers and effects through hooks,
 * which the tests replace with ones that write down their arguments. Logs grow from cast to cast,
 * so a test clears them before it checks that something did not happen again.
 */
#include "effect/effect.h"
#include "actorworldpacketfixture.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/skillinfo.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kCastSkill = 28;

// A world object that logs the messages it is sent.
class CCastLogObject final : public CGameObject {
public:
    // The log is borrowed by reference because the world takes the object over; the test can then
    // still read what it was sent.
    explicit CCastLogObject(std::vector<std::string>& log) : m_log(log) { }
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t,
        std::intptr_t) override
    {
        m_log.push_back("scope " + std::to_string(message) + " " + std::to_string(v1) + " " + std::to_string(v2));
        return 0;
    }

private:
    std::vector<std::string>& m_log;
};

class CastingPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        // The current hooks are copied and only setAction is changed, so the other hooks stay as
        // they were. Base setup has to run first, or it could replace this one.
        SActorStepHooks hooks = ActorStepHooks();
        hooks.setAction = [this](CGameActor& actor, int action, int flag) {
            calls.push_back("action " + std::to_string(actor.m_gid) + " " + std::to_string(action) + " "
                + std::to_string(flag));
        };
        SetActorStepHooks(hooks);
    }
    // Builds the 29-byte casting packet. A quiet value of 1 suppresses the chat line but nothing
    // else; a target of 0 makes it a cast at the cell x, y.
    void Cast(std::uint32_t caster, std::uint32_t target, std::uint16_t skill, std::uint32_t castMs,
        std::uint8_t quiet = 0, std::int16_t x = 0, std::int16_t y = 0)
    {
        Deliver(ByteWriter()
                    .U16(0x0B1A)
                    .U32(caster)
                    .U32(target)
                    .I16(x)
                    .I16(y)
                    .U16(skill)
                    .I32(0)
                    .U32(castMs)
                    .U8(quiet)
                    .I32(99)
                    .Data());
    }
    bool Logged(const std::string& prefix) const
    {
        // rfind from position 0 matches only at the start of a line. Prefixes need care: "msg 85 "
        // ends in a space so that it cannot match a longer number. The lines carry no actor id, so
        // this tells that a message was sent, not to whom.
        return std::any_of(actorLog.begin(), actorLog.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    // Message 1604 fills the name slot in the expected chat lines.
    static std::string Unknown() { return GetMsgString(1604); }

    std::vector<std::string> calls;
};

TEST_F(CastingPacketsTest, AnOwnCastShowsItsLineBarAndTheTargetsWarning)
{
    Cast(kActorWorldOwnId, kActorWorldStrangerId, kCastSkill, 1500);
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat 00FFFF kind 15 " + FormatMsg(1624, Unknown())
                          + FormatMsg(1625, GetSkillName(kCastSkill)) }));
    EXPECT_TRUE(Logged("msg 82 1500 0 0 0"));
    EXPECT_TRUE(Logged("msg 85 ")) << "no effect manager: the caster's own casting effect";
    // The duration is the cast time divided by 16 in whole numbers: 1500 / 16 is 93.75 and becomes
    // 93.
    EXPECT_TRUE(Logged("msg 86 60 93 0 0")) << "the target's warning for 1500 / 16";
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].rfind("action 2000001 ", 0), 0u);

    // Both logs are emptied so that the bar found below must come from the quiet cast.
    host.log.clear();
    actorLog.clear();
    Cast(kActorWorldOwnId, kActorWorldStrangerId, kCastSkill, 1500, 1);
    EXPECT_TRUE(Chat().empty());
    EXPECT_TRUE(Logged("msg 82 1500 0 0 0"));
}

TEST_F(CastingPacketsTest, OnlyOnlinePartyMembersCastsAreTold)
{
    // State 1 makes this party member count as offline. Of the three casts below only the first
    // gives a line, of kind 16 where the player's own cast has kind 15.
    g_clientState.SetPartyMemberState(static_cast<int>(kActorWorldOfflineId), 1);
    Cast(kActorWorldMemberId, 0, kCastSkill, 800, 0, 3, 4);
    Cast(kActorWorldOfflineId, 0, kCastSkill, 800);
    Cast(kActorWorldStrangerId, 0, kCastSkill, 800);
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat 00FFFF kind 16 " + FormatMsg(1612, Unknown())
                          + FormatMsg(1625, GetSkillName(kCastSkill)) }));
    // An unknown caster shows nothing at all.
    host.log.clear();
    actorLog.clear();
    // The target is a known actor, but without a known caster it gets no warning either.
    Cast(3999999, kActorWorldStrangerId, kCastSkill, 800);
    EXPECT_TRUE(Chat().empty());
    EXPECT_TRUE(actorLog.empty());
}

TEST_F(CastingPacketsTest, CastsWithoutACastingTimeStopEarlyBut271)
{
    // With a cast time of 0, skill 73 stops before the bar and the action, while 271 goes on and
    // shows a bar of length 0.
    Cast(kActorWorldOwnId, kActorWorldStrangerId, 73, 0, 1);
    EXPECT_FALSE(Logged("msg 82"));
    EXPECT_TRUE(calls.empty());
    Cast(kActorWorldOwnId, kActorWorldStrangerId, 271, 0, 1);
    EXPECT_TRUE(Logged("msg 82 0 0 0 0"));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CastingPacketsTest, ACastAtACellPutsAGroundMarkerThere)
{
    std::vector<std::string> scopeLog;
    SGameModeHooks hooks = GameModeHooks();
    hooks.createGroundScope = [&scopeLog] { return std::make_unique<CCastLogObject>(scopeLog); };
    SetGameModeHooks(hooks);
    // Counted before the cast, so that the marker can be seen to join the world and not just be
    // created.
    const std::size_t objects = mode->World()->ObjectCount();
    Cast(kActorWorldOwnId, 0, kCastSkill, 2000, 1, 12, -7);
    // The marker hears, in this order, its caster, its cell, the time at which it ends and the
    // skill. The end is an absolute time, now + 2000, and the cell keeps its sign, as the -7
    // shows.
    EXPECT_EQ(scopeLog, (std::vector<std::string> { "scope 22 2000001 0", "scope 14 12 -7",
                            "scope 115 " + std::to_string(clock.Ms32() + 2000u) + " 0",
                            "scope 117 28 0" }));
    EXPECT_EQ(mode->World()->ObjectCount(), objects + 1);
}

TEST_F(CastingPacketsTest, EffectsComeFromTheEffectManagerWhenItKnowsThem)
{
    std::vector<std::string> effects;
    CEffect effect;
    SGameModeHooks hooks = GameModeHooks();
    // Every effect id counts as known, so the handler takes the effect manager's way and does not
    // fall back to message 85.
    hooks.isRegisteredEffect = [](int) { return true; };
    hooks.createEffect = [&](std::uint32_t owner, int id, const std::array<float, 3>&, std::int32_t target, std::int32_t)
        -> CEffect* {
        effects.push_back("create " + std::to_string(owner) + " " + std::to_string(id) + " " + std::to_string(target));
        // A real effect has to be returned, because its lifetime is set right after it is made.
        return &effect;
    };
    hooks.setEffectLifeTime = [&effects](CEffect&, float ms) {
        effects.push_back("life " + std::to_string(static_cast<int>(ms)));
    };
    SetGameModeHooks(hooks);
    Cast(kActorWorldOwnId, kActorWorldStrangerId, 2213, 3000, 1);
    // A cast makes five entries. The test looks at 1 to 3: the caster's first effect, its lifetime
    // equal to the cast time, and the second effect.
    ASSERT_EQ(effects.size(), 5u);
    EXPECT_EQ(effects[1], "create 2000001 1415 -1");
    EXPECT_EQ(effects[2], "life 3000");
    EXPECT_EQ(effects[3], "create 2000001 1421 -1");
    EXPECT_FALSE(Logged("msg 85 "));

    effects.clear();
    g_clientState.m_mapSession.alternateEffect = 1;
    Cast(kActorWorldOwnId, kActorWorldStrangerId, 2213, 3000, 1);
    // The flag is in global state, so it is put back before the checks; a failing one cannot leave
    // it set.
    g_clientState.m_mapSession.alternateEffect = 0;
    EXPECT_EQ(effects[1], "create 2000001 1536 -1");
    EXPECT_EQ(effects[3], "create 2000001 1539 -1");

    // The swap skill ends the target's second casting effect and starts its own.
    actorLog.clear();
    Cast(kActorWorldOwnId, kActorWorldStrangerId, 2204, 320, 1);
    // 320 / 16 is exactly 20. The next two lines are found by their distance from this one, so the
    // warning, the end of the old effect and the start of the new one must follow each other
    // directly.
    const auto warning = std::find(actorLog.begin(), actorLog.end(), "msg 86 60 20 0 0");
    ASSERT_NE(warning, actorLog.end());
    EXPECT_EQ(*(warning + 1), "msg 87 0 0 0 0");
    EXPECT_EQ(*(warning + 2), "msg 86 1448 20 0 0");
}

} // namespace
