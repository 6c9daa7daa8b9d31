/*
 * Pins down the text helpers of CTagMgr, all of them static: base-62 numbers, navigation links,
 * message templates, argument splitting and the no-reply marker. The links build on the numbers,
 * since a link ends in two coordinates of two base-62 digits each. The template tests run in a
 * fixture that writes a message file, installs a service type hook and only then loads the table.
 * The last test covers the one instance, which exists to register the navigation converter for
 * other code.
 */
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "support/tempinstallroot.h"
#include "ui/text/tagmgr.h"
#include "ui/window/uitext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

int TagTestService()
{
    return 1;
}

// A message table of a non-Korean service, read from a fixture file, for the templates.
class TagMgrMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string file;
        // Entries carry no id of their own: the place between the '#' marks is the id. Every id
        // from 0 to 19 therefore needs an entry, as a missing one would shift all later messages.
        for (int id = 0; id < 20; ++id) {
            switch (id) {
            case 7: file += "Apple#"; break;
            case 12: file += "You got %d points#"; break;
            case 13: file += "%s and %s#"; break;
            case 14: file += "loop <MSG>14</MSG>#"; break;
            case 15: file += "a%cb %s#"; break;
            case 16: file += "[%s]#"; break;
            case 17: file += "%5.1f|%-4d|#"; break;
            default: file += "m" + std::to_string(id) + "#";
            }
        }
        m_root.WriteFile("data/msgStringTable.txt", file);
        SetGameDataHooks({ .serviceType = TagTestService });
        LoadMsgStringTable();
    }
    // The hooks are cleared before the reload, so the table is loaded again without the fixture's
    // service type and the next test does not inherit it.
    void TearDown() override
    {
        SetGameDataHooks({});
        LoadMsgStringTable();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the folder exists for
    // both loads.
    TempInstallRoot m_root;
};

} // namespace

TEST(TagMgr, Base62RoundTripsAndWrapsLikeA32BitRegister)
{
    // The digits run 0-9, a-z, A-Z, so 'g' is 16 and "g8" is 16 * 62 + 8 = 1000. Numbers below 62
    // are padded to two digits, and 3844 = 62 * 62 is the first that needs three.
    const struct {
        std::int32_t number;
        const char* text;
    } cases[] = { { 0, "00" }, { 5, "05" }, { 61, "0Z" }, { 62, "10" }, { 1000, "g8" }, { 3843, "ZZ" }, { 3844, "100" } };
    for (const auto& c : cases) {
        EXPECT_EQ(CTagMgr::EncodeBase62(c.number), c.text);
        EXPECT_EQ(CTagMgr::DecodeBase62(c.text), c.number);
    }
    EXPECT_EQ(CTagMgr::DecodeBase62(""), 0);
    EXPECT_EQ(CTagMgr::DecodeBase62("0g8"), 1000);
    // There is no sign in this notation: the '-' adds nothing to the number.
    EXPECT_EQ(CTagMgr::DecodeBase62("-5"), 5);

    // Twelve 'Z' digits (61 each) go far past 32 bits. The expected sum is built unsigned, where
    // wrapping is defined; a signed overflow would be undefined.
    std::uint32_t wrapped = 0;
    for (int i = 0; i < 12; ++i) {
        wrapped = wrapped * 62u + 61u;
    }
    EXPECT_EQ(CTagMgr::DecodeBase62("ZZZZZZZZZZZZ"), static_cast<std::int32_t>(wrapped));
    EXPECT_EQ(CTagMgr::DecodeBase62(CTagMgr::EncodeBase62(-7)), -7);
}

