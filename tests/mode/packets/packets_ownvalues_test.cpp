/*
 * Checks the packets that carry the player's own values and the messages built from them. Each
 * test delivers a packet and then reads the stored status values, the recorded gauge calls or the
 * chat lines that Lines() picks from the host's log. SetUp loads a message table whose texts name
 * their number, with a few special ones for the formatted message, and sets a double-byte code
 * page. Table, code page, client info and item names are global, so TearDown restores or clears
 * them.
 */
#include "actorworldpacketfixture.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "gamedata/formatmsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/handlerwindows.h"
#include "platform/codepage.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The basic information window's gauges as the handlers see them.
class OwnValueGaugeWindow final : public UIWindow, public IExpGauges {
public:
    // The calls are kept in the window's own list and not in the host's log, so gauge checks and
    // chat checks do not mix.
    void SetBaseExp(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) override
    {
        calls.push_back("base " + Four(a, b, c, d));
    }
    void SetJobExp(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) override
    {
        calls.push_back("job " + Four(a, b, c, d));
    }
    // Joins the low and high halves of the value and of the maximum, in that order, into one text
    // that is easy to compare.
    static std::string Four(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        return std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d);
    }
    std::vector<std::string> calls;
};

// Message texts that name their number ("m148"), and the formatted message's cases: none, one,
// two and four text slots, and a double-byte character whose trail byte is '%' before an 's'.
constexpr int kOwnValuePlainMsg = 100;
constexpr int kOwnValueOneSlotMsg = 101;
constexpr int kOwnValueTwoSlotMsg = 102;
constexpr int kOwnValueFourSlotMsg = 103;
// The hex escape in this text ends at '%', which is no hex digit, so the bytes are 0x81, '%' and
// 's'.
constexpr int kOwnValueTrailMsg = 104;

std::string OwnValueMessageTable()
{
    // An entry's place is its message number, so no number may be left out, and each text has to
    // end with '#'.
    std::string text;
    for (int id = 0; id < kMsgStringCount; ++id) {
        switch (id) {
        case kOwnValuePlainMsg: text += "plain 100%"; break;
        case kOwnValueOneSlotMsg: text += "one [%s]"; break;
        case kOwnValueTwoSlotMsg: text += "%s and %s"; break;
        case kOwnValueFourSlotMsg: text += "%s%s%s%s"; break;
        case kOwnValueTrailMsg: text += "\x81%s"; break;
        default: text += "m" + std::to_string(id); break;
        }
        text += "#";
    }
    return text;
}

