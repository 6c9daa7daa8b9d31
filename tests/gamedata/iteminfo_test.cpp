/*
 * Checks how an SItemInfo turns its card slots, refine level and type into a display name and an
 * enchant colour, and how it is copied, sorted and stored as tagged bytes. The ItemNames fixture
 * fills the global item, card, message and player name tables, so a name can be traced back to the
 * exact entries it came from. Its hooks supply the service number and collect outgoing packets in
 * file-level variables that each fixture construction resets. The later tests need no tables and
 * work on bare items and hand-built byte buffers.
 */
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "scopedhooks.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Read by the hook at the moment of each call, so a test switches service by assigning here,
// without installing new hooks.
int s_nameService = 1;
std::vector<std::vector<std::uint8_t>> s_namePackets;

// The lambdas use only file-level state and capture nothing. The packet bytes are copied into a
// vector because a span does not own the data it points to.
SGameDataHooks NameHooks()
{
    SGameDataHooks hooks;
    hooks.serviceType = [] { return s_nameService; };
    hooks.sendPacket = [](std::span<const std::uint8_t> bytes) { s_namePackets.emplace_back(bytes.begin(), bytes.end()); };
    return hooks;
}

constexpr int kCard = 4001;
constexpr int kPostfixCard = 4002;
// The third slot holds the low 16 bits and the fourth the high 16 bits: 5 | (2 << 16) =
// 0x00020005.
constexpr int kCrafterId = 0x00020005; // slots 3 and 4: 5 and 2

// A service with a message file whose message n reads "m<n>", an item table with a few items
// and cards, and a dictionary that knows the crafter.
class ItemNames : public ::testing::Test {
protected:
    // The members root and hooks are built before this body runs, so the message file has a folder
    // to go to and the hooks are in place for the load.
    ItemNames()
    {
        s_nameService = 1;
        s_namePackets.clear();
        WriteMessages("%s%n%d egg ");
        ITEM_DESC& sword = GetItemTable()[1101];
        sword.m_identifiedName = "Sword";
        sword.m_unidentifiedName = "Blade";
        sword.m_slotCount = 2;
        GetItemTable()[2634].m_identifiedName = "Ring";
        GetItemTable()[9001].m_identifiedName = "Egg";
        GetCardTable()[kCard].m_prefix = "P";
        GetCardTable()[kPostfixCard].m_postfix = "Q";
        CPlayerNameDictionary::CreateInstance();
        g_PlayerNameDictionary->AddName(kCrafterId, "Smith");
    }
    // This body runs before root and hooks are destroyed. The tables and the dictionary are
    // global, so whatever stayed in them would reach the next test.
    ~ItemNames() override
    {
        CPlayerNameDictionary::DestroyInstance();
        ClearItemTables();
        SetGameDataHooks({});
        LoadMsgStringTable();
    }

    // Each message ends with '#', and its position in the file is its id. Since message 446 reads
    // "m446", an expected name shows which message was picked. Only 756 gets a custom text, which
    // the pet egg case uses.
    void WriteMessages(std::string_view message756)
    {
        std::string text;
        for (int id = 0; id < kMsgStringCount; ++id) {
            text += id == 756 ? std::string(message756) : "m" + std::to_string(id);
            text += "#";
        }
        root.WriteFile("data/msgStringTable.txt", text);
        LoadMsgStringTable();
    }

    // Builds an identified item, because an unidentified one shows only its plain unidentified
    // name. A test for that case clears the flag afterwards.
    static SItemInfo Item(int id, int type, std::array<int, 4> cards, int refine = 0)
    {
        SItemInfo item;
        item.SetItemId(id);
        item.m_itemType = type;
        item.m_cards = cards;
        item.m_refineLevel = refine;
        item.m_isIdentified = 1;
        return item;
    }

    TempInstallRoot root;
    ScopedGameDataHooks hooks { NameHooks() };
};

