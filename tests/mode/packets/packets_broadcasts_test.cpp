/*
 * Feeds hand-built broadcast, colour line, battlefield and item notice packets to the game mode
 * and checks the chat lines, balloons and head messages that follow. ByteWriter builds the bytes,
 * and Run delivers them and returns the chat lines of that one packet. Balloons are found through
 * the serials the mode keeps, then compared by text, position and font size. SetUp loads a message
 * table written to a temporary folder, and TearDown takes back both that table and the shared
 * client state, since these outlive a single test. The prefix parser and the packet length table
 * are also checked directly, without a delivery.
 */
#include "actorworldpacketfixture.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "net/packetlengthtable.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uitransballoontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Message texts that name their number ("m148"); the item notices' formats hold more
// conversions than they get arguments, which stay as they are.
class BroadcastPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        root.emplace();
        std::string text;
        for (int id = 0; id < kMsgStringCount; ++id) {
            if (id == 1628) {
                text += "%s|%s|%s%n%d";
            } else if (id == 1868) {
                text += "%s|%s%s%n";
            } else {
                text += "m" + std::to_string(id);
            }
            // The '#' ends an entry, so the position in the file is the message id. Each id needs
            // its entry, or the later texts would shift.
            text += "#";
        }
        root->WriteFile("data/msgStringTable.txt", text);
        SGameDataHooks hooks;
        hooks.serviceType = [] { return 1; };
        SetGameDataHooks(hooks);
        LoadMsgStringTable();
        // The hook is needed for the load alone. Clearing it here keeps it from reaching into the
        // test bodies.
        SetGameDataHooks({});
    }
    void TearDown() override
    {
        // The folder goes before the reload, so that the table is not filled again with this
        // fixture's "m148" style texts.
        root.reset();
        LoadMsgStringTable();
        // Resets the blocked account list that a test may have filled, as g_clientState is shared
        // by all tests in the process.
        g_clientState.m_play = SPlayValues {};
        ActorWorldPacketFixture::TearDown();
    }
    // The chat lines of one delivered packet.
    std::vector<std::string> Run(const std::vector<std::uint8_t>& packet)
    {
        // Both logs are emptied first, so counts taken from actorLog after a call also concern
        // just this packet.
        host.log.clear();
        actorLog.clear();
        Deliver(packet);
        std::vector<std::string> lines;
        // Other host entries, such as window traffic, are filtered out. The order of the kept
        // lines stays that of the log, so tests can compare whole vectors.
        std::copy_if(host.log.begin(), host.log.end(), std::back_inserter(lines),
            [](const std::string& line) { return line.rfind("line ", 0) == 0 || line == "manager msg 3"; });
        return lines;
    }
    static std::vector<std::uint8_t> Broadcast(std::string_view text)
    {
        // The length field counts the 4 header bytes and the text, with no terminator: "ssssNote"
        // gives 12.
        return ByteWriter().U16(0x009A).U16(static_cast<std::uint16_t>(4 + text.size())).Bytes(text).Data();
    }
    UITransBalloonText* Balloon(std::uint32_t serial)
    {
        return dynamic_cast<UITransBalloonText*>(host.FindWindowBySerial(serial));
    }

    std::optional<TempInstallRoot> root;
};

