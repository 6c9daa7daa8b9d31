/*
 * Feeds hand-built packets to the game mode and checks what comes out: stored client values, chat
 * lines, window calls, a sent reply and actors in the world. Every packet starts with its 16-bit
 * id, and many checks read the recording host's log, where a chat text is "m" plus its message
 * number under the numbered table. The first fixture serves packets that need no world; the second
 * adds a world with recording actors. Client state is global and outlives a test, which is why
 * several tests and TearDown put values back.
 */
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "actorworldpacketfixture.h"
#include "contentpacketfixture.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/skillinfo.h"
#include "mode/game/actorfactory.h"
#include "mode/game/handlerwindows.h"
#include "net/replaymgr.h"
#include "state/mappropertymgr.h"
#include "support/bytewriter.h"
#include "support/numberedmsgtable.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Stands in for the basic information window. It is a UIWindow and also answers the gauge
// interface, so a handler can find it among the window objects and still set the gauges. Its calls
// go to the host's log, in one sequence with the chat lines.
class ExpGaugeTestWindow final : public UIWindow, public IExpGauges {
public:
    explicit ExpGaugeTestWindow(CRecordingGameHost& host)
        : m_host(host)
    {
    }
    // The values are 64 bits wide but arrive as 32-bit halves, low half first.
    void SetBaseExp(
        std::uint32_t valueLow, std::uint32_t valueHigh, std::uint32_t maxLow, std::uint32_t maxHigh) override
    {
        Log("base", valueLow, valueHigh, maxLow, maxHigh);
    }
    void SetJobExp(
        std::uint32_t valueLow, std::uint32_t valueHigh, std::uint32_t maxLow, std::uint32_t maxHigh) override
    {
        Log("job", valueLow, valueHigh, maxLow, maxHigh);
    }

private:
    void Log(const char* which, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        m_host.Log(std::string(which) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c)
            + " " + std::to_string(d));
    }
    CRecordingGameHost& m_host;
};

// The packet notices that need only the message table.
class OtherNoticePacketsTest : public ContentPacketFixture {
protected:
    // These switches live in the global client state; left set, they would reach the next test.
    void TearDown() override
    {
        g_clientState.m_equipOpenSwitch = 0;
        g_clientState.m_secondSettingSwitch = 0;
        g_clientState.m_petAutoFeed = 0;
        g_clientState.m_homunAutoFeed = 0;
        ContentPacketFixture::TearDown();
    }
    // Three 32-bit times, 12 bytes in all, that stand ahead of the records in the 0x097B and
    // 0x08CB bodies.
    static ByteWriter RecordTimes(std::int32_t v1, std::int32_t v2, std::int32_t v3)
    {
        return ByteWriter().I32(v1).I32(v2).I32(v3);
    }
    // The numbered texts, one of them replaced.
    void LoadTextsWith(int id, const std::string& text)
    {
        // Every number needs its own entry, ended by '#', because an entry's place in the file is
        // its message number. With id 5, the entries 0 to 4 read m0 to m4, the given text comes
        // next and m6 follows it.
        std::string table;
        for (int n = 0; n < kMsgStringCount; ++n) {
            table += (n == id ? text : "m" + std::to_string(n)) + "#";
        }
        root->WriteFile("data/msgStringTable.txt", table);
        // The service type answers 1 while the table loads from the file, where the test over the
        // built-in texts answers 0. The hooks are needed for the load alone and are emptied right
        // after it; the loaded texts stay.
        SGameDataHooks hooks;
        hooks.serviceType = [] { return 1; };
        SetGameDataHooks(hooks);
        LoadMsgStringTable();
        SetGameDataHooks({});
    }
};

