/*
 * Sends status changes through the mode, directly or as packets 0x0983 and 0x0984, and checks what
 * they leave behind. A change to the own character updates g_ownStatusList and the cool-down
 * gauges, and may write a chat line or touch the client state. One for another actor reaches that
 * actor as message 110 and, for an online party member, may write a chat line. The logs grow
 * through a test, so they are cleared where a comparison needs a fresh start.
 */
#include "actor/eventspriteflag.h"
#include "actorworldpacketfixture.h"
#include "gamedata/formatmsg.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/statustable.h"
#include "recordinggameactor.h"
#include "state/ownstatuslist.h"
#include "support/bytewriter.h"
#include "world/cooltimermgr.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StatusChangeTest : public ActorWorldPacketFixture {
protected:
    // The second argument of ApplyStatusChange is 1 for a start and 0 for an end. Times are in
    // milliseconds, with the remaining time before the values and the total after them.
    void Start(std::uint32_t actor, std::uint32_t status, std::uint32_t remaining = 10000, std::int32_t v1 = 0,
        std::int32_t v2 = 0, std::uint32_t total = 20000)
    {
        mode->ApplyStatusChange(actor, 1, status, remaining, v1, v2, 0, 0, total);
    }
    // An end carries no times, but its first value still matters: a keyed status such as 895 needs
    // it to pick which entry goes.
    void End(std::uint32_t actor, std::uint32_t status, std::int32_t v1 = 0)
    {
        mode->ApplyStatusChange(actor, 0, status, 0, v1, 0, 0, 0, 0);
    }
    std::vector<std::uint32_t> OwnIds() const
    {
        std::vector<std::uint32_t> ids;
        for (const SOwnStatusEntry& entry : g_ownStatusList.Entries()) {
            ids.push_back(entry.id);
        }
        return ids;
    }
};

std::string StatusLine(const char* colour, int kind, const std::string& text)
{
    return std::string("chat ") + colour + " kind " + std::to_string(kind) + " " + text;
}

TEST_F(StatusChangeTest, OwnStatusesReplaceTheirIdWithTheirGaugeAndKeyedOnesLiveSideBySide)
{
    Start(kActorWorldOwnId, 12, 10000, 0, 0, 20000);
    Start(kActorWorldOwnId, 12, 4000, 0, 0, 20000);
    ASSERT_EQ(OwnIds(), (std::vector<std::uint32_t> { 12 }));
    EXPECT_EQ(g_ownStatusList.Entries()[0].remainingMs, 4000u);
    const CCooltimer* gauge = g_CooltimerMgr->FindCooltimer(12);
    ASSERT_NE(gauge, nullptr);
    // The second start replaced the first, so the gauge has 20000 - 4000 = 16000 ms behind it
    // instead of 10000.
    EXPECT_EQ(gauge->ElapsedAtStart(), 16000u);
    EXPECT_EQ(gauge->StartTime(), clock.Ms32());

    // For 895 the first value is the key. The third start repeats key 1 and replaces that entry,
    // so two remain, and ending key 1 leaves the one with key 2.
    Start(kActorWorldOwnId, 895, 10000, 1);
    Start(kActorWorldOwnId, 895, 10000, 2);
    Start(kActorWorldOwnId, 895, 10000, 1);
    EXPECT_EQ(OwnIds(), (std::vector<std::uint32_t> { 12, 895, 895 }));
    End(kActorWorldOwnId, 895, 1);
    ASSERT_EQ(OwnIds(), (std::vector<std::uint32_t> { 12, 895 }));
    EXPECT_EQ(g_ownStatusList.Entries()[1].key, 2u);

    // A lasting status gets no gauge; the others keep theirs until the next start.
    Start(kActorWorldOwnId, 2, SOwnStatusEntry::kLastingMs);
    EXPECT_TRUE(g_ownStatusList.Entries().back().IsLasting());
    EXPECT_EQ(g_CooltimerMgr->FindCooltimer(2), nullptr);

    // Status 373 with value 1 = 0 stamps its value and leaves no entry.
    Start(kActorWorldOwnId, 373, 10000, 0, 0);
    EXPECT_FALSE(g_ownStatusList.IsActive(373));
    Start(kActorWorldOwnId, 373, 10000, 5, 0);
    EXPECT_TRUE(g_ownStatusList.IsActive(373));
    EXPECT_EQ(g_ownStatusList.status373Value, 5);
    EXPECT_EQ(g_ownStatusList.status373Stamp, clock.Ms32());
}