TEST(TagMgr, NavigationLinks)
{
    // One closing tag alone already counts as a link, while the NAVI tag without the L does not.
    EXPECT_TRUE(CTagMgr::HasLinkTag("only </ITEML>"));
    EXPECT_FALSE(CTagMgr::HasLinkTag("<NAVI>plain</NAVI>"));

    std::string name;
    int x = -1;
    int y = -1;
    // The last four characters before the closing tag are the coordinates, the rest is the name:
    // "2s" is 2 * 62 + 28 = 152.
    EXPECT_TRUE(CTagMgr::ParseNaviLink("<NAVIL>harbor2s2s</NAVIL>", name, x, y));
    EXPECT_EQ(name, "harbor");
    EXPECT_EQ(x, 152);
    EXPECT_EQ(y, 152);

    // A coordinate of 1000 ("g8") stands for none. The coordinates are left out only when both are
    // 1000; with one of them both are shown. A link without its closing tag yields an empty name
    // and 0,0.
    const struct {
        const char* link;
        bool bracketed;
        const char* shown;
    } formats[] = {
        { "<NAVIL>harbor2s2s</NAVIL>", true, "<harbor 152,152>" },
        { "<NAVIL>harbor2s2s</NAVIL>", false, "harbor 152,152" },
        { "<NAVIL>harborg8g8</NAVIL>", true, "<harbor>" },
        { "<NAVIL>harborg8g8</NAVIL>", false, "harbor" },
        { "<NAVIL>harborg82s</NAVIL>", true, "<harbor 1000,152>" },
        { "<NAVIL>harbor2s2s", true, "< 0,0>" },
    };
    for (const auto& f : formats) {
        EXPECT_EQ(CTagMgr::FormatNaviLink(f.link, f.bracketed), f.shown) << f.link;
    }

    // One call converts the first link only; the second keeps its tags.
    EXPECT_EQ(CTagMgr::ConvertNaviLinkToText("go <NAVIL>a0102</NAVIL> now <NAVIL>b0102</NAVIL>"),
        "go <a 1,2> now <NAVIL>b0102</NAVIL>");
    // An opened link that never closes empties the whole result, unlike text without any link,
    // which passes through.
    EXPECT_EQ(CTagMgr::ConvertNaviLinkToText("go <NAVIL>a0102"), "");
    EXPECT_EQ(CTagMgr::ConvertNaviLinkToText("no link"), "no link");
    EXPECT_EQ(CTagMgr::GetNaviLinkPayload("x<NAVIL>a0102</NAVIL>y"), "<NAVIL>a0102</NAVIL>");
    EXPECT_EQ(CTagMgr::GetNaviLinkPayload("x<NAVIL>a01"), "<NAVIL>a01");

    // Fewer than four characters in front of the closing tag: nothing is read before the text.
    name = "kept";
    // Preset values show that a failed parse leaves all three outputs as they were.
    x = 3;
    y = 4;
    EXPECT_FALSE(CTagMgr::ParseNaviLink("ab</NAVIL>", name, x, y));
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST(TagMgr, SharedNavigationLinksWriteOutOfRangeCoordinatesAs1000)
{
    // Two digits reach 61 * 62 + 61 = 3843 at most, so anything below 0 or above that is written
    // as "g8". The round trip loses the original value: -1 comes back as 1000.
    const struct {
        int x;
        int y;
        const char* link;
    } cases[] = {
        { 152, 152, "<NAVIL>harbor2s2s</NAVIL>" },
        { 0, 3843, "<NAVIL>harbor00ZZ</NAVIL>" },
        { -1, 152, "<NAVIL>harborg82s</NAVIL>" },
        { 3844, -1000, "<NAVIL>harborg8g8</NAVIL>" },
    };
    for (const auto& c : cases) {
        const std::string link = CTagMgr::MakeNaviLink("harbor", c.x, c.y);
        EXPECT_EQ(link, c.link) << c.x << "," << c.y;
        std::string name;
        int x = 0;
        int y = 0;
        ASSERT_TRUE(CTagMgr::ParseNaviLink(link, name, x, y));
        EXPECT_EQ(name, "harbor");
        EXPECT_EQ(x, c.x < 0 || c.x > 3843 ? 1000 : c.x);
        EXPECT_EQ(y, c.y < 0 || c.y > 3843 ? 1000 : c.y);
    }
}

TEST(TagMgr, LongMapNamesAreCutAtACharacterBoundary)
{
    std::string longName;
    for (int i = 0; i < 150; ++i) {
        longName += "\xB0\xA1";
    }
    const std::string shown = CTagMgr::FormatNaviLink("<NAVIL>" + longName + "0102</NAVIL>", true);
    ASSERT_LE(shown.size(), CTagMgr::kMaxNaviTextBytes);
    EXPECT_EQ(shown.front(), '<');
    EXPECT_EQ(shown.back(), '>');
    // Without the brackets an odd size would mean half a double-byte character. The text " 1,2"
    // has four bytes, so the check holds with or without the coordinates.
    EXPECT_EQ((shown.size() - 2) % 2, 0u);
    EXPECT_LE(CTagMgr::FormatNaviLink("<NAVIL>" + longName + "0102</NAVIL>", false).size(), CTagMgr::kMaxNaviTextBytes);
}

TEST(TagMgr, ArgumentsAndNoReplyMarkers)
{
    // A comma ends a piece, and an empty rest after the last comma adds none: "a," gives one
    // piece, not two. Blanks are kept.
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } splits[] = { { "a,,b", { "a", "", "b" } }, { "a,", { "a" } }, { ",", { "" } }, { "", {} }, { " x , y", { " x ", " y" } } };
    for (const auto& s : splits) {
        std::vector<std::string> pieces;
        CTagMgr::SplitMsgArgs(s.text, pieces);
        EXPECT_EQ(pieces, s.pieces) << s.text;
    }
    // Only one marker is taken per call.
    EXPECT_EQ(CTagMgr::StripNoReplyTag("<NR><NR>x"), std::make_pair(true, std::string("<NR>x")));
    EXPECT_EQ(CTagMgr::StripNoReplyTag("plain"), std::make_pair(false, std::string("plain")));
}

