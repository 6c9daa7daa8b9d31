/*
 * Feeds packets about actors, ranks, map properties, NPC lines and quest marks into the game mode
 * and checks what follows from each. The fixture supplies the world with its actors and two logs:
 * `actorLog` for messages sent to actors and `host.log` for window calls. Dummy effects go to
 * `calls` through a hook set in SetUp. Several handlers keep state between packets, so the tests
 * clear the logs between steps and rely on the order of their cases. The client state is global,
 * and TearDown puts back the parts that the tests change.
 */
#include "actorworldpacketfixture.h"
#include "appbase/clientinfo.h"
#include "chatlogcapture.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "state/mappropertymgr.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests need this id to match no actor in the world, so that a packet naming it reaches a
// handler that finds nobody.
constexpr std::uint32_t kNoticeUnknownId = 2999999;

class NoticePacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        // The current hooks are copied and only one is replaced, so whatever the base SetUp
        // installed stays in place. That is why the base call has to come first.
        SGameModeHooks hooks = GameModeHooks();
        hooks.launchDummyEffect = [this](const std::array<float, 3>&, int effectId, int lifeMs) {
            calls.push_back("dummy " + std::to_string(effectId) + " " + std::to_string(lifeMs));
        };
        SetGameModeHooks(hooks);
    }
    void TearDown() override
    {
        // The client info is handed out as const, but it is one shared object. A service type of 4
        // left behind by the own death test would change the outcome of later tests.
        SClientInfo& info = const_cast<SClientInfo&>(GetClientInfo());
        info.serviceType = 0;
        info.privilegedAids.clear();
        // Assigning fresh values clears everything the tests put here at once: the chat autosave
        // switch, the blocked ids and the first place time.
        g_clientState.m_play = SPlayValues {};
        g_clientState.m_mapSession = SMapSessionValues {};
        ActorWorldPacketFixture::TearDown();
    }
    void Vanish(std::uint32_t id, std::uint8_t reason) { Deliver(ByteWriter().U16(0x0080).U32(id).U8(reason).Data()); }
    // The default value of 500 is what the later checks see as the first number of message 114.
    void Rank(std::uint32_t id, std::int32_t number, std::int32_t value = 500)
    {
        Deliver(ByteWriter().U16(0x019A).U32(id).I32(number).I32(value).Data());
    }
    bool InView(std::uint32_t id) const { return mode->World()->GetGameActorByAID(id) != nullptr; }

    std::vector<std::string> calls;
};

TEST_F(NoticePacketsTest, AnActorLeavesTheViewByItsReason)
{
    // Window 34 has to exist, so that the loop can count the message 6 that some reasons send to
    // it.
    host.existingWindows = { 34 };
    struct Case {
        std::uint8_t reason;
        int option;
        std::vector<std::string> calls;
        bool messenger;
    };
    // Reasons 2 and 3 each launch an effect of their own, but option 0x40 suppresses the one of
    // reason 3. Window 34 is told for reasons 0 and 3, and not for 2 or 9.
    const Case cases[] = {
        { 0, 0, {}, true },
        { 2, 0, { "dummy 314 600" }, false },
        { 3, 0, { "dummy 304 300" }, true },
        { 3, 0x40, {}, true },
        { 9, 0, {}, false },
    };
    for (const Case& c : cases) {
        // Each case ends with the stranger gone, so the following one needs a new actor under the
        // same id.
        if (!InView(kActorWorldStrangerId)) {
            mode->World()->AddActor(std::make_unique<CRecordingGameActor>(actorLog, kActorWorldStrangerId));
        }
        static_cast<CGameActor*>(mode->World()->GetGameActorByAID(kActorWorldStrangerId))->m_option = c.option;
        mode->NameCards().SetName(kActorWorldStrangerId, "stranger");
        calls.clear();
        actorLog.clear();
        host.log.clear();
        Vanish(kActorWorldStrangerId, c.reason);
        const int reason = c.reason;
        EXPECT_EQ(calls, c.calls) << reason;
        EXPECT_FALSE(mode->NameCards().HasCard(kActorWorldStrangerId)) << reason;
        EXPECT_FALSE(InView(kActorWorldStrangerId)) << reason;
        // Only reason 0 sends the actor a message before it goes; the other reasons here remove it
        // silently.
        EXPECT_EQ(actorLog, reason == 0 ? ActorCallLog { "msg 99 0 0 0 0" } : ActorCallLog {}) << reason;
        EXPECT_EQ(host.Count("window 34 msg 6"), c.messenger ? 1 : 0) << reason;
    }

    // An id not in view still loses its name card.
    mode->NameCards().SetName(kNoticeUnknownId, "gone");
    Vanish(kNoticeUnknownId, 0);
    EXPECT_FALSE(mode->NameCards().HasCard(kNoticeUnknownId));

    // A death keeps the actor in view: it plays its death, and the lines of the hits that
    // killed it, written after the notice, still name it.
    actorLog.clear();
    // The player is made to target the dying member, so that the zero checked below proves that
    // the death dropped the target.
    player->m_targetGid = static_cast<std::int32_t>(kActorWorldMemberId);
    mode->NameCards().SetName(kActorWorldMemberId, "beetle");
    Vanish(kActorWorldMemberId, 1);
    EXPECT_TRUE(InView(kActorWorldMemberId));
    EXPECT_EQ(mode->GetActorName(kActorWorldMemberId), "beetle");
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 28 0 0 0 0" }));
    EXPECT_EQ(player->m_targetGid, 0);
}