TEST_F(StatusChangeTest, AGaugeWhoseRemainingTimeExceedsItsTotalStartsWithNothingElapsed)
{
    Start(kActorWorldOwnId, 12, 30000, 0, 0, 20000);
    const CCooltimer* gauge = g_CooltimerMgr->FindCooltimer(12);
    ASSERT_NE(gauge, nullptr);
    // Plain unsigned 20000 - 30000 would wrap to 4294957296; the gauge has to stop at 0, while the
    // list entry keeps the full 30000 ms.
    EXPECT_EQ(gauge->ElapsedAtStart(), 0u);
    EXPECT_EQ(g_ownStatusList.Entries()[0].RemainingMs(clock.Ms32()), 30000u);
}

TEST_F(StatusChangeTest, StatusEndsAcrossTheClockWrap)
{
    // 0xFFFFF000 + 10000 wraps to 0x1710, so the end lies numerically below the start. At 0x100
    // the status still has 5648 ms left, and at 0x1800 it is 240 ms past its end.
    clock.SetMs(0xFFFFF000u);
    Start(kActorWorldOwnId, 12, 10000);
    const SOwnStatusEntry entry = g_ownStatusList.Entries()[0];
    EXPECT_GT(entry.RemainingMs(0x00000100u), 0u);
    EXPECT_EQ(entry.RemainingMs(0x00001800u), 0u);
    EXPECT_FALSE(entry.IsLasting());
}

TEST_F(StatusChangeTest, LinesGoToTheOwnCharacterAndOnlinePartyMembersAndMessagesToActorsInView)
{
    Start(kActorWorldOwnId, 6);
    const std::vector<std::string> ownLines { StatusLine("FFFF00", 7, GetMsgString(469)) };
    EXPECT_EQ(Chat(), ownLines);
    EXPECT_NE(host.Find("manager msg 3"), -1);
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 110 6 1 0 0" })) << "the own actor without value 2";

    host.log.clear();
    actorLog.clear();
    Start(kActorWorldMemberId, 6, 10000, 3, 4);
    // A party member's line has kind 9 instead of 7 and begins with the member's name, put in
    // through message 1275.
    EXPECT_EQ(Chat(), (std::vector<std::string> { StatusLine("FFFF00", 9, FormatMsg(1275, "Ann") + GetMsgString(469)) }));
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 110 6 1 3 4" }));

    host.log.clear();
    actorLog.clear();
    Start(kActorWorldOfflineId, 6, 10000, 3, 4);
    Start(kActorWorldStrangerId, 6, 10000, 3, 4);
    EXPECT_TRUE(Chat().empty());
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 110 6 1 3 4", "msg 110 6 1 3 4" }));
    EXPECT_TRUE(g_ownStatusList.IsActive(6)) << "other actors' statuses stay out of the own list";
    EXPECT_EQ(g_ownStatusList.Entries().size(), 1u);

    host.log.clear();
    Start(kActorWorldOwnId, 1013);
    End(kActorWorldOwnId, 1013);
    // 1013 uses the same text for both directions, so the colour tells them apart: 0000FF for the
    // start, FFFF00 for the end.
    EXPECT_EQ(Chat(),
        (std::vector<std::string> { StatusLine("0000FF", 7, GetMsgString(3247)),
            StatusLine("FFFF00", 7, GetMsgString(3247)) }));
}

TEST_F(StatusChangeTest, AnUnhandledIdOnlyRebuildsTheIconsAndTheCombinedIdActsAsItsTarget)
{
    Start(kActorWorldOwnId, 1199);
    EXPECT_EQ(OwnIds(), (std::vector<std::uint32_t> { 1199 }));
    EXPECT_EQ(iconRebuilds, 1);
    EXPECT_TRUE(actorLog.empty());
    EXPECT_TRUE(Chat().empty());

    // Status 64 is stored and sent on as 897 plus its first value: 897 + 20 = 917.
    Start(kActorWorldOwnId, 64, 10000, 20);
    EXPECT_EQ(OwnIds(), (std::vector<std::uint32_t> { 1199, 917 }));
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 110 917 1 20 0" }));
    // A value far out of range makes a wrapped id, not undefined arithmetic.
    Start(kActorWorldOwnId, 64, 10000, 0x7FFFFFFF);
    // 897 + 0x7FFFFFFF is 0x80000380, beyond a signed 32-bit integer, so the sum is made in 64
    // bits here before the cast.
    EXPECT_EQ(OwnIds().back(), static_cast<std::uint32_t>(897 + 0x7FFFFFFFLL));
}