TEST_F(OtherNoticePacketsTest, ExperienceValuesAreStoredAndBothGaugesSetForEveryKind)
{
    ExpGaugeTestWindow gauges(host);
    host.windowObjects[CGameMode::kBasicInfoWnd] = &gauges;
    // This is 2^32 + 5: a handler that kept only 32 bits would store 5, and the gauge has to get 5
    // as the low half and 1 as the high half.
    const std::int64_t big = 0x100000005LL;
    DeliverPacket(ByteWriter().U16(0x0ACB).U16(1).U64(static_cast<std::uint64_t>(big)));
    DeliverPacket(ByteWriter().U16(0x0ACB).U16(22).U64(900));
    DeliverPacket(ByteWriter().U16(0x0ACB).U16(2).U64(30));
    DeliverPacket(ByteWriter().U16(0x0ACB).U16(23).U64(40));
    // Set beforehand, since a flag that is already 0 could not show that kind 20 clears it.
    mode->heldItemsFlag = 1;
    DeliverPacket(ByteWriter().U16(0x0ACB).U16(20).U64(77));
    DeliverPacket(ByteWriter().U16(0x0ACB).U16(9).U64(55));
    EXPECT_EQ(g_clientState.m_own.m_param1, big);
    EXPECT_EQ(g_clientState.m_own.m_param22, 900);
    EXPECT_EQ(g_clientState.m_own.m_param2, 30);
    EXPECT_EQ(g_clientState.m_own.m_param23, 40);
    EXPECT_EQ(mode->notices.expValue20, 77);
    EXPECT_EQ(mode->heldItemsFlag, 0) << "kind 20 gives the held items back";
    // Each of the six packets sets both gauges. The base line reads 5 1 900 0 from the second
    // packet on, which makes five, and the job line reads 30 0 40 0 from the fourth on, which
    // makes three.
    EXPECT_EQ(host.Count("base 5 1 900 0"), 5);
    EXPECT_EQ(host.Count("job 30 0 40 0"), 3);
    EXPECT_EQ(host.log.back(), "job 30 0 40 0") << "an unknown kind stores nothing but sets the gauges";
    EXPECT_TRUE(LogLines("chat").empty()) << "no gain line";
}

TEST_F(OtherNoticePacketsTest, ExperienceGainLines)
{
    // Gain lines are for this account alone, so the case for 43 has to stay silent.
    g_clientState.m_accountId = 42;
    struct SCase {
        std::uint32_t id;
        std::int32_t x;
        std::int32_t y;
        std::uint16_t kind;
        std::uint16_t colorKind;
        std::vector<std::string> lines;
    };
    // Two zero amounts give no line. Kind 1 opens with m3220 and kind 2 with m3227, while kind 3
    // shows the ending alone. The ending is m1615 for 5 and 6 but m1616 for 5 and -6. Colour kind
    // 1 gives BE58BE and 0 gives 00FFFF. The amounts do not appear because the numbered texts have
    // no slots for them.
    const SCase cases[] = {
        { 42, 0, 0, 1, 1, {} },
        { 43, 5, 5, 1, 1, {} },
        { 42, 5, 6, 1, 1, { "chat BE58BE kind 17 m3220m1615" } },
        { 42, 5, -6, 2, 0, { "chat 00FFFF kind 17 m3227m1616" } },
        { 42, 0, 1, 3, 1, { "chat BE58BE kind 17 m1615" } },
    };
    for (const SCase& c : cases) {
        host.log.clear();
        DeliverPacket(ByteWriter().U16(0x0ACC).U32(c.id).I32(c.x).I32(c.y).U16(c.kind).U16(c.colorKind));
        EXPECT_EQ(host.log, c.lines) << c.x << " " << c.kind;
    }
    // TearDown of this fixture does not touch the account number, so the test resets it.
    g_clientState.m_accountId = 0;
}

TEST_F(OtherNoticePacketsTest, SwitchesAreStoredWithTheirLines)
{
    // With window 10 open, its message 60 shows up between the two chat lines, so the log fixes
    // the order of all three steps.
    Open(10);
    DeliverPacket(ByteWriter().U16(0x0A95).U8(1).U8(0));
    EXPECT_EQ(host.log, (std::vector<std::string> { "chat 64FFFF m1359", "window 10 msg 60", "chat 64FFFF m2978" }));
    host.log.clear();
    // The third byte is the pet feeding switch: 0 ends with m2580 and 1 with m2579. It is reported
    // last, so the checks look at the last log line.
    DeliverPacket(ByteWriter().U16(0x0AA8).U8(0).U8(1).U8(0));
    EXPECT_EQ(host.log.back(), "chat 64FFFF m2580");
    EXPECT_EQ(g_clientState.m_petAutoFeed, 0);
    DeliverPacket(ByteWriter().U16(0x0AA8).U8(0).U8(1).U8(1));
    EXPECT_EQ(host.log.back(), "chat 64FFFF m2579");
    EXPECT_EQ(g_clientState.m_petAutoFeed, 1);
    EXPECT_EQ(g_clientState.m_secondSettingSwitch, 1);
    DeliverPacket(ByteWriter().U16(0x0ADC).U8(0).U8(0).U8(1).U8(1));
    EXPECT_EQ(host.log.back(), "chat 64FFFF m3282");
    EXPECT_EQ(g_clientState.m_homunAutoFeed, 1);
    // A last byte of 2 does not count as on: it stores 0 and shows m3283 instead of m3282.
    DeliverPacket(ByteWriter().U16(0x0ADC).U8(0).U8(0).U8(1).U8(2));
    EXPECT_EQ(host.log.back(), "chat 64FFFF m3283");
    EXPECT_EQ(g_clientState.m_homunAutoFeed, 0);
}