TEST_F(NoticePacketsTest, TheOwnDeathClosesTheWindowsAndTogglesTheEscapeMenu)
{
    // For the player's own id, message 13 goes out ahead of the death message 28 that other actors
    // get as well.
    Vanish(kActorWorldOwnId, 1);
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 13 0 0 0 0", "msg 28 0 0 0 0" }));
    EXPECT_EQ(mode->npcDialogOpen, 1);
    EXPECT_EQ(mode->playerDead, 1);
    for (const int window : { 48, 16, 17, 25, 22, 23, 24 }) {
        EXPECT_EQ(host.Count("delete " + std::to_string(window)), 1) << window;
    }
    EXPECT_EQ(host.Count("make 155"), 1);

    // Window 155 now counts as open, so a second death deletes it instead of making it.
    host.log.clear();
    host.existingWindows = { 155 };
    Vanish(kActorWorldOwnId, 1);
    EXPECT_EQ(host.Count("delete 155"), 1);
    EXPECT_EQ(host.Count("make 155"), 0);

    host.log.clear();
    // Service type 4 shows a message box instead. Window 155 is still listed as existing, so the
    // zero count of its deletion shows that the toggle is skipped altogether.
    const_cast<SClientInfo&>(GetClientInfo()).serviceType = 4;
    Vanish(kActorWorldOwnId, 1);
    EXPECT_EQ(host.Count("box 메시지 280x120 " + std::string(GetMsgString(695))), 1);
    EXPECT_EQ(host.Count("delete 155"), 0);
}

TEST_F(NoticePacketsTest, FightRanksShowOnlyOnFightMapsAndAnnounceTheTopTen)
{
    Rank(kActorWorldOwnId, 7);
    EXPECT_EQ(mode->ownRankNumber, 0) << "neither the fight flag nor the rank display";

    // The rank display alone is enough to let ranks through. The starting rank of 12 lies outside
    // the top ten, so the first case counts as an entry.
    g_clientState.m_mapSession.rankDisplay = 1;
    g_clientState.SetCharName("Me");
    mode->ownRankNumber = 12;
    struct Case {
        std::int32_t number;
        std::string line;
    };
    const Case cases[] = {
        { 7, "chat 00FFFF kind 0 " + FormatMsg(582, "Me", 7) },
        { 3, "" },
        { 15, "chat 00FFFF kind 0 " + FormatMsg(583, "Me", 15) },
    };
    for (const Case& c : cases) {
        host.log.clear();
        actorLog.clear();
        Rank(kActorWorldOwnId, c.number, 900);
        EXPECT_EQ(Chat(), c.line.empty() ? std::vector<std::string> {} : std::vector<std::string> { c.line })
            << c.number;
        EXPECT_EQ(mode->ownRankNumber, c.number);
        EXPECT_EQ(mode->ownRankValue, 900);
        // Message 114 carries the value before the number. Message 109 then ends effect 159, and
        // only a rank of 10 or better adds a further message.
        EXPECT_EQ(actorLog.front(), "msg 114 900 " + std::to_string(c.number) + " 0 0");
        EXPECT_EQ(actorLog[1], "msg 109 159 0 0 0");
        EXPECT_EQ(actorLog.size() > 2, c.number <= 10) << c.number;
    }
    // The first place is timed from the packet that reaches it.
    Rank(kActorWorldOwnId, 1);
    EXPECT_EQ(g_clientState.m_play.firstPlaceMs, clock.Ms32());
    // Dropping to second place clears the time again, so zero means that the first place is not
    // held.
    Rank(kActorWorldOwnId, 2);
    EXPECT_EQ(g_clientState.m_play.firstPlaceMs, 0u);

    // Another actor at rank 11 ends its number effect and starts none; one in hiding shows none.
    actors[2]->Run(159);
    actorLog.clear();
    Rank(kActorWorldStrangerId, 11);
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 114 500 11 0 0", "msg 109 159 0 0 0" }));
    actors[2]->m_option = 0x04;
    actorLog.clear();
    Rank(kActorWorldStrangerId, 3);
    EXPECT_TRUE(actorLog.empty());
    // The character name is global too and the TearDown above does not reset it, so the test does.
    g_clientState.SetCharName("");
}

