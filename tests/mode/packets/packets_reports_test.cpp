/*
 * Delivers ranking lists, ranking points, a status report and boss reports, and checks the exact
 * chat lines they produce, colour included. The fixture builds each packet with ByteWriter, and
 * the recording host gathers the effects in host.log, which Lines narrows to chat text. The log
 * grows through a test, so it is cleared between packets whose lines are checked apart. The boss
 * mark is held in the mode instead and carries over from one report to the next.
 */
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamemodepacketfixture.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ReportPacketsTest : public GameModePacketFixture {
protected:
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : host.log) {
            // The start position 0 makes rfind a prefix test, so other host output, such as
            // "manager msg 3", is left out.
            if (line.rfind("chat ", 0) == 0 || line.rfind("second chat ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    static std::vector<std::uint8_t> Ranking(std::int16_t type)
    {
        ByteWriter packet;
        packet.U16(0x097D).I16(type);
        for (int i = 1; i <= 10; ++i) {
            // Row 2 has a 23-character name, one short of its 24-byte field, to show that a long
            // name is printed whole. The packet comes to 2 + 2 + 240 + 40 + 4 = 288 bytes.
            packet.Fixed(i == 2 ? "AVeryLongCharacterNameX" : "Rank" + std::to_string(i), 24);
        }
        for (int i = 1; i <= 10; ++i) {
            packet.I32(1000 - i);
        }
        return packet.I32(12345).Data();
    }
    void Boss(std::uint8_t kind, std::uint16_t hours, std::uint16_t minutes)
    {
        // Clearing here means that Lines() after a call shows this report alone.
        host.log.clear();
        Deliver(ByteWriter()
                    .U16(0x0293)
                    .U8(kind)
                    .I32(40)
                    .I32(-7)
                    .U16(hours)
                    .U16(minutes)
                    .Zeros(4)
                    .Fixed("Golden Bug", 51)
                    .Data());
    }
};

TEST_F(ReportPacketsTest, ARankingListPrintsItsFrameTenRowsAndTheOwnPoints)
{
    Deliver(Ranking(1));
    const std::vector<std::string> lines = Lines();
    // The title, ten rows, a rule, the own points and a closing rule make 14 lines.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "chat 9BCD9B kind 0 =========== ALCHEMIST RANK =============");
    EXPECT_EQ(lines[1], "chat CDFFCD kind 0 [  1 ] Rank1               :   999 POINT");
    EXPECT_EQ(lines[2], "chat CDFFCD kind 0 [  2 ] AVeryLongCharacterNameX  :   998 POINT");
    EXPECT_EQ(lines[10], "chat CDFFCD kind 0 [ 10 ] Rank10              :   990 POINT");
    EXPECT_EQ(lines[11], "chat 9BCD9B kind 0 " + std::string(43, '='));
    EXPECT_EQ(lines[12], "chat CDFFCD kind 0 MY POINT    :  12345 POINT ");
    EXPECT_EQ(lines[13], lines[11]);

    host.log.clear();
    // Type 7 gets no title: its heading is a bare rule of 43 signs, and its lines use colour
    // 000000.
    Deliver(Ranking(7));
    for (const std::string& line : Lines()) {
        EXPECT_EQ(line.rfind("chat 000000 kind 0 ", 0), 0u) << line;
    }
    EXPECT_EQ(Lines()[0], "chat 000000 kind 0 " + std::string(43, '='));
}

TEST_F(ReportPacketsTest, RankingPointsPrintTheMessageOfTheirType)
{
    struct Case {
        std::int16_t type;
        std::string line;
    };
    // Types 0 to 3 each have their own message and colour; 4 and -1, just outside that range,
    // print nothing.
    const Case cases[] = {
        { 0, "chat CDCDCD kind 0 " + FormatMsg(901, 5, 120) },
        { 1, "chat CDFFCD kind 0 " + FormatMsg(902, 5, 120) },
        { 2, "chat FFCDCD kind 0 " + FormatMsg(926, 5, 120) },
        { 3, "chat CDCDCD kind 0 " + FormatMsg(953, 5, 120) },
        { 4, "" },
        { -1, "" },
    };
    for (const Case& c : cases) {
        host.log.clear();
        Deliver(ByteWriter().U16(0x097E).I16(c.type).I32(5).I32(120).Data());
        EXPECT_EQ(Lines(), c.line.empty() ? std::vector<std::string> {} : std::vector<std::string> { c.line })
            << c.type;
    }
}

TEST_F(ReportPacketsTest, AStatusReportPrintsFiveLines)
{
    ByteWriter packet;
    packet.U16(0x0214);
    for (int i = 0; i < 12; ++i) {
        // Even bytes hold 200 to 210 and odd ones 1 to 11, so the two printed stat lines alternate
        // in the packet. Values above 127 show that the bytes are read as unsigned.
        packet.U8(static_cast<std::uint8_t>(i % 2 == 0 ? 200 + i : i));
    }
    for (int i = 0; i < 14; ++i) {
        // The -5 shows that these values are signed. The one at i = 11 (110) appears in no line,
        // while 120 and 130 close the third and fourth lines, so the text does not follow packet
        // order.
        packet.I16(static_cast<std::int16_t>(i == 0 ? -5 : 10 * i));
    }
    Deliver(packet.Data());
    EXPECT_EQ(Lines(),
        (std::vector<std::string> {
            "chat 00FFFF kind 0              STR=200      AGI=202      VIT=204      INT=206      DEX=208      LUK=210",
            "chat 00FF37 kind 0 standard STR=  1      AGI=  3      VIT=  5      INT=  7      DEX=  9      LUK=11",
            "chat 00FFFF kind 0     attPower= -5    refiningPow= 10    MAXmatPow= 20    MINmatPower= 30       ASPD=120",
            "chat 00FF37 kind 0 itemdefPow= 40     plusdefPow= 50    mdefPower= 60    plusmdefPow= 70    plusASPD=130",
            "chat 00FFFF kind 0 hitSuccessVal= 80    avoidSuccessVal= 90    plusAvoidSuccessValue=100",
        }));
}

TEST_F(ReportPacketsTest, ABossReportClearsTheOldMarkAndPrintsByItsKind)
{
    const auto both = [](const std::string& text) {
        return std::vector<std::string> { "chat FFFFFF kind 0 " + text, "second chat FFFFFF " + text };
    };
    Boss(1, 0, 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(mode->bossMarkX, 40);
    EXPECT_EQ(mode->bossMarkY, -7);

    Boss(0, 0, 0);
    EXPECT_EQ(Lines(), both(GetMsgString(1223)));
    EXPECT_EQ(host.Count("manager msg 3"), 1);
    EXPECT_EQ(mode->bossMarkX, -1);
    EXPECT_EQ(mode->bossMarkY, -1);

    Boss(2, 0, 0);
    EXPECT_EQ(Lines(), both(FormatMsg(1225, "Golden Bug")));
    EXPECT_EQ(mode->bossMarkX, 40);

    // With 0 hours and 1 minute, kind 3 uses message 1261, which takes no time. Two minutes, or
    // 65535 hours and 1 minute, use 1224 with both numbers; 65535 also shows that the hours are
    // unsigned.
    Boss(3, 0, 1);
    EXPECT_EQ(Lines(), both(FormatMsg(1261, "Golden Bug")));
    EXPECT_EQ(mode->bossMarkX, -1);
    Boss(3, 0, 2);
    EXPECT_EQ(Lines(), both(FormatMsg(1224, "Golden Bug", 0, 2)));
    Boss(3, 65535, 1);
    EXPECT_EQ(Lines(), both(FormatMsg(1224, "Golden Bug", 65535, 1)));

    // The kind 3 reports left the mark at -1, so kind 1 sets it again; only then does the last
    // check prove that kind 4 clears it without printing.
    Boss(1, 0, 0);
    Boss(4, 0, 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(mode->bossMarkX, -1);
}

} // namespace