TEST_F(StatusChangeTest, TimedTextsAndShortcutCooldowns)
{
    // 5400000 ms is 90 minutes and prints as 1 hour 30; 1800000 ms uses the text without hours.
    // 59999 ms is short of a minute and writes no line, which is why three lines come from four
    // starts.
    Start(kActorWorldOwnId, 252, 5'400'000, 7);
    Start(kActorWorldOwnId, 252, 1'800'000, 7);
    Start(kActorWorldOwnId, 250, 59'999, 7);
    Start(kActorWorldOwnId, 636, 10000, 50, 9);
    EXPECT_EQ(Chat(),
        (std::vector<std::string> { StatusLine("FFFF00", 7, FormatMsg(2472, 1, 30, 7)),
            StatusLine("FFFF00", 7, FormatMsg(2471, 30, 7)), StatusLine("FFFF00", 7, FormatMsg(1924, 9, 1.5)) }));

    // The shortcut cool-downs keep the whole time, so their gauges start full and empty out.
    Start(kActorWorldOwnId, 46, 3000, 0, 0, 4000);
    Start(kActorWorldOwnId, 684, 3000, 0, 0, 5000);
    // Starting 46 again appends a second 577 instead of updating the first one, unlike 175 below.
    Start(kActorWorldOwnId, 46, 3000, 0, 0, 4000);
    clock.AdvanceMs(100);
    Start(kActorWorldOwnId, 175, 5000, 0, 0, 6000);
    std::vector<std::uint32_t> ids;
    std::vector<std::uint32_t> totals;
    for (const SShortcutCooldown& entry : g_clientState.m_shortcutCooldowns) {
        ids.push_back(entry.id);
        totals.push_back(entry.totalMs);
    }
    std::vector<std::uint32_t> expected { 577, 9999, 577 };
    std::vector<std::uint32_t> expectedTotals { 4000, 5000, 4000 };
    // One start of 175 covers the twenty ids from 10000 to 10019, each with its own entry and the
    // same total time.
    for (std::uint32_t id = 10000; id <= 10019; ++id) {
        expected.push_back(id);
        expectedTotals.push_back(6000);
    }
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(totals, expectedTotals);
    Start(kActorWorldOwnId, 175, 8000, 0, 0, 9000);
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.size(), expected.size()) << "175 sets the entries it finds";
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.back().endMs, clock.Ms32() + 8000);
    EXPECT_EQ(g_clientState.m_shortcutCooldowns.back().totalMs, 6000u) << "only the end changes";

}

TEST_F(StatusChangeTest, Status696GivesTheOwnCharacterItsClanEmblem)
{
    Start(kActorWorldOwnId, 696, 9999, 0, 5);
    EXPECT_EQ(player->m_clanFlag, 1);
    EXPECT_EQ(player->m_clanEmblem, 5);
    EXPECT_EQ(OwnIds(), (std::vector<std::uint32_t> { 696 }));
    // Its end leaves the emblem: leaving the clan takes it away.
    End(kActorWorldOwnId, 696);
    EXPECT_EQ(player->m_clanFlag, 1);
    // Another actor is only sent its state message, whose value sets the emblem there.
    Start(kActorWorldStrangerId, 696, 9999, 0, 8);
    EXPECT_EQ(actors[2]->m_clanFlag, 0);
    EXPECT_EQ(actorLog.back(), "msg 110 696 1 0 8");
}

TEST_F(StatusChangeTest, SpecialRowsWorkOnTheOwnActorsEffects)
{
    // Two copies of effect 752 run so that ending 358 has to clear both; removing one would leave
    // a count of 1.
    player->Run(752);
    player->Run(752);
    End(kActorWorldOwnId, 358);
    Start(kActorWorldOwnId, 434);
    End(kActorWorldOwnId, 365, 6);
    Start(kActorWorldMemberId, 434);
    // The order matters in this log: 879 is taken off before it is launched, so a repeated start
    // would not stack two. The member's 434 yields the state message and no launch.
    EXPECT_EQ(actorLog,
        (ActorCallLog { "msg 109 752 0 0 0", "msg 109 752 0 0 0", "msg 110 358 0 0 0", "msg 109 879 0 0 0",
            "launch 879", "msg 110 434 1 0 0", "msg 109 737 0 0 0", "msg 110 365 0 6 0", "msg 110 434 1 0 0" }));
    EXPECT_EQ(player->CountRunning(752), 0);

    // The ids that end the step after the own actor's message.
    actorLog.clear();
    iconRebuilds = 0;
    Start(kActorWorldOwnId, 621, 10000, 4);
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 110 621 1 4 0" }));
    EXPECT_EQ(iconRebuilds, 1);
}

