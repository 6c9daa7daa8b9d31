/*
 * Checks how status packets change the client, by delivering them and reading four places: the
 * chat log, the messages sent to actors, the count of icon rebuilds and the global list of the
 * player's own statuses. Most tests use the old packet 0x0196 through one helper, and later ones
 * show that newer packets end in the same list. The logs gather until they are cleared, so tests
 * that compare whole logs clear them right before the packet of interest.
 */
#include "actor/eventspriteflag.h"
#include "actorworldpacketfixture.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemodehooks.h"
#include "state/ownstatuslist.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

class StatusNoticeTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        // Starts from a copy of the hooks now in place and changes one of them, so that the others
        // keep working. The replacement records its calls in place of removing an effect.
        SGameModeHooks hooks = GameModeHooks();
        hooks.removeRegistryEffect = [this](std::uint32_t owner, int effectId) {
            removed.emplace_back(owner, effectId);
        };
        SetGameModeHooks(std::move(hooks));
    }
    // 0x0196: status, actor, started.
    void Notice(std::int16_t status, std::uint32_t actor, std::uint8_t started)
    {
        Deliver(ByteWriter().U16(0x0196).I16(status).U32(actor).U8(started).Data());
    }
    // Gives the ids in list order with repeats kept, since several tests are about whether an id
    // was replaced or added again.
    std::vector<std::uint32_t> OwnIds() const
    {
        std::vector<std::uint32_t> ids;
        for (const SOwnStatusEntry& entry : g_ownStatusList.Entries()) {
            ids.push_back(entry.id);
        }
        return ids;
    }
    // Leaves the own status list and the recorded effect removals alone; tests that need those
    // empty clear them separately.
    void ClearLogs()
    {
        host.log.clear();
        actorLog.clear();
        iconRebuilds = 0;
    }

    std::vector<std::pair<std::uint32_t, int>> removed;
};

// Builds the text the host logs for a chat line of a given colour and kind, so the tables below
// need to state just what varies.
std::string NoticeLine(const char* colour, int kind, const std::string& text)
{
    return std::string("chat ") + colour + " kind " + std::to_string(kind) + " " + text;
}

// A status of the own character rebuilds the icons, even when it has no row and causes neither a
// line nor an actor message. Lines about the player have kind 7 and those about an online party
// member kind 9. An offline member or a stranger still gets actor message 110, but no line and no
// icon rebuild.
TEST_F(StatusNoticeTest, OldStatusPacketWritesItsRowsLinesAndActorMessages)
{
    struct Case {
        const char* what;
        std::uint32_t actor;
        std::int16_t status;
        std::uint8_t started;
        std::vector<std::string> chat;
        ActorCallLog actorCalls;
        int icons;
    };
    // Opens the line about a party member; the text that follows it is the same as for the own
    // character.
    const std::string member = FormatMsg(1275, "Ann");
    // A start is normally FFFF00 and an end 0000FF, while status 1013 has the two the other way
    // round. Status 32 ends without a line. An id of -3 must reach the actor as -3; read as
    // unsigned it would arrive as 65533.
    const Case cases[] = {
        { "own start", kActorWorldOwnId, 6, 1, { NoticeLine("FFFF00", 7, GetMsgString(469)) }, { "msg 110 6 1 0 0" },
            1 },
        { "own end", kActorWorldOwnId, 6, 0, { NoticeLine("0000FF", 7, GetMsgString(471)) }, { "msg 110 6 0 0 0" },
            1 },
        { "swapped colour on start", kActorWorldOwnId, 1013, 1, { NoticeLine("0000FF", 7, GetMsgString(3247)) },
            { "msg 110 1013 1 0 0" }, 1 },
        { "swapped colour on end", kActorWorldOwnId, 1013, 0, { NoticeLine("FFFF00", 7, GetMsgString(3248)) },
            { "msg 110 1013 0 0 0" }, 1 },
        { "silent end", kActorWorldOwnId, 32, 0, {}, { "msg 110 32 0 0 0" }, 1 },
        { "row of this packet only", kActorWorldOwnId, 312, 1, { NoticeLine("FFFF00", 7, GetMsgString(1383)) },
            { "msg 110 312 1 0 0" }, 1 },
        { "no row", kActorWorldOwnId, 70, 1, {}, {}, 1 },
        { "negative id", kActorWorldOwnId, -2, 1, {}, {}, 1 },
        { "online member", kActorWorldMemberId, 6, 1, { NoticeLine("FFFF00", 9, member + GetMsgString(469)) },
            { "msg 110 6 1 0 0" }, 0 },
        { "offline member", kActorWorldOfflineId, 6, 1, {}, { "msg 110 6 1 0 0" }, 0 },
        { "stranger", kActorWorldStrangerId, 6, 1, {}, { "msg 110 6 1 0 0" }, 0 },
        { "sign-extended to actors", kActorWorldStrangerId, -3, 1, {}, { "msg 110 -3 1 0 0" }, 0 },
    };
    for (const Case& c : cases) {
        ClearLogs();
        Notice(c.status, c.actor, c.started);
        EXPECT_EQ(Chat(), c.chat) << c.what;
        EXPECT_EQ(actorLog, c.actorCalls) << c.what;
        EXPECT_EQ(iconRebuilds, c.icons) << c.what;
    }
}

