// The item-link body both ways, and the windows' conversion of texts with links.
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "ui/text/itemlink.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kKnownItem = 1201;
constexpr int kUnslottedItem = 501;

// An item table with two known items; every other id reads the default "Unknown Item".
class LinkItemTable {
public:
    LinkItemTable()
    {
        SetDefaultItemRecords();
        GetItemTable()[kKnownItem].m_identifiedName = "Knife";
        GetItemTable()[kKnownItem].m_slotCount = 1;
        GetItemTable()[kUnslottedItem].m_identifiedName = "Red Potion";
    }
    ~LinkItemTable() { ClearItemTables(); }
};

const std::string kWorkedExample = "000021jn%07&00(00*0p+03,0a";

SItemLinkFields WorkedExampleFields()
{
    SItemLinkFields fields;
    fields.equipLocation = 2;
    fields.cardType = true;
    fields.itemId = kKnownItem;
    fields.refineLevel = 7;
    fields.cards = { 0 };
    fields.options = { { 25, 3, 10 } };
    return fields;
}

std::optional<SItemLinkFields> DecodeLink(std::string_view body)
{
    return ItemLinkFieldsFromNumbers(ParseItemLinkBody(body));
}

std::string Repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

} // namespace

TEST(ItemLinkCodec, WorkedExampleDecodesAndWritesBackByteForByte)
{
    const std::optional<SItemLinkFields> fields = DecodeLink(kWorkedExample);
    ASSERT_TRUE(fields);
    EXPECT_EQ(*fields, WorkedExampleFields());
    EXPECT_EQ(WriteItemLinkBody(*fields), kWorkedExample);

    const std::vector<std::int32_t> table = ParseItemLinkBody(kWorkedExample);
    ASSERT_EQ(table.size(), kItemLinkTableSlots);
    EXPECT_EQ(table[5], 1); // one card
    EXPECT_EQ(table[8], 1); // option count behind it
}

TEST(ItemLinkCodec, WriterRules)
{
    SItemLinkFields fields = WorkedExampleFields();
    fields.refineLevel = 0;
    fields.options = { { 25, 3, -10 } };
    const std::optional<std::string> body = WriteItemLinkBody(fields);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->find('%'), std::string::npos);
    EXPECT_EQ(DecodeLink(*body), fields); // the negative value comes back through the wrapped sum

    fields.equipLocation = 916132832; // 62^5 needs six characters
    EXPECT_FALSE(WriteItemLinkBody(fields));
    fields.equipLocation = -1;
    EXPECT_FALSE(WriteItemLinkBody(fields));

    const LinkItemTable table;
    SItemInfo potion;
    potion.SetItemId(kUnslottedItem);
    EXPECT_EQ(WriteItemLinkBody(ItemLinkFieldsFromItem(potion)), "00000085&00(00(00(00(00");
    SItemInfo knife;
    knife.SetItemId(kKnownItem);
    knife.m_itemType = 4;
    knife.m_location = 2;
    knife.m_optionCount = 1;
    knife.m_options[0] = { 25, 10, 3 };
    knife.m_refineLevel = 7;
    EXPECT_EQ(WriteItemLinkBody(ItemLinkFieldsFromItem(knife)), kWorkedExample);
    knife.m_cards[2] = 4001; // any card: all four slots are written
    EXPECT_EQ(ItemLinkFieldsFromItem(knife).cards, (std::vector<std::int32_t> { 0, 0, 4001, 0 }));
}

TEST(ItemLinkCodec, ReaderEdges)
{
    EXPECT_TRUE(ParseItemLinkBody("0000").empty());
    // Five characters: the equip bits alone, item id 0.
    EXPECT_EQ(DecodeLink("00002")->itemId, 0);
    // A link without a card group keeps its options (where a card count of 0 puts them).
    EXPECT_EQ(DecodeLink("000021jn&00*0p+03,0a")->options, (std::vector<SItemLinkOption> { { 25, 3, 10 } }));
    // Separators nobody writes store into their own slot; other low bytes are skipped inside a
    // number; bytes from 0x80 up end a card like any byte below '0'.
    const std::vector<std::int32_t> table = ParseItemLinkBody("000021j.n!05(0\x81" "1");
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table[2], 1201);
    EXPECT_EQ(table[0], 5);
    EXPECT_EQ(table[5], 1);
    EXPECT_EQ(table[6], 1); // the byte ended the card; the number after it takes the current slot
}