TEST_F(ItemNames, FullNames)
{
    // In the first slot, 255 marks a crafted item and 254 a named one; slots 3 and 4 then hold the
    // crafter's id instead of cards.
    const int crafted = 255;
    // The second slot packs two values. The low byte 3 selects message 451 and the high byte 10
    // adds message 460, so 3 | (10 << 8) = 2563 yields both. With water = 1 the low byte selects
    // 452 and the zero high byte adds nothing.
    const int fireVery = 3 | (10 << 8);
    const int water = 1;
    struct Case {
        const char* what;
        int service;
        SItemInfo item;
        std::string name;
    };
    // Carries a card and refine level 7 on purpose: neither may show in the name while the item is
    // unidentified.
    SItemInfo unidentified = Item(1101, 5, { kCard, 0, 0, 0 }, 7);
    unidentified.m_isIdentified = 0;
    // Repeated cards are counted, not listed: two of a kind put m446 by the card's word, three put
    // m447. A prefix word goes before the item name and a postfix word after it. The service
    // decides the order of the crafted parts: service 1 puts the item name last, 12 puts it first,
    // and 14 keeps m460 in front with the crafter at the end. The pet egg message holds %s and %n,
    // which must come out as plain text.
    const Case cases[] = {
        { "a card twice", 1, Item(1101, 5, { kCard, kCard, 0, 0 }, 7), "+7 m446 P Sword [2]" },
        { "a postfix card twice", 1, Item(1101, 5, { kPostfixCard, kPostfixCard, 0, 0 }, 7), "+7 Sword Q m446 [2]" },
        { "three slots of one card", 1, Item(1101, 5, { kCard, kCard, kCard, kPostfixCard }), "m447 P Sword Q [2]" },
        { "unidentified", 1, unidentified, "Blade" },
        { "crafted", 1, Item(1101, 4, { crafted, fireVery, 5, 2 }), "m460Smithm451Sword" },
        { "crafted, service 12", 12, Item(1101, 4, { crafted, fireVery, 5, 2 }), "Swordm451m460Smith" },
        { "crafted, service 14", 14, Item(1101, 4, { crafted, fireVery, 5, 2 }), "m460Swordm451Smith" },
        { "named spouse ring", 1, Item(2634, 6, { 254, 0, 5, 2 }), "Smithm2976Ring" },
        { "named, refined", 1, Item(1101, 6, { 254, 0, 5, 2 }, 3), "+3 Smithm450Sword" },
        { "named, service 12", 12, Item(1101, 6, { 254, 0, 5, 2 }), "Swordm450Smith" },
        { "named, service 14", 14, Item(1101, 6, { 254, 0, 5, 2 }), "Swordm450Smith" },
        { "forged water", 1, Item(1101, 4, { crafted, water, 5, 2 }), "Smithm452Sword" },
        { "pet egg: the message is no format", 1, Item(9001, 7, { 0, 0, 0, 1 }), "%s%n%d egg Egg" },
        { "plain slotted", 1, Item(1101, 5, { 0, 0, 0, 0 }), "Sword [2]" },
        { "type named by the table alone", 1, Item(1101, 6, { kCard, 0, 0, 0 }, 9), "Sword" },
        { "unknown id", 1, Item(55555, 6, { 0, 0, 0, 0 }), " " },
    };
    for (const Case& c : cases) {
        // Must be set before GetFullName, which picks the word order by service. The next fixture
        // sets it back to 1.
        s_nameService = c.service;
        EXPECT_EQ(c.item.GetFullName(), c.name) << c.what;
    }
}

// Slots 3 and 4 give crafter id 9, which the dictionary lacks, so message 581 stands in for the
// name. The zero second slot selects message 450.
TEST_F(ItemNames, UnknownCrafterReadsNamelessAndAsksOnce)
{
    const SItemInfo item = Item(1101, 4, { 255, 0, 9, 0 });
    EXPECT_EQ(item.GetFullName(), "m581m450Sword");
    EXPECT_EQ(item.GetFullName(), "m581m450Sword");
    // Two name lookups and two passes over the requests must still give a single packet; otherwise
    // each redraw of a name could ask the server again.
    g_PlayerNameDictionary->ProcessRequests();
    g_PlayerNameDictionary->ProcessRequests();
    ASSERT_EQ(s_namePackets.size(), 1u);
    // Two leading bytes are followed by the id 9 as four bytes, lowest first.
    EXPECT_EQ(s_namePackets[0], (std::vector<std::uint8_t> { 0x69, 0x03, 9, 0, 0, 0 }));

    // The name must still resolve to message 581 when the global dictionary is gone. The fixture's
    // destructor then calls DestroyInstance a second time.
    CPlayerNameDictionary::DestroyInstance();
    EXPECT_EQ(item.GetCrafterName(), "m581") << "without a dictionary";
}