TEST_F(NoticePacketsTest, MapPropertySixteenShowsTheFightRanks)
{
    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    struct Case {
        std::uint32_t propertyBits;
        bool shown;
    };
    // Bits 4, 5 and 6 carry properties 16, 17 and 18; each packet sets the switch anew.
    const Case cases[] = { { 1u << 4, true }, { 1u << 5, false }, { 1u << 6, false }, { 0x7FF, true }, { 0, false } };
    // 0x7FF sets bits 0 to 10 and so includes bit 4. The closing 0 comes right after a shown case,
    // which proves that the switch is also turned off.
    for (const Case& c : cases) {
        Deliver(ByteWriter().U16(0x099B).I16(12).U32(c.propertyBits).Data());
        // A 7 left over from a shown case would otherwise still be there when the next rank is
        // ignored.
        mode->ownRankNumber = 0;
        Rank(kActorWorldOwnId, 7);
        EXPECT_EQ(mode->ownRankNumber, c.shown ? 7 : 0) << c.propertyBits;
    }
    g_clientState.m_mapNumber = 0;
    CMapPropertyMgr::DestroyInstance();
}

TEST_F(NoticePacketsTest, NpcLinesAreCutAndQuestMarksReachTheMinimap)
{
    g_clientState.m_play.chatAutoSave = 1;
    const ChatLogCapture chatLog;
    const std::string longText(300, 'x');
    // The header takes 12 bytes: id, length, actor id and colour. Both the chat line and the saved
    // log keep 255 of the 300 characters.
    Deliver(ByteWriter().U16(0x02C1).U16(12 + 300).U32(kActorWorldStrangerId).U32(0x123456).Bytes(longText).Data());
    EXPECT_EQ(Chat(), (std::vector<std::string> { "chat 123456 kind 0 " + std::string(255, 'x') }));
    EXPECT_EQ(chatLog.Lines(), (std::vector<std::string> { std::string(255, 'x') }));
    ASSERT_EQ(actorLog.size(), 1u);
    // Finding the text at position 0 makes this a prefix check, so the remaining values of the
    // message are left open.
    EXPECT_EQ(actorLog[0].rfind("msg 7 ", 0), 0u);

    host.log.clear();
    // A blocked speaker's line is dropped before it reaches any window.
    g_clientState.m_play.blockedAids = { kActorWorldStrangerId };
    Deliver(ByteWriter().U16(0x02C1).U16(14).U32(kActorWorldStrangerId).U32(0).Bytes("hi").Data());
    EXPECT_TRUE(host.log.empty());

    host.existingWindows = { 273 };
    // This mark is sent with cell 10, 20 but is kept at -1, -1. The second one ends up with icon
    // 0, so it is stored but left out of what goes to the minimap.
    Deliver(ByteWriter().U16(0x0446).U32(7).U16(10).U16(20).U16(9999).U16(3).Data());
    Deliver(ByteWriter().U16(0x0446).U32(5).U16(1).U16(2).U16(1).U16(0).Data());
    EXPECT_EQ(mode->QuestMarks().at(7).cellX, -1);
    EXPECT_EQ(mode->QuestMarks().at(7).cellY, -1);
    EXPECT_EQ(mode->QuestMarks().at(5).icon, 0);
    // Each packet clears the minimap's markers and sends every mark with an icon again: the one
    // of id 7, once each time.
    EXPECT_EQ(host.Count("window 273 msg 469"), 2);
    EXPECT_EQ(host.Count("window 273 msg 468"), 2);
}

TEST_F(NoticePacketsTest, ConductAndJobChangesReachOnlyActorsInView)
{
    std::vector<std::string> changes;
    SActorStepHooks hooks = ActorStepHooks();
    hooks.setConduct = [&changes](CGameActor& a, int value) {
        changes.push_back("conduct " + std::to_string(a.m_gid) + " " + std::to_string(value));
    };
    hooks.setJobAndSex = [&changes](CGameActor& a, int job, int sex) {
        changes.push_back("job " + std::to_string(a.m_gid) + " " + std::to_string(job) + " " + std::to_string(sex));
    };
    SetActorStepHooks(hooks);
    // Of the three conduct packets only the first gets through: kind 4 for an actor in view. The
    // second has kind 3 and the third names an unknown id.
    Deliver(ByteWriter().U16(0x01AB).U32(kActorWorldStrangerId).U16(4).I32(-3).Data());
    Deliver(ByteWriter().U16(0x01AB).U32(kActorWorldStrangerId).U16(3).I32(-3).Data());
    Deliver(ByteWriter().U16(0x01AB).U32(kNoticeUnknownId).U16(4).I32(-3).Data());
    Deliver(ByteWriter().U16(0x01B0).U32(kActorWorldStrangerId).U8(1).I32(1002).Data());
    Deliver(ByteWriter().U16(0x01B0).U32(kNoticeUnknownId).U8(1).I32(1002).Data());
    EXPECT_EQ(changes, (std::vector<std::string> { "conduct 2000004 -3", "job 2000004 1002 0" }));
}

} // namespace