TEST_F(StatusNoticeTest, TheChatWindowShowsBeforeTheLineAndNamesAreNeverFormats)
{
    Notice(6, kActorWorldOwnId, 1);
    const int shown = host.Find("manager msg 3");
    const int line = host.Find(NoticeLine("FFFF00", 7, GetMsgString(469)));
    // Both entries must exist before their order means anything: a missing one is reported as -1,
    // which would pass as earlier.
    ASSERT_NE(shown, -1);
    ASSERT_NE(line, -1);
    EXPECT_LT(shown, line);

    g_clientState.m_partyList.clear();
    // The new member's name looks like a printf format. It has to come out letter for letter; were
    // the finished line formatted again, %s and %n would read arguments that were never passed.
    AddMember(kActorWorldMemberId, "%s%n", 0);
    ClearLogs();
    Notice(6, kActorWorldMemberId, 1);
    ASSERT_EQ(Chat().size(), 1u);
    EXPECT_NE(Chat()[0].find(FormatMsg(1275, "%s%n")), std::string::npos);
}

TEST_F(StatusNoticeTest, OwnListReplacesAnIdUnlessItIsUntrackedAndOthersStayOut)
{
    // Id 6 sent twice leaves one entry, while id 40 is added twice. Status 12 belongs to the
    // member and stays out of the list.
    Notice(6, kActorWorldOwnId, 1);
    Notice(6, kActorWorldOwnId, 1);
    Notice(40, kActorWorldOwnId, 1);
    Notice(40, kActorWorldOwnId, 1);
    Notice(12, kActorWorldMemberId, 1);
    EXPECT_EQ(OwnIds(), (std::vector<std::uint32_t> { 6, 40, 40 }));
    // This packet carries no duration, so the entry made from it counts as lasting.
    EXPECT_TRUE(g_ownStatusList.Entries()[0].IsLasting());
    // One end removes both entries of id 40, so repeated starts do not need as many ends.
    Notice(40, kActorWorldOwnId, 0);
    EXPECT_EQ(OwnIds(), (std::vector<std::uint32_t> { 6 }));
}

TEST_F(StatusNoticeTest, SpecialStepsOfTheOldStatusPacket)
{
    // The two statuses switch separate flags, one in the mode and one global. Both are started and
    // both ended, so a flag that was set but never cleared would be noticed.
    Notice(253, kActorWorldOwnId, 1);
    Notice(260, kActorWorldOwnId, 1);
    EXPECT_EQ(mode->bossMarkShown, 1);
    EXPECT_EQ(g_eventSpriteFlag, 1);
    Notice(253, kActorWorldOwnId, 0);
    Notice(260, kActorWorldOwnId, 0);
    EXPECT_EQ(mode->bossMarkShown, 0);
    EXPECT_EQ(g_eventSpriteFlag, 0);

    Notice(339, kActorWorldOwnId, 0);
    // Stops the test if the count is wrong, since the loop below indexes all 20 records. They come
    // in pairs: for i = 3, record 6 is effect 1303 and record 7 is effect 1470.
    ASSERT_EQ(removed.size(), 20u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(removed[2 * i], std::make_pair(kActorWorldOwnId, 1300 + i));
        EXPECT_EQ(removed[2 * i + 1], std::make_pair(kActorWorldOwnId, 1467 + i));
    }

    // The ids sit on both sides of the cleared range: the end of status 64 removes 897, 901 and
    // 906 and leaves the neighbours 896 and 907.
    for (const std::uint32_t id : { 896u, 897u, 901u, 906u, 907u }) {
        g_ownStatusList.Add(id, 0, 9999, 9999, 0);
    }
    Notice(64, kActorWorldOwnId, 0);
    EXPECT_EQ(OwnIds(), (std::vector<std::uint32_t> { 896, 907 }));

    // An actor that keeps its effect on the stop message cannot hold the step.
    player->stopRemoves = false;
    player->Run(752);
    player->Run(752);
    ClearLogs();
    // Two copies of 752 are running and the actor drops neither, so a loop that waited for them to
    // vanish would not end. Two stop messages are expected, one for each copy, followed by the
    // usual message 110.
    Notice(358, kActorWorldOwnId, 0);
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 109 752 0 0 0", "msg 109 752 0 0 0", "msg 110 358 0 0 0" }));

    // Steps for any actor, and those that stay with the own character.
    removed.clear();
    ClearLogs();
    // The end of 1166 removes an effect from the member too, whereas the end of 358 sends the
    // member no message 109, unlike the own character above.
    Notice(1166, kActorWorldMemberId, 0);
    Notice(358, kActorWorldMemberId, 0);
    EXPECT_EQ(removed, (std::vector<std::pair<std::uint32_t, int>> { { kActorWorldMemberId, 1599 } }));
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 110 1166 0 0 0", "msg 110 358 0 0 0" }));
}