TEST_F(BroadcastPacketsTest, PrefixesChooseColourTextKindAndBalloon)
{
    // The layout is a 4-byte prefix, a 24-byte name field (7 letters and 17 zeros), six hex digits
    // and the text. The mixed case shows that the prefix need not be in lower case.
    const std::string micc = "MiCc" + std::string("Speaker") + std::string(17, '\0') + "12ab56" + "hello";
    struct Case {
        std::string text;
        std::uint32_t color;
        std::string shown;
        std::string extra;
        int kind;
        bool secondPane;
        bool notice;
    };
    // Hex digits are written red first, while the colour value holds red in its low byte, so
    // ff0000 becomes 0x0000FF and 12ab56 becomes 0x56AB12. The cut-off "ff" is read as the number
    // 0x0000ff, which turns into 0xFF0000. A '#' at the very start does not count as a cut, so
    // "#x:y" stays whole and is no notice.
    const Case cases[] = {
        { "TOOLff0000Hello", 0x0000FF, "Hello", "", 22, true, false },
        { "TOOLff", 0xFF0000, "", "", 22, true, false },
        { "BlueSky", 0xFFFF00, "Sky", "", 22, true, false },
        { "블루Sky", 0xFFFF00, "Sky", "", 22, true, false },
        { micc, 0x56AB12, "hello", "Speaker", 0, true, true },
        { "ssssNote", 0x00FFFF, "Note", "", 13, false, true },
        { "Guide#12:Welcome", 0x00FFFF, "Guide:Welcome", "", 22, true, true },
        { "Guide#12 Welcome", 0x00FFFF, "Guide", "", 22, true, true },
        { "#x:y", 0x00FFFF, "#x:y", "", 22, true, false },
        { "Plain", 0x00FFFF, "Plain", "", 22, true, false },
    };
    for (const Case& c : cases) {
        const CGameMode::SBroadcastStyle style = CGameMode::ParseBroadcastPrefix(c.text);
        EXPECT_EQ(style.color, c.color) << c.text;
        EXPECT_EQ(style.shown, c.shown) << c.text;
        EXPECT_EQ(style.extra, c.extra) << c.text;
        EXPECT_EQ(style.kind, c.kind) << c.text;
        EXPECT_EQ(style.secondPane, c.secondPane) << c.text;
        EXPECT_EQ(style.notice, c.notice) << c.text;
    }
    // A ':' before the '#' does not bring the text back twice.
    EXPECT_EQ(CGameMode::CutAtHashColon("a:b#c"), "a:b");
    // The text up to the '#' is joined to the text from the first ':' after it: "a:b" and ":d".
    EXPECT_EQ(CGameMode::CutAtHashColon("a:b#c:d"), "a:b:d");
}

TEST_F(BroadcastPacketsTest, BroadcastsReachTheChatAndTheTwoBalloons)
{
    // One packet gives a line in pane 1 and, unless the prefix rules it out, the same line in pane
    // 19. The "ssss" broadcast below has no second line for that reason.
    EXPECT_EQ(Run(Broadcast("TOOLff0000Hello")),
        (std::vector<std::string> { "manager msg 3", "line 1 0000FF kind 22 Hello", "line 19 0000FF kind 22 Hello" }));
    UITransBalloonText* announcement = Balloon(mode->announceBalloon);
    ASSERT_NE(announcement, nullptr);
    EXPECT_EQ(announcement->GetLine(0), "Hello");
    EXPECT_EQ(announcement->GetY(), 51);

    EXPECT_EQ(Run(Broadcast("ssssNote")), (std::vector<std::string> { "manager msg 3", "line 1 00FFFF kind 13 Note" }));
    UITransBalloonText* notice = Balloon(mode->timedBalloon);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetLine(0), "Note");
    // With an announcement standing at 51, the notice balloon goes below it with a gap of 17. The
    // height is asked from the balloon, so the check does not depend on font measurements.
    EXPECT_EQ(notice->GetY(), 51 + announcement->GetHeight() + 17);

    // A longer announcement grows the balloon and moves the notice balloon down with it.
    Run(Broadcast(std::string(100, 'a') + " " + std::string(100, 'b')));
    // The same object must still be there: a new announcement reuses the open balloon instead of
    // making a second one.
    EXPECT_EQ(Balloon(mode->announceBalloon), announcement);
    EXPECT_EQ(notice->GetY(), 51 + announcement->GetHeight() + 17);

    // A player's line of 392 bytes or more is dropped whole.
    const std::string head = "micc" + std::string(24, 'n') + "000000";
    EXPECT_TRUE(Run(Broadcast(head + std::string(392, 'x'))).empty());
    EXPECT_EQ(Run(Broadcast(head + std::string(391, 'x'))).size(), 3u);
}

