/*
 * Packets for the content windows are delivered one by one, and the calls they cause are compared
 * as exact, ordered lists of text. Most effects land in host.log: windows made, deleted or
 * messaged, chat lines, boxes and sent packets. ContentTestWindow adds the typed calls to the same
 * log, so their order against the host's own calls can be checked as well. RecordMessages gathers
 * message values separately in messages. Because the log keeps growing, tests clear it between
 * steps that they compare on their own.
 */
#include "contentpacketfixture.h"
#include "gamedata/itemtable.h"
#include "mode/game/contentwindows.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every content window family at once, recording the typed calls into the host log.
class ContentTestWindow final : public UIWindow,
                                public IItemBoxWindow,
                                public IRefineMaterialWindow {
public:
    // The window keeps a reference to the host, so the host must outlive it. In the fixture this
    // holds because inherited members are built before the window and destroyed after it.
    explicit ContentTestWindow(CRecordingGameHost& host)
        : m_host(host)
    {
    }
    void SetBoxItem(std::int32_t itemId) override { m_host.Log("box item " + std::to_string(itemId)); }
    void SetWaiting(bool waiting) override { m_host.Log("waiting " + std::to_string(waiting)); }
    // The byte length of the records and the count are logged separately, so a handler that passes
    // leftover bytes along, or counts wrongly, shows up in the text.
    void SetRefineItem(
        std::uint16_t itemIndex, std::span<const std::uint8_t> records, std::size_t count, std::uint8_t value) override
    {
        m_host.Log("refine " + std::to_string(itemIndex) + " " + std::to_string(records.size()) + " "
            + std::to_string(count) + " " + std::to_string(value));
    }
    // The first value is read as the address of a zero-terminated text, so this window may only be
    // sent messages that carry one.
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t, std::intptr_t,
        std::intptr_t) override
    {
        m_host.Log("message " + std::to_string(message) + " " + reinterpret_cast<const char*>(value1));
        return 0;
    }

private:
    CRecordingGameHost& m_host;
};

class ContentWindowPacketsTest : public ContentPacketFixture {
protected:
    // Window messages with their first two values, texts read through their address.
    void RecordMessages(bool firstIsText)
    {
        // Pass true only when every message that follows carries a text address first, since a
        // plain number would be read as a pointer. The text is copied during the call, so it need
        // not stay alive afterwards.
        host.onWindowMsg = [this, firstIsText](int id, int msg, std::intptr_t a, std::intptr_t b, std::intptr_t, std::intptr_t) {
            messages.push_back(std::to_string(id) + " " + std::to_string(msg) + " "
                + (firstIsText ? std::string(reinterpret_cast<const char*>(a)) : std::to_string(a)) + " "
                + std::to_string(b));
        };
    }

    ContentTestWindow window { host };
    std::vector<std::string> messages;
};

TEST_F(ContentWindowPacketsTest, ItemBoxesOpenWaitAndClose)
{
    // One object serves both ids, so the typed lines do not tell which box was meant; the window
    // numbers in the host's own lines do.
    host.windowObjects[290] = &window;
    host.windowObjects[302] = &window;
    DeliverPacket(ByteWriter().U16(0x0A4E).I32(12345));
    DeliverPacket(ByteWriter().U16(0x0AB4).I32(777));
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 290", "box item 12345", "make 302", "window 302 msg 23" }));

    // With both boxes open, the packets that made them before must now change nothing.
    Open(290);
    Open(302);
    host.log.clear();
    DeliverPacket(ByteWriter().U16(0x0A4E).I32(1));
    DeliverPacket(ByteWriter().U16(0x0AB4).I32(1));
    EXPECT_TRUE(host.log.empty()) << "open boxes stay as they are";

    RecordMessages(true);
    // The two nonzero results each end the wait, and only one of them adds message 2897. Result 0
    // closes the box instead.
    DeliverPacket(ByteWriter().U16(0x0A50).I16(5));
    DeliverPacket(ByteWriter().U16(0x0A50).I16(3));
    DeliverPacket(ByteWriter().U16(0x0A50).I16(0));
    EXPECT_EQ(host.log, (std::vector<std::string> { "waiting 0", "window 290 msg 111", "waiting 0", "delete 290" }));
    EXPECT_EQ(messages, std::vector<std::string> { "290 111 m2897 0" });

    host.log.clear();
    DeliverPacket(ByteWriter().U16(0x0AB7).U16(4));
    DeliverPacket(ByteWriter().U16(0x0AB7).U16(0));
    EXPECT_EQ(host.log, (std::vector<std::string> { "waiting 0", "delete 302" })) << "the upgrade box waits, not 290";
}