TEST_F(OtherNoticePacketsTest, FormattedMessagesTakeTheServerTextOnlyAsAValue)
{
    // The body holds the message number, the colour and a text. m2962 has no slot, so neither the
    // text nor the bytes after its zero appear. This number's line comes with kind 21, where
    // message 5 below gets kind 0.
    ByteWriter body;
    body.U16(2962).U32(0x123456).Bytes("%n%s").U8(0).Bytes("tail");
    DeliverPacket(ListPacket(0x0A6F, body));
    EXPECT_EQ(host.log, std::vector<std::string> { "chat 123456 kind 21 m2962" });

    // A message whose text has a placeholder gets the argument as it stands.
    LoadTextsWith(5, "say %s!");
    host.log.clear();
    // In a printf format %n stores through a pointer argument, so the server's text must not serve
    // as the format; it has to come out character for character. It has no closing zero here and
    // ends with the packet.
    DeliverPacket(ListPacket(0x0A6F, ByteWriter().U16(5).U32(0xFF).Bytes("%n%s")));
    EXPECT_EQ(host.log, std::vector<std::string> { "chat 0000FF kind 0 say %n%s!" });
}

TEST_F(OtherNoticePacketsTest, RecordTimesFillTheBalloonAndTheChat)
{
    // One record is 13 bytes: a kind byte and three 32-bit values.
    const auto record = [](ByteWriter& w, std::uint8_t kind, std::int32_t a, std::int32_t b, std::int32_t c) {
        w.U8(kind).I32(a).I32(b).I32(c);
    };
    ByteWriter body = RecordTimes(1500, 2500, 3500);
    record(body, 0, 1, 2, 3);
    record(body, 1, 9, 9, 9);
    record(body, 2, 4, 5, 6);
    DeliverPacket(ListPacket(0x097B, body));
    const std::string rule = "chat 62B0FF kind 0 " + std::string(66, '=');
    EXPECT_EQ(LogLines("chat"),
        (std::vector<std::string> { rule, "chat 62B0FF kind 0 m1933m3032", "chat 62B0FF kind 0 m1934m3032",
            "chat 62B0FF kind 0 m1935m3032", rule }));
    // The mode keeps the balloon's serial instead of a pointer, so the window is looked up through
    // the host.
    ASSERT_NE(mode->timedBalloon, 0u);
    auto* balloon = dynamic_cast<UITransBalloonText*>(host.FindWindowBySerial(mode->timedBalloon));
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetLine(0), "m1933m3032");
    EXPECT_EQ(balloon->GetLine(2), "m1935m3032");

    host.log.clear();
    // The first packet ends after its three leading times; the second has 8 bytes, fewer than the
    // 12 those times take.
    DeliverPacket(ListPacket(0x097B, RecordTimes(1, 2, 3)));
    DeliverPacket(ListPacket(0x08CB, ByteWriter().I32(1).I32(2)));
    EXPECT_TRUE(host.log.empty()) << "no record, nothing shown";
}

// Over the built-in texts: each record line shows its numbers as seconds.
TEST_F(OtherNoticePacketsTest, RecordTimeValuesAreSecondsAsFloatingNumbers)
{
    // The numbered texts have no slots, so the values could not be seen with them; this load
    // brings in texts that show their numbers.
    SGameDataHooks hooks;
    hooks.serviceType = [] { return 0; };
    SetGameDataHooks(hooks);
    LoadMsgStringTable();
    SetGameDataHooks({});
    // Times are in thousandths, so the leading 1500 reads 1.500 in the first line. The record's
    // kind 3 fills the middle value in the brackets, the one that carries the unit text. Its first
    // number, 250, reads 0.250sec in the first line, and its third, -2000, reads -2.000sec in the
    // second line, not in the third.
    ByteWriter body = RecordTimes(1500, 0, 0);
    body.U8(3).I32(250).I32(0).I32(-2000);
    mode->notices.unitText = "sec";
    DeliverPacket(ListPacket(0x08CB, body));
    const std::vector<std::string> chat = LogLines("chat");
    // Two rules and three lines of values, which makes chat[1] the first line of values.
    ASSERT_EQ(chat.size(), 5u);
    EXPECT_NE(chat[1].find(std::string(GetMsgString(1933)) + "1.500 (0.000, 0.250sec, 0.000)"), std::string::npos)
        << chat[1];
    EXPECT_NE(chat[2].find("0.000 (0.000, -2.000sec, 0.000)"), std::string::npos) << chat[2];
}