class OwnValuePacketsTest : public ActorWorldPacketFixture {
protected:
    // The file has to be in the temporary root before the table is loaded, and the service type
    // hook is needed for that load alone. Code page 949 makes 0x81 a lead byte, on which the trail
    // byte case depends. The own values start from zero, so the unset halves in the gauge calls
    // are known.
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        root.emplace();
        root->WriteFile("data/msgStringTable.txt", OwnValueMessageTable());
        SGameDataHooks hooks;
        hooks.serviceType = [] { return 1; };
        SetGameDataHooks(hooks);
        LoadMsgStringTable();
        SetGameDataHooks({});
        plat::SetAnsiCodePage(949);
        g_clientState.SetCharName("Me");
        g_clientState.m_own = SOwnStatusValues {};
        host.windowObjects[0] = &gauges;
    }
    // The temporary root goes before the table is loaded again; the other way round, the numbered
    // texts would be read once more and stay for the next test.
    void TearDown() override
    {
        g_clientState.m_own = SOwnStatusValues {};
        info() = saved;
        ClearItemTables();
        plat::SetAnsiCodePage(savedCodePage);
        root.reset();
        LoadMsgStringTable();
        ActorWorldPacketFixture::TearDown();
    }
    // The getter hands out a const reference, and the cast lets a test change the service type in
    // place. The copy in saved puts it back.
    static SClientInfo& info() { return const_cast<SClientInfo&>(GetClientInfo()); }
    // Keeps the lines of both chat panes in log order. A search with rfind from position 0 matches
    // only at the start, so "second chat" needs a test of its own.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : host.log) {
            if (line.rfind("chat ", 0) == 0 || line.rfind("second chat ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    OwnValueGaugeWindow gauges;
    // Both saved values are taken while the fixture is constructed, before SetUp or a test changes
    // them.
    SClientInfo saved = GetClientInfo();
    int savedCodePage = plat::AnsiCodePage();
    std::optional<TempInstallRoot> root;
};

TEST_F(OwnValuePacketsTest, LongParametersStoreSixtyFourBitsAndFeedTheirGauge)
{
    // The maximum is 2^32 + 2, which the gauge gets as 2 and 1. The packet's 32-bit -1 is widened
    // with its sign, so both halves of the value read 4294967295. Kind 1 sets the base gauge alone
    // and kind 23 the job gauge alone.
    g_clientState.m_own.m_param22 = 0x100000002;
    Deliver(ByteWriter().U16(0x00B1).U16(1).I32(-1).Data());
    EXPECT_EQ(g_clientState.m_own.m_param1, -1);
    Deliver(ByteWriter().U16(0x00B1).U16(23).I32(700).Data());
    EXPECT_EQ(g_clientState.m_own.m_param23, 700);
    EXPECT_EQ(gauges.calls, (std::vector<std::string> { "base 4294967295 4294967295 2 1", "job 0 0 700 0" }));

    gauges.calls.clear();
    // Kind 20 stores the money and clears this flag without touching a gauge.
    mode->heldItemsFlag = 1;
    Deliver(ByteWriter().U16(0x00B1).U16(20).I32(12345).Data());
    EXPECT_EQ(g_clientState.m_own.m_money, 12345);
    EXPECT_EQ(mode->heldItemsFlag, 0);
    // Kind 3 is not one of this packet's kinds: the field stays 0 and no gauge is set.
    Deliver(ByteWriter().U16(0x00B1).U16(3).I32(99).Data());
    EXPECT_TRUE(gauges.calls.empty());
    EXPECT_EQ(g_clientState.m_own.m_param3, 0);
}

TEST_F(OwnValuePacketsTest, ExperienceGainedOnlyForTheOwnAccountAndANonZeroAmount)
{
    struct Case {
        std::uint32_t account;
        std::int32_t amount;
        std::int16_t kind;
        std::int16_t selector;
        std::vector<std::string> lines;
    };
    const std::string gained = GetMsgString(1615);
    // Another account or a zero amount gives no line. Kind 1 opens with 1613 and kind 2 with 1614,
    // while kind 3 shows the ending alone. A negative amount ends with 1616 in place of 1615.
    // Selector 1 gives BE58BE, and both 0 and 2 give 00FFFF.
    const Case cases[] = {
        { kActorWorldStrangerId, 50, 1, 1, {} },
        { kActorWorldOwnId, 0, 1, 1, {} },
        { kActorWorldOwnId, 50, 3, 1, { "chat BE58BE kind 17 " + gained } },
        { kActorWorldOwnId, -5, 1, 0, { "chat 00FFFF kind 17 " + FormatMsg(1613, -5) + GetMsgString(1616) } },
        { kActorWorldOwnId, 7, 2, 2, { "chat 00FFFF kind 17 " + FormatMsg(1614, 7) + gained } },
    };
    for (const Case& c : cases) {
        host.log.clear();
        Deliver(ByteWriter().U16(0x07F6).U32(c.account).I32(c.amount).I16(c.kind).I16(c.selector).Data());
        EXPECT_EQ(Lines(), c.lines) << c.amount << " " << c.kind;
    }
}

TEST_F(OwnValuePacketsTest, MessageNoticesTakeTheirColourAndReachBothPanes)
{
    // 0x0291 carries no colour, so the message number decides it: 1880 gives 0000FF and 1881 gives
    // FFFFFF. 0x09CD brings its own colour. Each message goes to the chat first and then to the
    // second chat.
    Deliver(ByteWriter().U16(0x0291).U16(1880).Data());
    Deliver(ByteWriter().U16(0x0291).U16(1881).Data());
    Deliver(ByteWriter().U16(0x09CD).U16(100).U32(0x123456).Data());
    const std::string red = GetMsgString(1880);
    const std::string white = GetMsgString(1881);
    const std::string given = GetMsgString(100);
    EXPECT_EQ(Lines(),
        (std::vector<std::string> { "chat 0000FF kind 0 " + red, "second chat 0000FF " + red, "chat FFFFFF kind 0 " + white,
            "second chat FFFFFF " + white, "chat 123456 kind 0 " + given, "second chat 123456 " + given }));
}

TEST_F(OwnValuePacketsTest, MessageWithAValueNamesTheItemForItsItemMessage)
{
    // Message 3278 takes its value as an item number, so the item needs a name in the table first;
    // 1613 takes its value as a plain number.
    GetItemTable()[501].m_identifiedName = "Red Potion";
    Deliver(ByteWriter().U16(0x07E2).U16(3278).I32(501).Data());
    Deliver(ByteWriter().U16(0x07E2).U16(1613).I32(42).Data());
    SItemInfo potion;
    potion.SetItemId(501);
    EXPECT_EQ(Lines(),
        (std::vector<std::string> {
            "chat 00FFFF kind 0 " + FormatMsg(3278, potion.GetBaseName()), "chat 00FFFF kind 0 " + FormatMsg(1613, 42) }));
}

TEST_F(OwnValuePacketsTest, FormattedMessagesTakeTheirTextsInsideThePacket)
{
    // The length word is written as 0 and filled in once the whole packet is known.
    const auto send = [this](int id, std::string_view tail) {
        Deliver(WithPacketLength(ByteWriter().U16(0x02C2).U16(0).U16(static_cast<std::uint16_t>(id)).Bytes(tail)));
    };
    // This text has no slot and ends in a single '%', which has to come out as it is, with the
    // sent name ignored.
    send(kOwnValuePlainMsg, std::string_view("Ann\0", 4));
    // The last text has no zero: it ends with the packet; a missing second text is empty.
    send(kOwnValueTwoSlotMsg, "Ann");
    // The line stops after 255 of the 300 letters, 260 characters in all, and the closing bracket
    // is cut off with the rest.
    send(kOwnValueOneSlotMsg, std::string(300, 'x'));
    // Five messages are sent but four lines are expected: a text with four slots shows nothing,
    // even with four texts at hand.
    send(kOwnValueFourSlotMsg, std::string_view("a\0b\0c\0d\0", 8));
    // The '%' belongs to the character that 0x81 begins, so the following 's' makes no slot and
    // the name is not put in.
    send(kOwnValueTrailMsg, std::string_view("Ann\0", 4));
    EXPECT_EQ(Lines(),
        (std::vector<std::string> { "chat FFFFFF kind 0 plain 100%", "chat FFFFFF kind 0 Ann and ",
            "chat FFFFFF kind 0 one [" + std::string(255, 'x'), "chat FFFFFF kind 0 \x81%s" }));
}

TEST_F(OwnValuePacketsTest, HuntingListAndItemNameListAreCapped)
{
    // With the 4 bytes of id and length the packet is 6000 bytes long; of its 5996 letters 5000
    // are shown, between a heading and a closing rule.
    Deliver(WithPacketLength(ByteWriter().U16(0x027A).U16(0).Bytes(std::string(5996, 'h')).Data()));
    GetItemTable()[501].m_identifiedName = "A";
    GetItemTable()[502].m_identifiedName = "B";
    GetItemTable()[503].m_identifiedName = "C";
    Deliver(WithPacketLength(ByteWriter().U16(0x08B1).U16(0).I32(501).I32(502).I32(503).Data()));
    // A list without items adds no line, which is why five lines are expected and not six.
    Deliver(WithPacketLength(ByteWriter().U16(0x08B1).U16(0).Data()));
    GetItemTable()[504].m_identifiedName = std::string(200, 'n');
    Deliver(WithPacketLength(ByteWriter().U16(0x08B1).U16(0).I32(504).I32(504).I32(504).Data()));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "chat 9BCD9B kind 0 =========== HUNTING LIST =============");
    EXPECT_EQ(lines[1], "chat CDFFCD kind 0 " + std::string(5000, 'h'));
    EXPECT_EQ(lines[2], "chat 9BCD9B kind 0 ========================================");
    EXPECT_EQ(lines[3], "chat 0000FF kind 0 " + FormatMsg(2087, "A, B, C"));
    // Three names of 200 letters with their separators would take 604 characters. The joined text
    // stops at 200 + 2 + 200 + 2 + 107 = 511, in the middle of the third name.
    const std::string names = std::string(200, 'n') + ", " + std::string(200, 'n') + ", " + std::string(107, 'n');
    EXPECT_EQ(lines[4], "chat 0000FF kind 0 " + FormatMsg(2087, names));
}