TEST_F(ContentWindowPacketsTest, RefineMaterialsAndWarpNames)
{
    Open(295, &window);
    // The 22 bytes after index 6 and value 9 hold two whole records of 9 bytes. The 4 left over
    // are dropped, which gives 18 bytes and a count of 2.
    DeliverPacket(ListPacket(0x0AA2, ByteWriter().U16(6).U8(9).Zeros(9 * 2 + 4)));
    EXPECT_EQ(host.log, std::vector<std::string> { "refine 6 18 2 9" });

    RecordMessages(true);
    host.log.clear();
    ByteWriter names;
    // Names sit in slots of 16 bytes. The first has no terminator and is cut to 15 characters, the
    // empty slot is skipped, and the single byte at the end is too short to be a name.
    names.Bytes("abcdefghijklmnop").Fixed("", 16).Fixed("prontera", 16).U8('x');
    DeliverPacket(ListPacket(0x0ABF, names));
    EXPECT_EQ(
        host.log, (std::vector<std::string> { "delete 308", "make 308", "window 308 msg 34", "window 308 msg 34" }));
    EXPECT_EQ(messages, (std::vector<std::string> { "308 34 abcdefghijklmno 0", "308 34 prontera 0" }));
}

TEST_F(ContentWindowPacketsTest, MergeListAndResults)
{
    // An empty list opens no window and is answered with packet 0x0974, which the log shows low
    // byte first.
    DeliverPacket(ListPacket(0x096D, ByteWriter()));
    EXPECT_EQ(host.Sent(), std::vector<std::string> { "74 09" });

    std::vector<std::uint16_t> indexes;
    host.onWindowMsg = [&](int, int, std::intptr_t a, std::intptr_t b, std::intptr_t, std::intptr_t) {
        const auto* data = reinterpret_cast<const std::uint16_t*>(a);
        // The second value is the number of indexes, not of bytes. The odd last byte of the packet
        // must not become a third index.
        indexes.assign(data, data + b);
    };
    host.log.clear();
    DeliverPacket(ListPacket(0x096D, ByteWriter().U16(3).U16(9).U8(1)));
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 227", "window 227 msg 34" }));
    EXPECT_EQ(indexes, (std::vector<std::uint16_t> { 3, 9 }));

    // The recorder above treats the first value as an array of indexes, which other messages need
    // not carry, so it goes before the results are delivered.
    host.onWindowMsg = nullptr;
    Open(227);
    // Each result closes window 227. Result 0 also sends it message 60 first, 1 and 2 only add
    // their chat line, and 3 says nothing.
    const std::pair<std::uint8_t, std::vector<std::string>> cases[] = {
        { 0, { Line(2171, "64FFFF"), "window 227 msg 60", "delete 227" } },
        { 1, { Line(2172), "delete 227" } },
        { 2, { Line(2173), "delete 227" } },
        { 3, { "delete 227" } },
    };
    for (const auto& [result, lines] : cases) {
        host.log.clear();
        DeliverPacket(ByteWriter().U16(0x096F).U16(3).U16(2).U8(result));
        // The cast makes a failure print the result as a number; a byte would be printed as a
        // character.
        EXPECT_EQ(host.log, lines) << int(result);
    }
}

TEST_F(ContentWindowPacketsTest, StylingShopSpellListAndResultWindows)
{
    // Result 0 sends packet 0x0A48, shows its box and closes window 281. Results 2 and 3 together
    // bring up only one box.
    DeliverPacket(ByteWriter().U16(0x0A47).U8(0));
    EXPECT_EQ(host.log, (std::vector<std::string> { "send 48 0A", Box(2836), "delete 281" }));
    host.log.clear();
    DeliverPacket(ByteWriter().U16(0x0A47).U8(2));
    DeliverPacket(ByteWriter().U16(0x0A47).U8(3));
    EXPECT_EQ(host.log, std::vector<std::string> { Box(1575) });

    RecordMessages(false);
    host.log.clear();
    // A list with only 0 and -3 leaves the host untouched. Once 5 is added, that value alone is
    // passed on, in one message to window 99.
    DeliverPacket(ListPacket(0x0AFB, ByteWriter().I32(0).I32(-3)));
    EXPECT_TRUE(host.log.empty());
    DeliverPacket(ListPacket(0x0AFB, ByteWriter().I32(0).I32(-3).I32(5)));
    EXPECT_EQ(messages, std::vector<std::string> { "99 31 5 0" });

    messages.clear();
    // None of the target windows is open yet, so these two packets must leave no message. The same
    // packets are sent again after the windows are opened.
    DeliverPacket(ByteWriter().U16(0x08B6).U8(1));
    DeliverPacket(ByteWriter().U16(0x08D6).U32(0));
    Open(196);
    Open(91);
    Open(16);
    DeliverPacket(ByteWriter().U16(0x08B6).U8(1));
    DeliverPacket(ByteWriter().U16(0x01A0).U8(0));
    DeliverPacket(ByteWriter().U16(0x08D6).U32(0));
    EXPECT_EQ(messages, (std::vector<std::string> { "196 80 1 7", "91 80 1 3", "16 75 0 0" }));
}