TEST_F(BroadcastPacketsTest, ColourBroadcastsUseTheirFieldsAndClampTheTextSize)
{
    // An announcement is put up beforehand, so the later Y of 51 shows that a colour broadcast's
    // notice is not moved below it.
    Run(Broadcast("announce"));
    struct Case {
        std::int16_t size;
        int shown;
    };
    // Size 20 is taken as it is, while too large, negative and too small values fall back to 12.
    for (const Case c : { Case { 20, 20 }, Case { 32767, 12 }, Case { -4, 12 }, Case { 5, 12 } }) {
        const std::string text = "Big#1:news";
        const auto packet = ByteWriter()
                                .U16(0x01C3)
                                .U16(static_cast<std::uint16_t>(16 + text.size() + 1))
                                .U8(0x12)
                                .U8(0x34)
                                .U8(0x56)
                                .U8(0)
                                .U16(0)
                                .I16(c.size)
                                .U32(0)
                                .Bytes(text)
                                .U8(0)
                                .Data();
        EXPECT_EQ(Run(packet),
            (std::vector<std::string> {
                "manager msg 3", "line 1 123456 kind 22 Big:news", "line 19 123456 kind 22 Big:news" }));
        UITransBalloonText* notice = Balloon(mode->timedBalloon);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->GetY(), 51);
        EXPECT_EQ(notice->GetFontSize(), c.shown) << c.size;
    }
    // Longer than the 255-byte buffer: cut there.
    const std::string longText(300, 'z');
    // The 12 zero bytes fill the fixed part after id and length, so the colour is 000000. The text
    // has no terminator and ends with the packet.
    Run(ByteWriter().U16(0x01C3).U16(16 + 300).Fixed("", 12).Bytes(longText).Data());
    EXPECT_EQ(host.Find("line 1 000000 kind 22 " + std::string(255, 'z')) >= 0, true);
}

TEST_F(BroadcastPacketsTest, ColourLinesAndBattlefieldLines)
{
    // Nine bytes are the header alone. Without text no line may appear, not even an empty one.
    EXPECT_TRUE(Run(ByteWriter().U16(0x081F).U16(9).U8(5).U32(0x123456).Data()).empty());
    // The explicit length of 3 keeps the terminator in the view; a plain literal would stop before
    // it.
    EXPECT_EQ(Run(ByteWriter().U16(0x081F).U16(12).U8(5).U32(0x123456).Bytes(std::string_view("ok\0", 3)).Data()),
        std::vector<std::string> { "line 1 123456 kind 5 ok" });

    // The fixed part is 2 + 2 + 4 + 24 = 32 bytes, and the text after it runs to the packet's end
    // without a terminator.
    const auto battle = [](std::uint32_t aid, std::string_view text) {
        return ByteWriter()
            .U16(0x02DC)
            .U16(static_cast<std::uint16_t>(32 + text.size()))
            .U32(aid)
            .Fixed("x", 24)
            .Bytes(text)
            .Data();
    };
    // Counts the messages 7 sent to actors, which is how the text over a head shows up in the log.
    const auto headLines = [this] {
        return std::count_if(
            actorLog.begin(), actorLog.end(), [](const std::string& l) { return l.find("msg 7 ") != std::string::npos; });
    };
    EXPECT_EQ(Run(battle(kActorWorldStrangerId, "charge")),
        std::vector<std::string> { "line 1 9B00FF kind 1 charge" });
    EXPECT_EQ(headLines(), 1);
    // This switch silences the chat line but leaves the text over the speaker's head. A blocked
    // account, further down, loses both.
    g_clientState.m_cmdNoTalkMsg2 = 1;
    EXPECT_TRUE(Run(battle(kActorWorldStrangerId, "quiet")).empty());
    EXPECT_EQ(headLines(), 1);
    g_clientState.m_cmdNoTalkMsg2 = 0;
    // An empty text and one of 257 bytes are both refused before anything is shown.
    for (const std::string& text : { std::string(), std::string(257, 'a') }) {
        EXPECT_TRUE(Run(battle(kActorWorldStrangerId, text)).empty());
        EXPECT_EQ(headLines(), 0);
    }
    g_clientState.m_play.blockedAids.push_back(kActorWorldStrangerId);
    EXPECT_TRUE(Run(battle(kActorWorldStrangerId, "blocked")).empty());
    EXPECT_EQ(headLines(), 0);
}