TEST_F(OwnValuePacketsTest, RemainingPlayTimeByServiceAndPlan)
{
    struct Case {
        int service;
        std::uint32_t plan;
        std::int32_t seconds;
        std::vector<std::string> lines;
    };
    // 3725 seconds are 62 minutes and 5 seconds. Division rounds toward zero, so -61 gives -1 and
    // -1, not -2 and 59. Under service 0 the plans 300 and 100 have their own wording and 400
    // shows nothing; service 6 shows whole minutes for 400, and service 1 shows no line for 300.
    const Case cases[] = {
        { 0, 300, 3725, { "chat FFFFFF kind 0 PC방 정량제 시간이 62분 5초 남았습니다." } },
        { 0, 100, -61, { "chat FFFFFF kind 0 개인 정액제 시간이 -1분 -1초 남았습니다." } },
        { 0, 400, 3725, {} },
        { 6, 400, 3725, { "chat FFFFFF kind 0 Sisa waktu voucher kamu adalah 62 menit." } },
        { 1, 300, 3725, {} },
    };
    for (const Case& c : cases) {
        host.log.clear();
        info().serviceType = c.service;
        Deliver(ByteWriter().U16(0x01C2).U32(c.plan).I32(c.seconds).Data());
        EXPECT_EQ(Lines(), c.lines) << c.service << " " << c.plan;
    }
}

TEST_F(OwnValuePacketsTest, PartnerNoticeNamesBothCharacters)
{
    // The packet names only the partner; the first name is the own one that SetUp stored.
    Deliver(ByteWriter().U16(0x0205).Fixed("Partner", 24).Data());
    EXPECT_EQ(Lines(), (std::vector<std::string> { "chat FFFF00 kind 0 " + FormatMsg(836, "Me", "Partner") }));
}

} // namespace