TEST_F(ContentWindowPacketsTest, ItemBonusAndItsOffer)
{
    Open(8);
    DeliverPacket(ByteWriter().U16(0x0B18).I16(20));
    DeliverPacket(ByteWriter().U16(0x0B18).I16(101));
    EXPECT_EQ(g_clientState.m_inventoryExpansion, 20) << "a bonus above 100 is ignored";
    EXPECT_EQ(host.Count("window 8 msg 23"), 1);

    ITEM_DESC desc;
    desc.m_identifiedName = "Apple";
    GetItemTable()[512] = desc;
    host.log.clear();
    // The box returns boxAnswer at once, so it has to be set before the packet. Answer 170 sends
    // 0x0B16 and answer 168 sends 0x0B19.
    host.boxAnswer = 170;
    DeliverPacket(ByteWriter().U16(0x0B15).U8(0).I32(512));
    host.boxAnswer = 168;
    DeliverPacket(ByteWriter().U16(0x0B15).U8(0).I32(512));
    const std::vector<std::string> sent = host.Sent();
    EXPECT_EQ(sent, (std::vector<std::string> { "16 0B", "19 0B" }))
        << "yes accepts; anything else, a quit too, declines";
    EXPECT_EQ(host.Count("yes-no box 메시지 280x120 m3561"), 2);

    host.log.clear();
    // Results 1, 4 and 5 each have a line of their own, the last in another colour. The two 0x0B17
    // packets after them add only one line between them.
    for (const std::uint8_t result : { 1, 4, 5 }) {
        DeliverPacket(ByteWriter().U16(0x0B15).U8(result).I32(512));
    }
    DeliverPacket(ByteWriter().U16(0x0B17).U8(0));
    DeliverPacket(ByteWriter().U16(0x0B17).U8(2));
    EXPECT_EQ(host.log, (std::vector<std::string> { Line(3562), Line(3565), Line(3566, "FFFF00"), Line(3563) }));
    // The item table and the client state are global. Only EXPECT checks come before this, so the
    // cleanup is reached even when one of them fails.
    ClearItemTables();
    g_clientState.m_inventoryExpansion = 0;
}

// The reply to the private airplane goes to the window in the manager's slot, never to the
// navigation window: kind 0 ends the airplane's own modal run, kinds 1 to 5 are its notices.
TEST_F(ContentWindowPacketsTest, NavigationNoticesReachThePrivateAirplane)
{
    // Only the navigation window's slot is filled, so a reply sent there by mistake would be
    // logged.
    host.windowObjects[203] = &window;
    DeliverPacket(ByteWriter().U16(0x0A4A).I32(0));
    EXPECT_TRUE(host.log.empty());

    host.privateAirplane = &window;
    // Eight kinds go in and six lines come out: 6 and -1 lie outside the range and must do
    // nothing.
    for (const std::int32_t kind : { 0, 1, 2, 3, 4, 5, 6, -1 }) {
        DeliverPacket(ByteWriter().U16(0x0A4A).I32(kind));
    }
    EXPECT_EQ(host.log,
        (std::vector<std::string> { "end modal " + std::to_string(window.GetSerial()) + " 171", "message 154 m2825",
            "message 154 m3333", "message 154 m3332", "message 154 m3331", "message 154 m3352" }));

    // The expected values follow the decimal digits: a hundreds digit gives 1, a tens digit 2 and
    // a units digit 4. So 112 gives 1 + 2 + 4 = 7, and 5 gives 4.
    const std::pair<std::uint8_t, std::uint8_t> flags[] = { { 112, 7 }, { 5, 4 }, { 0, 0 }, { 100, 1 }, { 10, 2 } };
    for (const auto& [source, expected] : flags) {
        EXPECT_EQ(CGameMode::NavigationTargetFlags(source), expected) << int(source);
    }
    // Nothing is checked after this packet; the handler only has to get through it.
    DeliverPacket(ByteWriter().U16(0x08E2).U8(0).U8(112).U8(1).Fixed("nowhere", 16).I16(5).I16(6).I16(7));
}

} // namespace