TEST_F(BroadcastPacketsTest, ItemNoticesFormatTheirKindsAndReadOnlyThePacket)
{
    // Builds the expected name through SItemInfo itself, so the test does not depend on what the
    // item tables hold for an id.
    const auto itemName = [](std::uint32_t id) {
        SItemInfo item;
        item.Clear();
        item.SetItemId(static_cast<int>(id));
        item.m_isIdentified = 1;
        return item.GetFullName();
    };
    // The length is 10 + name + tail: id 2, length 2, kind 1, item id 4, name length 1. The tail
    // differs by kind: an item id, a counted string or nothing.
    const auto notice = [](std::uint8_t kind, std::string_view name, const std::vector<std::uint8_t>& tail) {
        ByteWriter writer;
        writer.U16(0x07FD).U16(static_cast<std::uint16_t>(10 + name.size() + tail.size())).U8(kind).U32(501);
        writer.U8(static_cast<std::uint8_t>(name.size())).Bytes(name);
        std::vector<std::uint8_t> packet = writer.Data();
        packet.insert(packet.end(), tail.begin(), tail.end());
        return packet;
    };
    const std::string item = itemName(501);
    struct Case {
        std::vector<std::uint8_t> packet;
        std::string line;
    };
    // Kinds 0, 1 and 3 use the format with three strings and kind 2 the one with two. Kind 3 has
    // no middle value, so its field stays empty between the bars.
    const Case cases[] = {
        { notice(0, "Ann", ByteWriter().U32(502).Data()), "Ann|" + itemName(502) + "|" + item + "%n%d" },
        { notice(1, "Ann", ByteWriter().U8(4).Bytes("Box!").Data()), "Ann|Box!|" + item + "%n%d" },
        { notice(2, "Ann", ByteWriter().U32(502).Data()), "Ann|" + item + "%s%n" },
        { notice(3, "Ann", {}), "Ann||" + item + "%n%d" },
        // Lengths that reach past the packet take only what is there.
        { notice(1, "Ann", ByteWriter().U8(200).Bytes("Bo").Data()), "Ann|Bo|" + item + "%n%d" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.packet), std::vector<std::string> { "line 1 00FFFF kind 0 " + c.line });
        UITransBalloonText* balloon = Balloon(mode->timedBalloon);
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->GetY(), 51);
    }
    // The name claims 250 bytes but two are left, so it becomes "AB" and nothing remains for the
    // box name.
    std::vector<std::uint8_t> lying = ByteWriter().U16(0x07FD).U16(12).U8(1).U32(501).U8(250).U8('A').U8('B').Data();
    EXPECT_EQ(Run(lying), std::vector<std::string> { "line 1 00FFFF kind 0 AB||" + item + "%n%d" });
}

TEST(BroadcastPacketLengthsTest, TheHandledIdsHaveTheirMinimums)
{
    // Each minimum is what must be there before the variable part. For 0x07FD it is 9, one less
    // than the smallest packet built above, so even the name's length byte may be absent.
    const std::pair<std::uint16_t, int> rows[]
        = { { 0x009A, 4 }, { 0x01C3, 16 }, { 0x02DC, 32 }, { 0x07FD, 9 }, { 0x081F, 9 } };
    for (const auto& [id, minimum] : rows) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), (SPacketInfo { 0, minimum })) << id;
    }
}

} // namespace