TEST(ItemLinkCodec, HostileBodiesAreNoLinks)
{
    const std::string cases[] = {
        "000021jn&00" + Repeated("(01", 1000),
        "000021jn&00(00" + Repeated("*01+01,01", 1000),
        "000021jn&00(00" + Repeated("*01+01,01", 90), // fits 1,024 bytes, not the table
        std::string(1025, '0'),
    };
    for (const std::string& body : cases) {
        EXPECT_TRUE(ParseItemLinkBody(body).empty()) << body.size();
    }
}

TEST(ItemLinkCodec, ItemFromNumbersKnowsOnlyKnownItems)
{
    const LinkItemTable table;
    SItemInfo item;
    item.m_count = 5;
    ASSERT_TRUE(ItemFromLinkNumbers(ParseItemLinkBody(kWorkedExample), item));
    EXPECT_EQ(item.ItemIdNumber(), kKnownItem);
    EXPECT_EQ(item.m_count, 0); // cleared first
    EXPECT_EQ(item.m_itemType, 4);
    EXPECT_EQ(item.m_location, 2);
    EXPECT_EQ(item.m_refineLevel, 7);
    EXPECT_EQ(item.m_optionCount, 1);
    EXPECT_EQ(item.m_options[0], (SItemOption { 25, 10, 3 }));
    EXPECT_EQ(item.m_isIdentified, 1);
    EXPECT_EQ(item.GetAuxText(), "Knife");

    // Six cards and seven options keep four and five.
    const std::string crowded = "000021jn&00" + Repeated("(01", 6) + Repeated("*01+02,03", 7);
    ASSERT_TRUE(ItemFromLinkNumbers(ParseItemLinkBody(crowded), item));
    EXPECT_EQ(item.m_cards, (std::array<int, 4> { 1, 1, 1, 1 }));
    EXPECT_EQ(item.m_optionCount, 5);

    EXPECT_FALSE(ItemFromLinkNumbers(ParseItemLinkBody("0000000c&00(00"), item)); // id 12: Unknown Item
    EXPECT_FALSE(ItemFromLinkNumbers({}, item));
}

TEST(ItemLinkText, ConvertsKnownLinksOnly)
{
    const FakeTextScope text;
    const LinkItemTable table;
    UIWindow window;
    window.Create(1000, 20);
    std::string name;
    ASSERT_TRUE(window.ItemLinkBodyToName("000021jn&00(00", name));
    EXPECT_NE(name.find("Knife"), std::string::npos);
    const std::string shown = "<" + name + ">";
    const std::string unknown = "x<ITEML>0000000c&00(00</ITEML>y";

    const struct {
        std::string text;
        std::string converted;
    } cases[] = {
        { "x<ITEML>000021jn&00(00</ITEML>y", "x" + shown + "y" },
        { unknown, unknown },
        { "<ITEML>a<ITEML>000021jn&00(00</ITEML>", "<ITEML>a" + shown },
        { "a</ITEML>b", "a</ITEML>b" },
        { "a<ITEML>b", "a<ITEML>b" },
        { "</ITEML><ITEML>000021jn&00(00</ITEML></ITEML>", "</ITEML>" + shown + "</ITEML>" },
        { "<ITEML>00002</ITEML>", "<ITEML>00002</ITEML>" },
        { "<ITEML>000021jn&00" + Repeated("(01", 1000) + "</ITEML>", "<ITEML>000021jn&00" + Repeated("(01", 1000) + "</ITEML>" },
        { "<ITEML>\xB0\xA1\xFF(((</ITEML>", "<ITEML>\xB0\xA1\xFF(((</ITEML>" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window.ConvertItemLinksToText(c.text), c.converted) << c.text;
    }
}

TEST(ItemLinkText, BracketedNameIsCutToHalfTheWindow)
{
    const FakeTextScope text;
    UIWindow window;
    window.Create(60, 20);
    // Half the width is 30 pixels: "..." takes 18, two 6-pixel characters fit before it.
    EXPECT_EQ(window.MakeBracketedName("abcdefgh"), "<ab...>");
    EXPECT_EQ(window.MakeBracketedName("abcde"), "<abcde>");
}