TEST_F(StatusChangeTest, PacketsDecodeTheirFieldsIntoTheStep)
{
    // 0x0983: status 6 for the member, on, total 20000, remaining 10000, values 3, 4, 5.
    Deliver({ 0x83, 0x09, 0x06, 0x00, 0x82, 0x84, 0x1E, 0x00, 0x01, 0x20, 0x4E, 0x00, 0x00, 0x10, 0x27, 0x00, 0x00,
        0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00 });
    // 0x0984 always starts: the own character, status 12, total 20000, remaining 9999.
    Deliver({ 0x84, 0x09, 0x81, 0x84, 0x1E, 0x00, 0x0C, 0x00, 0x20, 0x4E, 0x00, 0x00, 0x0F, 0x27, 0x00, 0x00, 0x01,
        0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00 });
    // The own actor's message carries 0 although the packet's second value was 2; the member's
    // keeps its 4.
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 110 6 1 3 4", "msg 110 12 1 1 0" }));
    ASSERT_EQ(OwnIds(), (std::vector<std::uint32_t> { 12 }));
    // A remaining time of 9999 marks the entry as lasting, yet the total of 20000 is still stored.
    EXPECT_TRUE(g_ownStatusList.Entries()[0].IsLasting());
    EXPECT_EQ(g_ownStatusList.Entries()[0].totalMs, 20000u);
}

TEST_F(StatusChangeTest, TheOwnDisguiseViewAndEquipmentStateFollowTheirStatusesStarts)
{
    // Each row plants the state before the packet and names the state after it, so rows do not
    // depend on their order. The end of 673 starts from a planted 1 to show that it is kept.
    const struct {
        const char* what;
        std::uint32_t actor;
        std::uint16_t status;
        std::uint8_t on;
        std::int32_t shownBefore, shownAfter;
        int equipBefore, equipAfter;
    } rows[] = {
        { "260 starts", kActorWorldOwnId, 260, 1, 0, 1, 0, 0 },
        { "260 ends", kActorWorldOwnId, 260, 0, 1, 0, 0, 0 },
        { "260 of another", kActorWorldMemberId, 260, 1, 0, 0, 0, 0 },
        { "673 starts with its first value", kActorWorldOwnId, 673, 1, 0, 0, 0, 7 },
        { "673 ends silently", kActorWorldOwnId, 673, 0, 0, 0, 1, 1 },
        { "673 of another", kActorWorldMemberId, 673, 1, 0, 0, 0, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        g_eventSpriteFlag = row.shownBefore;
        g_clientState.m_equipState = row.equipBefore;
        const std::int32_t value1 = row.status == 673 ? 7 : 0;
        // The packet has the total time before the remaining time, the reverse of the order
        // ApplyStatusChange takes them in.
        Deliver(ByteWriter()
                .U16(0x0983)
                .U16(row.status)
                .U32(row.actor)
                .U8(row.on)
                .U32(20000)
                .U32(10000)
                .I32(value1)
                .I32(0)
                .I32(0)
                .Data());
        EXPECT_EQ(g_eventSpriteFlag, row.shownAfter);
        EXPECT_EQ(g_clientState.m_equipState, row.equipAfter);
    }
    // Both are process-wide and would carry over into later tests.
    g_clientState.m_equipState = 0;
    g_eventSpriteFlag = 0;
}

TEST(StatusTable, EachIdHasOneClassPerDirection)
{
    struct Case {
        std::uint32_t id;
        bool on;
        StatusKind kind;
        int msg;
    };
    // Start and end of one id are classed separately: 363 is Silent on and Special off. Unhandled
    // does not mean without effect, since 46 on is Unhandled here while its start adds a shortcut
    // cool-down in the test above.
    const Case cases[] = {
        { 2, true, StatusKind::Message, 463 }, { 40, false, StatusKind::Message, 210 },
        { 13, true, StatusKind::Message, 210 }, { 32, false, StatusKind::Silent, 0 },
        { 251, false, StatusKind::Silent, 0 }, { 253, true, StatusKind::Special, 1252 },
        { 253, false, StatusKind::Special, 0 }, { 182, false, StatusKind::Silent, 0 },
        { 363, true, StatusKind::Silent, 0 }, { 363, false, StatusKind::Special, 0 },
        { 636, false, StatusKind::Silent, 0 }, { 621, false, StatusKind::Unhandled, 0 },
        { 46, true, StatusKind::Unhandled, 0 }, { 824, true, StatusKind::Unhandled, 0 },
        { 1148, true, StatusKind::Silent, 0 }, { 1148, false, StatusKind::Unhandled, 0 },
        { 1167, false, StatusKind::Silent, 0 }, { 1168, true, StatusKind::Unhandled, 0 },
        { 61, true, StatusKind::Silent, 0 }, { 61, false, StatusKind::Unhandled, 0 },
    };
    for (const Case& c : cases) {
        const SStatusClass status = ClassifyStatus(c.id, c.on);
        EXPECT_EQ(status.kind, c.kind) << c.id << (c.on ? " on" : " off");
        EXPECT_EQ(status.msgId, c.msg) << c.id << (c.on ? " on" : " off");
    }
}

} // namespace