TEST_F(OtherNoticePacketsTest, SmallWordsAndNotices)
{
    // The reply has the id 0x0A2A and returns the same 32-bit word. Both go out low byte first, so
    // 0xA1B2C3D4 ends up as D4 C3 B2 A1.
    DeliverPacket(ByteWriter().U16(0x0A29).U32(0xA1B2C3D4));
    EXPECT_EQ(host.Sent(), std::vector<std::string> { "2A 0A D4 C3 B2 A1" });

    // The shout name starts the couple skill's shout.
    DeliverPacket(ByteWriter().U16(0x01E6).Fixed("50% off", 24));
    // The percent sign has to come through unchanged: the name is kept as it arrived.
    EXPECT_EQ(mode->coupleName, "50% off");

    DeliverPacket(ByteWriter().U16(0x0ADE).I32(30));
    DeliverPacket(ByteWriter().U16(0x0ADE).I32(0));
    DeliverPacket(ByteWriter().U16(0x0ADE).I32(-4));
    EXPECT_EQ(g_clientState.m_play.weightWarnPercent, 30) << "0 and less keep the percentage";
    // The percentage sits in the global play values, so they go back to their defaults.
    g_clientState.m_play = SPlayValues {};

    for (const std::uint8_t state : { 1, 2 }) {
        // The 9 marks an untouched state: 1 and 2 have to leave it alone, while 3 below sets it to
        // 0.
        mode->notices.state = 9;
        DeliverPacket(ByteWriter().U16(0x096B).U8(state).U8(0));
        EXPECT_EQ(mode->notices.state, 9);
    }
    DeliverPacket(ByteWriter().U16(0x096B).U8(3).U8(0));
    EXPECT_EQ(mode->notices.state, 0);

    host.log.clear();
    DeliverPacket(ByteWriter().U16(0x08CE));
    EXPECT_EQ(host.log, std::vector<std::string> { Line(1950) });

    // Taming, proposing, adopting and the collection draw start aiming their skill at an actor:
    // the aim record's kind, id, range and level.
    const std::pair<std::uint16_t, std::vector<int>> aims[] = {
        { 0x019E, { 2, 10000, 5, 0 } },
        { 0x01E4, { 2, 20000, 5, 0 } },
        { 0x01F8, { 2, 20001, 5, 0 } },
        { 0x08B4, { 2, 40000, 1, 0 } },
    };
    for (const auto& [id, expected] : aims) {
        // Set beforehand so that the expected level 0 proves the handler resets it.
        mode->skillAimLevel = 7;
        DeliverPacket(ByteWriter().U16(id));
        EXPECT_EQ(std::vector<int>({ mode->skillAimKind, mode->skillAimId, mode->skillAimRange, mode->skillAimLevel }),
            expected)
            << id;
    }
}

// Removals and map moves need the world and its actors.
class OtherNoticeWorldTest : public ActorWorldPacketFixture {
protected:
    // The length word covers the id and itself, 4 bytes, plus 4 for each number, so four numbers
    // give 20.
    static ByteWriter Ids(std::uint16_t id, std::initializer_list<std::uint32_t> ids)
    {
        ByteWriter packet;
        packet.U16(id).U16(static_cast<std::uint16_t>(4 + 4 * ids.size()));
        for (const std::uint32_t each : ids) {
            packet.U32(each);
        }
        return packet;
    }
};