// The colour depends on how many cards sit beyond the item's own slots. Item 1101 has two slots,
// so a card in the third counts as one and cards in the third and fourth as two. Item 55555 has no
// table entry and no slots, so each of its cards counts, up to four.
TEST_F(ItemNames, EnchantColourAndCardNames)
{
    struct Case {
        int id;
        int type;
        std::array<int, 4> cards;
        bool shows;
        std::uint32_t colour;
    };
    const Case cases[] = {
        { 1101, 5, { kCard, 0, 0, 0 }, true, 0 }, // within the item's own two slots
        { 1101, 5, { 0, 0, kCard, 0 }, true, 0xADFF2F },
        { 1101, 5, { 0, 0, kCard, kCard }, true, 0x00BFFF },
        { 55555, 5, { 0, kCard, kCard, kCard }, true, 0xFFA500 }, // no slots
        { 55555, 5, { kCard, kCard, kCard, kCard }, true, 0x9400D3 },
        { 1101, 5, { 255, 0, kCard, kCard }, false, 0 }, // crafted
        { 1101, 6, { 0, kCard, 0, 0 }, false, 0 }, // not slotted: the first slot decides
        { 55555, 6, { kCard, 0, 0, 0 }, true, 0xADFF2F },
        { 9001, 5, { 0, kCard, 0, 0 }, false, 0 }, // pet egg: the first slot decides
        { 1101, 5, { 0, 0, 0, 1234 }, false, 0 }, // not a card
    };
    for (const Case& c : cases) {
        const SItemInfo item = Item(c.id, c.type, c.cards);
        EXPECT_EQ(item.ShowsCardNames(), c.shows) << c.id << " " << c.cards[0];
        EXPECT_EQ(item.GetEnchantColor(), c.colour) << c.id << " " << c.cards[0];
    }
}

TEST_F(ItemNames, SmallPieces)
{
    EXPECT_EQ(Item(1101, 5, {}).GetSlotCountSuffix(), " [2]");
    EXPECT_EQ(Item(55555, 5, {}).GetSlotCountSuffix(), "");
    // Indexing creates the entry for 1102; the fixture's destructor clears it with the rest of the
    // table.
    GetItemTable()[1102].m_slotCount = 4;
    EXPECT_EQ(Item(1102, 5, {}).GetSlotCountSuffix(), " [4]");
    EXPECT_EQ(Item(1101, 5, {}, 12).GetRefinePrefix(), "+12 ");
}

} // namespace

// Copy construction takes over m_reserve, while assignment and Clear leave the target's own
// m_reserve as it was. Code that needs the reserve to travel with an item therefore has to copy
// construct it.
TEST(ItemInfo, AssignmentKeepsTheTargetsReserveAndCopyCarriesIt)
{
    SItemInfo source;
    source.SetItemId(501);
    source.m_count = 3;
    source.m_reserve.m_a = 5;
    source.m_reserve.m_j[47] = 9;

    const SItemInfo copy(source);
    EXPECT_EQ(copy.m_reserve.m_a, 5);
    EXPECT_EQ(copy.m_reserve.m_j[47], 9);

    SItemInfo target;
    target.m_reserve.m_h = 7;
    target = source;
    EXPECT_EQ(target.m_itemId, "501");
    EXPECT_EQ(target.m_count, 3);
    // Still 0 although the source holds 5: assignment did not touch it.
    EXPECT_EQ(target.m_reserve.m_a, 0);
    EXPECT_EQ(target.m_reserve.m_h, 7);

    target.Clear();
    EXPECT_EQ(target.m_itemId, "");
    EXPECT_EQ(target.m_count, 0);
    EXPECT_EQ(target.m_reserve.m_h, 7);
}