TEST_F(StatusNoticeTest, StatusPacketsHandTheirFieldsToTheCommonStep)
{
    // 0x0A3B: 12 bytes hold one value and a stray byte; 15 bytes hold three values.
    Deliver(ByteWriter().U16(0x0A3B).U16(12).U32(kActorWorldOwnId).U8(1).U16(0xFFFF).U8(0x7F).Data());
    // The fixed part takes 9 bytes: id, length, actor and one more byte. A length of 12 leaves 3,
    // enough for one 16-bit value, and 15 leaves 6, enough for three.
    ASSERT_EQ(OwnIds(), (std::vector<std::uint32_t> { 895 }));
    // The value stays unsigned: with its sign extended it would read 0xFFFFFFFF.
    EXPECT_EQ(g_ownStatusList.Entries()[0].key, 0xFFFFu);
    Deliver(ByteWriter().U16(0x0A3B).U16(15).U32(kActorWorldOwnId).U8(1).U16(3).U16(1).U16(2).Data());
    std::vector<std::uint32_t> keys;
    for (const SOwnStatusEntry& entry : g_ownStatusList.Entries()) {
        keys.push_back(entry.key);
    }
    // Entries of this status do not replace each other: the one from the first packet is still at
    // the front, followed by the three new ones in packet order.
    EXPECT_EQ(keys, (std::vector<std::uint32_t> { 0xFFFF, 3, 1, 2 }));

    // 0x08FF always starts; 0x043F takes its on byte; neither gives a total.
    g_ownStatusList.Clear();
    Deliver(ByteWriter().U16(0x08FF).U32(kActorWorldOwnId).I16(12).U32(5000).I32(1).I32(2).U32(3).Data());
    // The actor comes before the status in 0x08FF and after it in 0x043F, so reading one with the
    // other's layout would give a wrong id here.
    ASSERT_EQ(OwnIds(), (std::vector<std::uint32_t> { 12 }));
    EXPECT_EQ(g_ownStatusList.Entries()[0].remainingMs, 5000u);
    EXPECT_EQ(g_ownStatusList.Entries()[0].totalMs, 0u);
    // An on byte of 0 ends the status that the other packet started, which shows that both work on
    // the same list.
    Deliver(ByteWriter().U16(0x043F).I16(12).U32(kActorWorldOwnId).U8(0).U32(0).I32(0).I32(0).U32(0).Data());
    EXPECT_TRUE(OwnIds().empty());
    Deliver(ByteWriter().U16(0x043F).I16(14).U32(kActorWorldOwnId).U8(1).U32(7000).I32(0).I32(0).U32(0).Data());
    ASSERT_EQ(OwnIds(), (std::vector<std::uint32_t> { 14 }));
    EXPECT_EQ(g_ownStatusList.Entries()[0].remainingMs, 7000u);
    EXPECT_EQ(g_ownStatusList.Entries()[0].totalMs, 0u);
}

TEST_F(StatusNoticeTest, Mark184AppendsWithoutLookingAndTheListIsBounded)
{
    // Three additions and one removal leave two entries, so a removal takes a single entry here,
    // unlike the end of status 40, which takes both.
    for (const std::uint8_t add : { 1, 1, 1, 0 }) {
        // The bytes are written out as they travel, low byte first: F5 0A is packet 0x0AF5.
        Deliver({ 0xF5, 0x0A, add });
    }
    ASSERT_EQ(OwnIds(), (std::vector<std::uint32_t> { 184, 184 }));
    for (const SOwnStatusEntry& entry : g_ownStatusList.Entries()) {
        EXPECT_EQ(entry.key, 0u);
        EXPECT_EQ(entry.totalMs, 9999u);
        EXPECT_EQ(entry.remainingMs, 9999u);
        EXPECT_TRUE(entry.IsLasting());
    }
    // With the two entries already there, 302 would be held if nothing limited the list; it must
    // stop at its bound.
    for (int i = 0; i < 300; ++i) {
        Deliver({ 0xF5, 0x0A, 1 });
    }
    EXPECT_EQ(g_ownStatusList.Entries().size(), COwnStatusList::kMaxEntries);
}

} // namespace
