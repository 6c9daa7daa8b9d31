/*
 * Checks which effects and sounds belong to a used item, and how the game mode shows them on an
 * actor. The table is tested first through plain lookups by item id. The fixture tests then call
 * ShowItemUseEffect and read the result from shared logs: actorLog for launches and messages on
 * actors, host.log for chat lines. Since both logs keep growing, a test clears them between
 * rounds.
 */
#include "actorworldpacketfixture.h"
#include "effect/effect.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/itemuseeffect.h"
#include "state/clientstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using ItemUseTest = ActorWorldPacketFixture;

// A row without a sound may carry a null name, and building a std::string from null is undefined,
// so null becomes an empty string.
std::string ItemUseWave(const SItemUseEffect& use)
{
    return use.waveName ? use.waveName : "";
}

} // namespace

TEST(ItemUseEffectTable, RowsRangesAndDirectRows)
{
    struct SCase {
        int itemId;
        int effect;
        int second;
        const char* wave;
        int scriptedFirst;
        int scriptedThen;
    };
    // An effect of -1 means none, while 0 marks an unused second or scripted slot. Item 684 fills
    // both kinds, effect 220 and scripted 261, and the negative id -5 yields the same empty row as
    // 12563.
    const SCase cases[] = {
        { 501, 204, 0, "", 0, 0 },
        { 556, 207, 0, "", 0, 0 },
        { 12043, 593, 0, "", 0, 0 }, // by the gift ranges only
        { 12207, 595, 0, "", 0, 0 },
        { 12696, 987, 0, "effect\\itempokjuk.wav", 0, 0 },
        { 522, -1, 0, "_heal_effect.wav", 0, 0 },
        { 12123, 491, 0, "_heal_effect.wav", 0, 0 },
        { 684, 220, 0, "", 261, 0 },
        { 12218, -1, 0, "", 375, 440 },
        { 12252, 594, 0, "", 0, 0 },
        { 12120, 147, 0, "evil_cloud_hermit_attack.wav", 0, 0 },
        { 14549, 685, 0, "", 0, 0 },
        { 100148, 1597, 1598, "", 0, 0 },
        { 100150, 1595, 1596, "", 0, 0 },
        { 12563, -1, 0, "", 0, 0 },
        { -5, -1, 0, "", 0, 0 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.itemId);
        const SItemUseEffect use = ItemUseEffectOf(c.itemId);
        EXPECT_EQ(use.effectId, c.effect);
        EXPECT_EQ(use.secondEffectId, c.second);
        EXPECT_EQ(ItemUseWave(use), c.wave);
        EXPECT_EQ(use.scriptedFirst, c.scriptedFirst);
        EXPECT_EQ(use.scriptedThen, c.scriptedThen);
    }
}

TEST_F(ItemUseTest, EffectsStartAfterTheRunningOnesOfTheirIdEnd)
{
    CRecordingGameActor& actor = *actors[2];
    mode->ShowItemUseEffect(501, kActorWorldStrangerId);
    mode->ShowItemUseEffect(501, kActorWorldStrangerId);
    // The first use launches 204 at once. The second finds it running, sends message 109 with 204
    // to end it, and only then launches again, which leaves one running.
    EXPECT_EQ(actorLog, (std::vector<std::string> { "launch 204", "msg 109 204 0 0 0", "launch 204" }));
    EXPECT_EQ(actor.CountRunning(204), 1);

    struct SCase {
        int itemId;
        std::vector<std::string> log;
    };
    // None of these effects runs yet, so no stop message appears. Scripted effects come before the
    // plain one, as 261 before 220 for item 684, and 522 launches nothing because its effect is
    // -1.
    const SCase cases[] = {
        { 522, {} },
        { 684, { "launch 261", "launch 220" } },
        { 12218, { "launch 375", "launch 440" } },
        { 100147, { "launch 1597", "launch 1598" } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.itemId);
        actorLog.clear();
        mode->ShowItemUseEffect(c.itemId, kActorWorldStrangerId);
        EXPECT_EQ(actorLog, c.log);
    }

    actorLog.clear();
    mode->ShowItemUseEffect(501, 999);
    EXPECT_TRUE(actorLog.empty()) << "no actor with that id";
}

TEST_F(ItemUseTest, RegisteredEffectsComeFromTheEffectManagerForTheActor)
{
    std::vector<std::string> created;
    SGameModeHooks hooks = GameModeHooks();
    hooks.isRegisteredEffect = [](int id) { return id == 1595 || id == 1596; };
    hooks.createEffect = [&created](std::uint32_t owner, int id, const std::array<float, 3>& at,
                             std::int32_t aimedAt, std::int32_t) -> CEffect* {
        created.push_back(std::to_string(owner) + " " + std::to_string(id) + " " + std::to_string(at[0]) + " "
            + std::to_string(aimedAt));
        // The hook hands back null, so this also shows that the second effect is still requested
        // when the first yields no object.
        return nullptr;
    };
    SetGameModeHooks(hooks);
    mode->ShowItemUseEffect(100150, kActorWorldOwnId);
    const std::string own = std::to_string(kActorWorldOwnId);
    // Both ids are created in table order with the using actor as owner and -1 as the aim, and the
    // actor itself launches nothing.
    EXPECT_EQ(created, (std::vector<std::string> { own + " 1595 0.000000 -1", own + " 1596 0.000000 -1" }));
    EXPECT_TRUE(actorLog.empty());
}

TEST_F(ItemUseTest, ThePartyBoxShowsALineOnlyForTheOwnUse)
{
    struct SCase {
        int job;
        int msgId;
    };
    // The line depends on the player's own job: 4060 gives message 1796 and 4001 gives 1795.
    for (const SCase c : { SCase { 4060, 1796 }, SCase { 4001, 1795 } }) {
        SCOPED_TRACE(c.job);
        host.log.clear();
        g_clientState.m_job = c.job;
        mode->ShowItemUseEffect(12563, kActorWorldOwnId);
        EXPECT_EQ(Chat(), std::vector<std::string> { "chat FFFF00 kind 7 " + std::string(GetMsgString(c.msgId)) });
    }
    host.log.clear();
    mode->ShowItemUseEffect(12563, kActorWorldStrangerId);
    EXPECT_TRUE(Chat().empty());
    EXPECT_TRUE(actorLog.empty());
    // The client state is global, so the job must not leak into later tests.
    g_clientState.m_job = 0;
}

TEST_F(ItemUseTest, AnEffectThatDoesNotEndOnTheStopMessageDoesNotHoldTheLoop)
{
    CRecordingGameActor& actor = *actors[2];
    // The actor now keeps an effect listed after the stop message, so a loop that waited for the
    // count to reach zero would never return. Two running effects give two stops, and the launch
    // still follows.
    actor.stopRemoves = false;
    actor.Run(204);
    actor.Run(204);
    mode->ShowItemUseEffect(501, kActorWorldStrangerId);
    const auto stops = std::count(actorLog.begin(), actorLog.end(), "msg 109 204 0 0 0");
    EXPECT_EQ(stops, 2) << "bounded by the two listed effects";
    EXPECT_EQ(actorLog.back(), "launch 204");
}