// Card slots run from 0 to 3 and option slots from 0 to 4. An index on either side of the range is
// ignored, so neighbouring slots keep their values.
TEST(ItemInfo, SettersIgnoreSlotsOutOfRange)
{
    SItemInfo item;
    item.SetCard(11, 3);
    item.SetCard(12, 4);
    item.SetCard(13, -1);
    EXPECT_EQ(item.m_cards, (std::array<int, 4> { 0, 0, 0, 11 }));
    // The first argument packs two 16-bit halves: 0x00050003 is stored as 3 (low) and 5 (high),
    // followed by the separate value 7.
    item.SetRandomOption(0x00050003u, 7, 4);
    item.SetRandomOption(1, 1, 5);
    item.SetRandomOption(1, 1, -1);
    EXPECT_EQ(item.m_options[4], (SItemOption { 3, 5, 7 }));
    EXPECT_EQ(item.m_options[0], SItemOption {});
    EXPECT_TRUE(item.SetAuxText("list"));
    EXPECT_FALSE(item.SetAuxText(""));

    SItemSlotRecord slot;
    slot.m_itemId = "1201";
    slot.m_optionCount = 6;
    slot.m_options[0] = { 1, 2, 3 };
    // A leftover value, there to show that AssignFromSlotRecord resets fields the test's record
    // leaves alone instead of keeping old ones.
    item.m_count = 8;
    item.AssignFromSlotRecord(slot);
    EXPECT_EQ(item.m_itemId, "1201");
    EXPECT_EQ(item.m_optionCount, 0) << "more than five options count as none";
    EXPECT_EQ(item.m_options[0], SItemOption {});
    EXPECT_EQ(item.m_count, 0);
}

// Bytes compare as unsigned values: 'B' (0x42) comes before 'a' (0x61), and 0xB0 comes last.
// Compared as signed chars, 0xB0 would be negative and sort first.
TEST(ItemInfo, ListTextOrderIsBytewiseWithPrefixFirst)
{
    std::vector<SItemInfo> items(4);
    const char* texts[] = { "abc", "ab", "\xB0\xA1", "B" };
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].SetAuxText(texts[i]);
    }
    std::sort(items.begin(), items.end(), [](const SItemInfo& a, const SItemInfo& b) { return a.LessByListText(b); });
    std::vector<std::string> sorted;
    for (const SItemInfo& item : items) {
        sorted.push_back(item.m_listText);
    }
    EXPECT_EQ(sorted, (std::vector<std::string> { "B", "ab", "abc", "\xB0\xA1" }));
}

namespace {

// Gives the fields nonzero values so that one lost on the way through the tagged format shows up.
// The -4 card and the 0x8000 wear location test the sign and the high bit.
SItemInfo FullItem()
{
    SItemInfo item;
    item.m_itemType = 5;
    item.m_location = 2;
    item.m_index = 14;
    item.m_wearLocation = 0x8000;
    item.m_count = 3;
    item.m_price = 100;
    item.m_salePrice = 90;
    item.m_cards = { 4001, 2, 3, -4 };
    item.SetItemId(1201);
    item.m_listText = "Sword [2]";
    item.m_isIdentified = 1;
    item.m_isDamaged = 1;
    item.m_refineLevel = 7;
    item.m_viewKind = 2;
    item.m_expireTime = 1700000000;
    item.m_weight = 55;
    return item;
}

// Writes a two-byte tag and a four-byte length, both lowest byte first, then the data. Tag 283
// with length 4 starts 1B 01 04 00 00 00. The length is passed apart from the data so that a test
// can claim more bytes than it supplies.
void Element(std::vector<std::uint8_t>& out, std::uint16_t tag, std::uint32_t length, std::string_view data = {})
{
    const std::uint8_t header[6] = { std::uint8_t(tag), std::uint8_t(tag >> 8), std::uint8_t(length),
        std::uint8_t(length >> 8), std::uint8_t(length >> 16), std::uint8_t(length >> 24) };
    out.insert(out.end(), header, header + 6);
    out.insert(out.end(), data.begin(), data.end());
}

} // namespace