TEST_F(OtherNoticeWorldTest, RemovalsTakeActorsThenItemsThenSkillObjects)
{
    constexpr std::uint32_t kItem = 70;
    constexpr std::uint32_t kSkill = 701;
    CWorld& world = *mode->World();
    // The world takes ownership of both objects, so the checks below go by number and not by
    // pointer.
    world.AddItem(std::make_unique<CRecordingGameActor>(actorLog, kItem));
    world.AddSkill(std::make_unique<CRecordingGameActor>(actorLog, kSkill));
    // The removed item takes the minimap mark of its number along, and only that one.
    mode->SetBlinkMark(kItem, 10, 20, 1, 0xFF0000FF);
    mode->SetBlinkMark(kItem + 1, 10, 20, 1, 0xFF0000FF);

    // A number that nothing in the world has is passed over and leaves no trace in the log.
    Deliver(ByteWriter().U16(0x0A8A).U32(999).Data());
    EXPECT_TRUE(host.log.empty());
    Deliver(ByteWriter().U16(0x0A8A).U32(kActorWorldMemberId).Data());
    EXPECT_EQ(world.GetGameActorByAID(kActorWorldMemberId), nullptr);

    // One packet mixes an actor, an item, a skill object and a number nobody has. A number missing
    // among the actors has to be sought among the items and then the skill objects, and a miss
    // must not end the list early.
    Deliver(Ids(0x0B30, { kActorWorldStrangerId, kItem, kSkill, 12345 }).Data());
    EXPECT_EQ(world.GetGameActorByAID(kActorWorldStrangerId), nullptr);
    // False means nothing was left to remove, which shows that the packet had already taken both.
    EXPECT_FALSE(world.RemoveItem(kItem));
    EXPECT_FALSE(world.RemoveSkill(kSkill));
    EXPECT_EQ(mode->BlinkMarkCount(), 1u);
}

TEST_F(OtherNoticeWorldTest, CoolTimesListEachSkillOnce)
{
    // Read before the packets; the exact differences below hold only while the clock stands still.
    const std::uint32_t now = CCooltimerMgr::Now();
    Deliver(ByteWriter().U16(0x0A3A).U16(28).U32(5000).U32(9000).Data());
    Deliver(ByteWriter().U16(0x0A3A).U16(28).U32(100).U32(9000).Data());
    // The end is the present time plus the duration, in 32 bits. With now at 100 the sum wraps to
    // 84, and 84 - 100 wraps back to 0xFFFFFFF0.
    Deliver(ByteWriter().U16(0x0A3A).U16(29).U32(0xFFFFFFF0).U32(9000).Data());
    const std::list<SShortcutCooldown>& list = g_clientState.m_shortcutCooldowns;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().id, 28u);
    EXPECT_EQ(list.front().endMs - now, 5000u) << "the first entry of a skill stays";
    EXPECT_EQ(list.back().endMs - now, 0xFFFFFFF0u) << "the end wraps with the clock";
}

TEST_F(OtherNoticeWorldTest, MapMovesHandTheirNamesToTheMapChangeHandlers)
{
    // The map property and replay managers have to be there before the packet that changes the
    // map; they are destroyed at the end in reverse order.
    ASSERT_TRUE(CMapPropertyMgr::CreateInstance());
    CReplayMgr::CreateInstance();
    std::strcpy(g_clientState.m_mapName.data(), "alpha01");
    // The name field has 16 bytes: eleven letters, .gat and an X in the last place. The X is
    // dropped, and the .gat ending turns into .rsw for the world name.
    Deliver(ByteWriter().U16(0x0A4B).Bytes("abcdefghijk.gatX").I16(7).I16(9).Data());
    EXPECT_EQ(modeMgr.GetNextWorldName(), "abcdefghijk.rsw") << "the sixteenth byte is never part of the name";
    EXPECT_EQ(g_clientState.m_posX, 7);
    EXPECT_EQ(g_clientState.m_posY, 9);
    EXPECT_EQ(mode->notices.sixteenByteMapNames, 1);
    // The name, session values and position of the map are global and would reach the next test.
    g_clientState.m_mapName.fill('\0');
    g_clientState.m_mapSession = SMapSessionValues {};
    g_clientState.m_posX = g_clientState.m_posY = 0;
    CReplayMgr::DestroyInstance();
    CMapPropertyMgr::DestroyInstance();
}

// A stand actor that keeps the entry records it is sent.
class ShopStandTestActor final : public CGameActor {
public:
    bool OnProcess() override { return true; }
    // For these two messages v1 carries the address of an entry record. The record is copied, so
    // the test can read it whatever becomes of the sender's own one. For other messages v1 is not
    // read.
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t v1, std::intptr_t, std::intptr_t,
        std::intptr_t) override
    {
        if (message == AMSG_PC_APPEAR || message == AMSG_PC_PLACE) {
            messages.push_back(message);
            record = *reinterpret_cast<const SActorEntryRecord*>(v1);
        }
        return 0;
    }
    std::vector<int> messages;
    SActorEntryRecord record;
};

