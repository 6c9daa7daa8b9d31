/*
 * Delivers cart and storage packets and checks what they leave in the item lists of g_clientState.
 * The many packet ids differ mainly in record layout, so the tests write records byte by byte and
 * then look items up by index. Lists and single additions share one rule: a count for an index
 * that is already held is added to it. Window traffic is checked through the host log, and storage
 * titles through a small window that collects them. A hook lets a test pretend that a replay hides
 * the storage.
 */
#include "gamedata/msgstringtable.h"
#include "itempacketfixture.h"
#include "mode/game/handlerwindows.h"
#include "mode/packets/itemrecords.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

namespace {

// Kept outside the fixture because the hook is a plain function without access to it. SetUp has to
// reset it, as one test leaves it true.
bool g_cartStorageReplayHides = false;

bool CartStorageReplayHides()
{
    return g_cartStorageReplayHides;
}

class CartStorageTitleWnd final : public UIWindow, public IStorageTitle {
public:
    void SetStorageTitle(std::string_view title) override { titles.emplace_back(title); }
    // Keeps each title in turn, so a test can tell a title set again from one left alone.
    std::vector<std::string> titles;
};

class CartStoragePacketsTest : public ItemPacketFixture {
protected:
    void SetUp() override
    {
        ItemPacketFixture::SetUp();
        g_cartStorageReplayHides = false;
        SClientStateHooks hooks;
        hooks.replayHidesStorage = &CartStorageReplayHides;
        SetClientStateHooks(hooks);
    }
    // A storage list: the name field, then the records.
    static ByteWriter StorageList(std::uint16_t id, std::string_view name, const ByteWriter& records)
    {
        ByteWriter body;
        // The name takes 24 bytes whatever its length, so the records begin at a fixed place.
        body.Fixed(name, 24);
        for (const std::uint8_t b : records.Data()) {
            body.U8(b);
        }
        return ListPacket(id, body);
    }
    static void NormalRecord(ByteWriter& out, std::int16_t index, int itemId, std::int16_t count)
    {
        // 34 bytes: index 2, item id 4, type 1, count 2, then 4 + 16 + 4 + 1 bytes that these
        // tests do not look at.
        out.I16(index).I32(itemId).U8(0).I16(count).U32(0).Zeros(16).I32(0).U8(1);
    }
};

TEST_F(CartStoragePacketsTest, CartListsAddUpByIndexAndKeepWhatTheCartHeld)
{
    // This item is not in any of the packets and must survive them: a cart list adds to the cart
    // and does not replace it.
    g_clientState.m_cartList = { Item(1, 909, 3, 4) };
    host.existingWindows = { 40 };
    ByteWriter body;
    NormalRecord(body, 5, 501, 2);
    NormalRecord(body, 5, 501, 3);
    // 4 + 2 * 34 + 3 = 75. The three bytes are no whole record and must not become an item.
    body.Zeros(3); // length 75: two records and three bytes over
    ASSERT_EQ(body.Size() + 4, 75u);
    DeliverPacket(ListPacket(0x0993, body));
    EXPECT_EQ(g_clientState.GetCartItemCount(), 2);
    // Both records have index 5, so their counts 2 and 3 join into one item of 5.
    EXPECT_EQ(g_clientState.FindCartItem(5).m_count, 5);
    // The window is refreshed once for the list, not once for each record.
    EXPECT_EQ(host.Count("window 40 msg 23"), 1);

    // The 32-byte cart record of 0x02E9, and an equipment list counting each record 1.
    ByteWriter cart;
    cart.I16(7).I32(512).U8(0).U8(1).I16(3).U16(0).Zeros(16).I32(0);
    cart.I16(7).I32(512).U8(0).U8(1).I16(4).U16(0).Zeros(16).I32(0);
    DeliverPacket(ListPacket(0x02E9, cart));
    EXPECT_EQ(g_clientState.FindCartItem(7).m_count, 7);
    ByteWriter equip;
    // The record has no count field, so the count of 1 checked below is supplied by the reader.
    equip.I16(8).I32(1201).U8(4).U8(1).U16(2).U16(0).U8(0).U8(0).Zeros(16);
    DeliverPacket(ListPacket(0x0122, equip));
    EXPECT_EQ(g_clientState.FindCartItem(8).m_count, 1);

    // The cart goes with its window; a count taken off lowers or removes.
    ByteWriter decrease;
    decrease.U16(0x0125).I16(7).U32(2);
    DeliverPacket(decrease);
    EXPECT_EQ(g_clientState.FindCartItem(7).m_count, 5);
    EXPECT_EQ(mode->itemChanged, 1);
    ByteWriter all;
    all.U16(0x0125).I16(7).U32(5);
    DeliverPacket(all);
    // Taking off 5 of 5 removes the item. A lookup that finds nothing returns an item with index
    // 0.
    EXPECT_EQ(g_clientState.FindCartItem(7).m_index, 0);
    ByteWriter huge; // would read as a negative count
    // The count is refused and not subtracted; as a negative number it would have raised the
    // stock.
    huge.U16(0x0125).I16(5).U32(0x80000000u);
    DeliverPacket(huge);
    EXPECT_EQ(g_clientState.FindCartItem(5).m_count, 5);
    DeliverPacket(ByteWriter().U16(0x012B));
    EXPECT_EQ(g_clientState.GetCartItemCount(), 0);
    EXPECT_EQ(host.log.back(), "delete 40");
}

TEST_F(CartStoragePacketsTest, SingleItemsAndTheCartsRefusal)
{
    ByteWriter oldest;
    // This oldest layout has no type byte, so the type stays 0. The later 0x01C5 carries it right
    // after the item id.
    oldest.U16(0x0124).I16(3).I32(2).I32(1201).U8(1).U8(0).U8(5).I32(4001).Zeros(12);
    DeliverPacket(oldest);
    EXPECT_EQ(g_clientState.FindCartItem(3).m_itemType, 0);
    EXPECT_EQ(g_clientState.FindCartItem(3).m_refineLevel, 5);
    ByteWriter typed;
    typed.U16(0x01C5).I16(4).I32(1).I32(1201).U8(4).U8(1).U8(0).U8(0).Zeros(16);
    DeliverPacket(typed);
    EXPECT_EQ(g_clientState.FindCartItem(4).m_itemType, 4);
    ByteWriter options;
    // Options are five entries of 5 bytes. The first four are empty (20 zero bytes) and the fifth
    // has id 9, yet it ends up at position 0 with a count of 1: empty entries are skipped and the
    // rest close up.
    options.U16(0x0A0B).I16(6).I32(1).I32(1201).U8(4).U8(1).U8(0).U8(0).Zeros(16).Zeros(20).U16(9).U16(1).U8(0);
    DeliverPacket(options);
    EXPECT_EQ(g_clientState.FindCartItem(6).m_optionCount, 1);
    EXPECT_EQ(g_clientState.FindCartItem(6).m_options[0].m_id, 9);

    ByteWriter stored;
    stored.U16(0x01C4).I16(9).I32(3).I32(501).U8(0).U8(1).U8(0).U8(0).Zeros(16);
    DeliverPacket(stored);
    // Sent twice on purpose: storage adds up by index as the cart does, 3 + 3 = 6.
    DeliverPacket(stored);
    EXPECT_EQ(g_clientState.FindStorageItem(9).m_count, 6);

    host.log.clear();
    // Three reasons give two messages, so one of them is passed over in silence.
    for (std::uint8_t reason : { 2, 0, 1 }) {
        DeliverPacket(ByteWriter().U16(0x012C).U8(reason));
    }
    EXPECT_EQ(host.log, (std::vector<std::string> { "manager msg 3", "chat 0000FF " + std::string(GetMsgString(56)),
                            "manager msg 3", "chat 0000FF " + std::string(GetMsgString(221)) }));
}

TEST_F(CartStoragePacketsTest, StorageListsOpenTheWindowTitleItByNameAndAddTheRecords)
{
    CartStorageTitleWnd window;
    host.windowObjects[33] = &window;
    host.existingWindows = { 33 };
    ByteWriter records;
    NormalRecord(records, 2, 501, 4);
    // The name fills all 24 bytes and leaves no room for a terminator, so the reader must stop at
    // the field's end and not run on into the records.
    DeliverPacket(StorageList(0x09D2, std::string(24, 'S'), records));
    EXPECT_EQ(window.titles, (std::vector<std::string> { std::string(24, 'S') }));
    EXPECT_EQ(g_clientState.FindStorageItem(2).m_count, 4);
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 33", "window 33 msg 23" }));

    // No name keeps the title; no records opens the window and adds nothing.
    DeliverPacket(StorageList(0x09D3, "", ByteWriter {}));
    EXPECT_EQ(window.titles.size(), 1u);
    EXPECT_EQ(host.Count("make 33"), 2);
    EXPECT_EQ(g_clientState.GetStorageItemCount(), 1);

    // A replay recorded without the storage adds nothing.
    g_cartStorageReplayHides = true;
    DeliverPacket(StorageList(0x09D2, "", records));
    // The same record was delivered before, so without the hook the count would now be 8.
    EXPECT_EQ(g_clientState.FindStorageItem(2).m_count, 4);
}

TEST_F(CartStoragePacketsTest, AFullStorageListLongerThanASignedLengthIsReadWhole)
{
    ByteWriter records;
    for (int n = 0; n < 600; ++n) {
        // Each record is 67 bytes, 36 here and 31 in the next statement. It has no count, so each
        // item counts 1.
        records.I16(static_cast<std::int16_t>(n + 1)).I32(1201).U8(4).U32(2).U32(0).U8(0).Zeros(16).I32(0);
        records.U16(0).U16(0).U8(0).Zeros(25).U8(1);
    }
    const ByteWriter packet = StorageList(0x0A11, "Storage", records);
    // 2 + 2 + 24 + 600 * 67 = 40228. Read as a signed 16-bit number this length would be -25308,
    // and no record would be taken.
    ASSERT_EQ(packet.Size(), 40228u);
    DeliverPacket(packet);
    EXPECT_EQ(g_clientState.GetStorageItemCount(), 600);
    // Looks up the last record, to show that reading went on to the end of the packet.
    EXPECT_EQ(g_clientState.FindStorageItem(600).m_count, 1);
}

} // namespace