// ReadTagged returns the number of bytes it consumed, here the whole buffer. Writing the restored
// item again and comparing bytes covers every field WriteTagged emits without naming each one.
TEST(ItemInfoTagged, RoundTripRestoresEveryTaggedField)
{
    const SItemInfo source = FullItem();
    const std::vector<std::uint8_t> bytes = source.WriteTagged();
    SItemInfo read;
    EXPECT_EQ(read.ReadTagged(bytes), static_cast<int>(bytes.size()));
    SItemInfo expected = source;
    expected.m_reserve = read.m_reserve;
    EXPECT_EQ(std::memcmp(&read.m_cards, &expected.m_cards, sizeof(read.m_cards)), 0);
    EXPECT_EQ(read.m_itemId, "1201");
    EXPECT_EQ(read.m_listText, "Sword [2]");
    EXPECT_EQ(read.WriteTagged(), bytes) << "every tagged field came back";
}

// The buffer must open with the start element, tag 281. Anything else, including an empty buffer,
// returns -1 and leaves the item as it was.
TEST(ItemInfoTagged, WrongStartChangesNothing)
{
    std::vector<std::uint8_t> bytes;
    Element(bytes, 283, 4, std::string_view("\x05\x00\x00\x00", 4));
    SItemInfo item = FullItem();
    EXPECT_EQ(item.ReadTagged(bytes), -1);
    EXPECT_EQ(item.ReadTagged({}), -1);
    EXPECT_EQ(item.WriteTagged(), FullItem().WriteTagged());
}

// An element whose header or data runs past the buffer ends the read at that element's own offset,
// keeping what was read before it. An element that fits but has an unknown tag or a wrong length
// for its field is skipped, and reading goes on.
TEST(ItemInfoTagged, MalformedElementsStopOrSkipCleanly)
{
    const std::string text300(300, 'x');
    struct Case {
        const char* what;
        std::vector<std::uint8_t> tail; // after the start element
        int result; // the offset reached, counted from the start
        int type; // the type field afterwards (9 before)
        std::string listText;
    };
    // The fold over the comma operator runs the parts from left to right, so elements land in the
    // buffer in argument order.
    const auto build = [](auto... parts) {
        std::vector<std::uint8_t> bytes;
        (parts(bytes), ...);
        return bytes;
    };
    // The explicit length 4 is needed because the data contains zero bytes, at which a plain C
    // string would end.
    const auto type5 = [](auto& b) { Element(b, 283, 4, std::string_view("\x05\x00\x00\x00", 4)); };
    const auto end = [](auto& b) { Element(b, 282, 0); };
    // Offsets include the 6-byte start element. With type5 (6 + 4 bytes) a read that stops there
    // returns 16. The 300-byte text gives 6 + 306 + 6 = 318 and is cut to 259 characters. The
    // unknown tag gives 6 + 8 + 10 + 6 = 30, with the type still read after it.
    const Case cases[] = {
        { "truncated header", build(type5, [](auto& b) { b.insert(b.end(), { 0x1A, 0x01, 4 }); }), 16, 5, "" },
        { "length past the end", build(type5, [](auto& b) { Element(b, 292, 0xFFFFFFFFu, "abc"); }), 16, 5, "" },
        { "int field of length 8", build([](auto& b) { Element(b, 283, 8, std::string_view("\x05\0\0\0\0\0\0\0", 8)); },
            end), 26, 9, "" },
        { "list text of 300 bytes", build([&](auto& b) { Element(b, 292, 300, text300); }, end), 318, 9,
            std::string(259, 'x') },
        { "list text with a NUL", build([](auto& b) { Element(b, 292, 4, std::string_view("ab\0c", 4)); }, end), 22,
            9, "ab" },
        { "unknown tag", build([](auto& b) { Element(b, 999, 2, "zz"); }, type5, end), 30, 5, "" },
        { "no end element", build(type5), 16, 5, "" },
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes;
        Element(bytes, 281, 0);
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        SItemInfo item;
        // Differs from the 5 in the test data, so an untouched type field can be told from one
        // that was read.
        item.m_itemType = 9;
        EXPECT_EQ(item.ReadTagged(bytes), c.result) << c.what;
        EXPECT_EQ(item.m_itemType, c.type) << c.what;
        EXPECT_EQ(item.m_listText, c.listText) << c.what;
    }
}