TEST_F(OtherNoticeWorldTest, ShopActorsStandAsVendingPlayersAndAreMadeOnce)
{
    // The first entry makes the player actors. With it in place the new actor is of the recording
    // class, which the cast below relies on.
    SetActorFactory({ [] { return std::make_unique<ShopStandTestActor>(); }, {} });
    const auto shop = [](std::uint16_t id, const char* name) {
        ByteWriter packet;
        packet.U16(id).U32(900).U32(0).U16(10).U16(12).U8(1).U16(5).U32(1201).U32(2101).U16(3).U16(4).U16(5);
        packet.U16(6).U16(7).U16(8).Fixed(name, 24);
        // Both ids share the layout up to the name; 0x0B05 alone adds a last word, the costume.
        if (id == 0x0B05) {
            packet.U16(9);
        }
        return packet.Data();
    };
    Deliver(shop(0x0B05, "Seller"));
    auto* stand = dynamic_cast<ShopStandTestActor*>(mode->World()->GetGameActorByAID(900));
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->messages, std::vector<int> { AMSG_PC_APPEAR });
    EXPECT_EQ(stand->m_gid, 900);
    EXPECT_EQ(stand->m_stallOpen, 1);
    // The packet has no facing: the 4 in dir comes from the handler, and the single byte 1 lands
    // in sex. The other values follow in packet order, from 1201 in weapon to 9 in costume.
    const SActorEntryRecord& record = stand->record;
    EXPECT_EQ(std::vector<int>({ record.cellX, record.cellY, record.dir, record.sex, record.appearValue,
                  record.look.weapon, record.look.leftHand, record.look.bottom, record.look.top, record.look.middle,
                  record.look.headPalette, record.look.bodyPalette, record.look.robe, record.look.costume }),
        std::vector<int>({ 10, 12, 4, 1, 5, 1201, 2101, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ(mode->NameCards().GetName(900), "Seller");

    // The same number finds the actor already in view, so it gets a place message where the first
    // packet sent an appear message. This id has no costume word, so the 9 of the first packet
    // gives way to 0.
    const std::size_t actorCount = mode->World()->Actors().size();
    Deliver(shop(0x0A89, ""));
    EXPECT_EQ(mode->World()->Actors().size(), actorCount) << "a shop actor in view is placed, not made again";
    EXPECT_EQ(stand->messages, (std::vector<int> { AMSG_PC_APPEAR, AMSG_PC_PLACE }));
    EXPECT_EQ(stand->record.look.costume, 0);
    EXPECT_EQ(mode->NameCards().GetName(900), "Seller") << "an empty name keeps the card";

    // The old actor has to go as well, or the packet would only place it again and never need the
    // empty factory. The stand pointer is not read past this point.
    SetActorFactory({});
    mode->World()->RemoveActor(900);
    Deliver(shop(0x0A89, "Other"));
    EXPECT_EQ(mode->World()->GetGameActorByAID(900), nullptr) << "without a player class nothing is made";
}

TEST_F(OtherNoticeWorldTest, SkillValuesLandInTheOwnSkillsEntry)
{
    // The entry has to exist before the packet, because the handler fills entries but does not add
    // them.
    SSkillInfo skill;
    skill.m_skillId = 28;
    skill.m_level = 5;
    g_clientState.UpdateSkillInfo(skill, false);
    // Both values are signed 16-bit numbers, so -2 has to arrive as -2 and not as 65534.
    Deliver(ByteWriter().U16(0x0ABD).U32(28).I16(3).I16(-2).Data());
    EXPECT_EQ(g_clientState.GetSkillInfo(28).m_value1, 3);
    EXPECT_EQ(g_clientState.GetSkillInfo(28).m_value2, -2);
    Deliver(ByteWriter().U16(0x0ABD).U32(29).I16(7).I16(7).Data());
    EXPECT_EQ(g_clientState.GetSkillInfo(29).m_skillId, -1) << "an unknown skill is not added";
    // The skill lists are global, so the entry is taken out again.
    g_clientState.RemoveSkillFromLists(28);
}

} // namespace