TEST_F(TagMgrMessages, TemplatesExpandFromTheMessageTable)
{
    // The first argument picks the message and the others fill its conversions in order. Missing
    // arguments leave the conversion as text, surplus ones are ignored, and MsgStr(7) inserts
    // message 7. One unclosed tag keeps the whole text unexpanded, even the complete template
    // before it. 2.25 is exact in binary, so "%5.1f" rounds the tie to the even 2.2 and pads it to
    // five characters.
    const struct {
        const char* text;
        std::string expanded;
    } cases[] = {
        { "Hi <MSG>12,3</MSG>!", "Hi You got 3 points!" },
        { "<MSG>13,MsgStr(7),x</MSG>", "Apple and x" },
        { "<MSG>13,a</MSG>", "a and %s" },
        { "<MSG>13,a,b,c</MSG>", "a and b" },
        { "<MSG>12,3</MSG> <MSG>13", "<MSG>12,3</MSG> <MSG>13" },
        { "<MSG>12</MSG>", "You got %d points" },
        { "<MSG>15,x</MSG>", "b %s" },
        { "<MSG>16,MsgStr(</MSG>", std::string("[") + GetMsgString(0) + "]" },
        { "<MSG>17,2.25,-3</MSG>", "  2.2|-3  |" },
        { "<MSG>16,%d</MSG> <MSG>12,5</MSG>", "[%d] You got 5 points" },
        { "no template", "no template" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CTagMgr::ExpandMsgTags(c.text), c.expanded) << c.text;
    }
}

TEST_F(TagMgrMessages, HostileArgumentsGiveBoundedPieces)
{
    const std::string longArg(500, 'q');
    // Arguments come from other players' text, so a '%' in them must be inserted as data and never
    // be read as a format.
    const char* hostile[] = { "%99999d", "%*d", "%n", "%s%s%s", "%.*s", "%1$s", "\xB0\xA1%d" };
    for (const char* arg : hostile) {
        const std::string once = CTagMgr::FormatMsgStr(std::string("13,") + arg + "," + arg, 13);
        // Message 13 has two conversions, hence two pieces, each held to the bound.
        EXPECT_LE(once.size(), 2 * CTagMgr::kMaxPieceBytes) << arg;
    }
    EXPECT_EQ(CTagMgr::FormatMsgStr("16," + longArg, 16), "[" + longArg.substr(0, CTagMgr::kMaxPieceBytes - 1) + "]");
    EXPECT_EQ(CTagMgr::FormatMsgStr("12,%99999d", 12), "You got 0 points");

    // A message that holds a template of itself ends after the pass bound.
    const std::string looped = CTagMgr::ExpandMsgTags("<MSG>14</MSG>");
    // Message 14 contains its own template, so every pass leaves a new tag; finding one at the end
    // shows that the passes stopped.
    EXPECT_NE(looped.find("<MSG>14</MSG>"), std::string::npos);
    EXPECT_LE(looped.size(), CTagMgr::kMaxExpandedBytes + 64);
}

TEST(TagMgr, InstanceRegistersTheNavigationConverter)
{
    ASSERT_TRUE(CTagMgr::CreateInstance());
    EXPECT_FALSE(CTagMgr::CreateInstance());
    ASSERT_NE(GetNaviLinkConverter(), nullptr);
    EXPECT_EQ(GetNaviLinkConverter()("<NAVIL>a0102</NAVIL>"), "<a 1,2>");
    // Destroying the instance must also take back the converter, or callers would keep using it.
    CTagMgr::DestroyInstance();
    EXPECT_EQ(g_TagMgr, nullptr);
    EXPECT_EQ(GetNaviLinkConverter(), nullptr);
}
