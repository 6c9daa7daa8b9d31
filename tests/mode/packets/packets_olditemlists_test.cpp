/*
 * Checks the older layouts of the inventory, storage and cart lists, which differ in record size
 * and in how they carry the identified state. Records are built by one helper, delivered as list
 * packets, and the items are then read back from the global client state. Inventory lists replace
 * the items that are not equipment, while storage and cart lists add to what is there. The last
 * tests take the handler tables of the item results, NPC dialogs and old lists together and check
 * lengths, dispatch and reading at every packet size.
 */
#include "itempacketfixture.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "net/packetlengthtable.h"
#include "packettablecheck.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>

namespace {

// The hook below is set from a plain function, which has no fixture to write to, so the count is
// kept in a global.
int g_oldListShortcutRefreshes = 0;

void OldListCountShortcutRefresh()
{
    ++g_oldListShortcutRefreshes;
}

class OldItemListPacketsTest : public ItemPacketFixture {
protected:
    void SetUp() override
    {
        ItemPacketFixture::SetUp();
        g_oldListShortcutRefreshes = 0;
        // Starts from empty hooks instead of a copy, so the shortcut refresh is the only hook
        // these tests set on the client state.
        SClientStateHooks hooks;
        hooks.refreshShortcutWnds = &OldListCountShortcutRefresh;
        SetClientStateHooks(hooks);
    }
};

// One record of the other items in a layout: index 30 + n, item id 600 + n, type 2, count 5 + n,
// worn location 0x22, cards 4001..4004, expire time 777; `flags` is the flag byte or the
// identified byte.
void OldListRecord(ByteWriter& out, int size, bool flagByte, int n, std::uint8_t flags)
{
    // The sizes add up from here: 7 bytes for index, id and type, then 5 for the flag, count and
    // location make 12. Four cards bring it to 28 and the expire time to 32.
    out.I16(static_cast<std::int16_t>(30 + n)).U32(600 + n).U8(2);
    if (!flagByte) {
        out.U8(flags);
        out.I16(static_cast<std::int16_t>(5 + n)).U16(0x22);
        if (size >= 28) {
            out.U32(4001).U32(4002).U32(4003).U32(4004);
        }
        if (size >= 32) {
            out.U32(777);
        }
        return;
    }
    // In this layout the flag byte moves from the eighth place to the end. The record is again 32
    // bytes long, so the size alone cannot tell the two layouts apart.
    out.I16(static_cast<std::int16_t>(5 + n)).U16(0x22).U32(4001).U32(4002).U32(4003).U32(4004).U32(777).U8(flags);
}

TEST_F(OldItemListPacketsTest, InventoryGenerationsReplaceTheOtherItems)
{
    struct SCase {
        std::uint16_t id;
        int size;
        bool flagByte;
    };
    const SCase cases[] = { { 0x00A3, 12, false }, { 0x01EE, 28, false }, { 0x02E8, 32, false }, { 0x0900, 32, true } };
    for (const SCase& c : cases) {
        // Item 1 is an ordinary item and item 2 a piece of equipment. A list of other items drops
        // the first and keeps the second, even when it is empty, which leaves a count of 1.
        g_clientState.m_itemList = { Item(1, 501, 0, 3), Item(2, 1201, 4, 1) };
        g_oldListShortcutRefreshes = 0;
        DeliverPacket(ListPacket(c.id, ByteWriter()));
        const int refreshesOfAnEmptyList = g_oldListShortcutRefreshes;
        EXPECT_EQ(g_clientState.GetItemCount(), 1) << c.id;

        g_clientState.m_itemList = { Item(1, 501, 0, 3), Item(2, 1201, 4, 1) };
        // The count starts again from zero so that it can be compared with the empty list. Being
        // equal shows that the shortcuts are not refreshed once more for each record.
        g_oldListShortcutRefreshes = 0;
        ByteWriter body;
        OldListRecord(body, c.size, c.flagByte, 0, 3);
        OldListRecord(body, c.size, c.flagByte, 1, 2);
        body.Zeros(static_cast<std::size_t>(c.size - 1)); // never a third record
        DeliverPacket(ListPacket(c.id, body));
        EXPECT_EQ(g_oldListShortcutRefreshes, refreshesOfAnEmptyList) << c.id;

        // The kept equipment and the two new records make three.
        EXPECT_EQ(g_clientState.GetItemCount(), 3) << c.id;
        // Index 1 is gone, and asking for it yields an item whose index is 0.
        EXPECT_EQ(g_clientState.GetItemByIndex(1).m_index, 0);
        EXPECT_EQ(g_clientState.GetItemByIndex(2).m_count, 1);
        const SItemInfo first = g_clientState.GetItemByIndex(30);
        const SItemInfo second = g_clientState.GetItemByIndex(31);
        EXPECT_EQ(first.m_itemId, "600");
        EXPECT_EQ(first.m_itemType, 2);
        EXPECT_EQ(first.m_count, 5);
        EXPECT_EQ(second.m_count, 6);
        EXPECT_EQ(first.m_wearLocation, 0x22);
        EXPECT_EQ(first.m_cards[3], c.size >= 28 ? 4004 : 0) << c.id;
        EXPECT_EQ(first.m_expireTime, c.size >= 32 ? 777 : 0) << c.id;
        // A flag byte of 3 marks identified and flag 3, one of 2 only flag 3; an identified byte
        // is the flag as it is.
        EXPECT_EQ(first.m_isIdentified, c.flagByte ? 1 : 3) << c.id;
        EXPECT_EQ(second.m_isIdentified, c.flagByte ? 0 : 2) << c.id;
        EXPECT_EQ(first.m_stateB, c.flagByte ? 1 : 0) << c.id;
        EXPECT_EQ(second.m_stateB, c.flagByte ? 1 : 0) << c.id;
    }
}

TEST_F(OldItemListPacketsTest, StorageListsOpenTheWindowAndAddUp)
{
    host.existingWindows = { CClientState::kStorageWnd };
    // Even an empty list makes and updates the storage window.
    DeliverPacket(ListPacket(0x00A5, ByteWriter()));
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 33", "window 33 msg 23" }));

    // Only 2 below the limit, so the 6 added by the second packet would overflow a plain int
    // addition.
    g_clientState.m_storageList = { Item(31, 601, 2, INT_MAX - 2) };
    ByteWriter first;
    OldListRecord(first, 12, false, 0, 1);
    DeliverPacket(ListPacket(0x00A5, first));
    ByteWriter second;
    OldListRecord(second, 12, false, 1, 1); // index 31 again: count 6 more, held at the int limit
    OldListRecord(second, 12, false, 2, 1);
    DeliverPacket(ListPacket(0x00A5, second));
    // Index 30 from the first packet is still there after the second, because storage lists add up
    // and do not replace each other.
    EXPECT_EQ(g_clientState.GetStorageItemCount(), 3);
    EXPECT_EQ(g_clientState.GetStorageCountByIndex(30), 5);
    EXPECT_EQ(g_clientState.GetStorageCountByIndex(31), INT_MAX);
    EXPECT_EQ(g_clientState.GetStorageCountByIndex(32), 7);

    // The oldest equipment list counts every item 1.
    g_clientState.m_storageList.clear();
    ByteWriter equip;
    // The record has no count field at all. The location is the first of the two 16-bit values,
    // and the refine level is the byte just before the cards.
    equip.I16(40).U32(1201).U8(4).U8(1).U16(0x02).U16(0).U8(0).U8(7).U32(4001).U32(0).U32(0).U32(0);
    DeliverPacket(ListPacket(0x00A6, equip));
    const SItemInfo sword = g_clientState.FindStorageItem(40);
    EXPECT_EQ(sword.m_count, 1);
    EXPECT_EQ(sword.m_refineLevel, 7);
    EXPECT_EQ(sword.m_location, 0x02);
    EXPECT_EQ(sword.m_cards[0], 4001);
}

TEST_F(OldItemListPacketsTest, CartListsFillTheCartAndMakeNoWindow)
{
    ByteWriter equip;
    // The last byte holds the flags: 7 sets the identified, damaged and `m_stateB` states
    // together, and the 0 of the next record leaves its item unidentified. The 1 and 21 before it
    // become `m_stateA` and `m_viewKind`.
    equip.I16(50).U32(1201).U8(4).U16(0x02).U16(0).U8(9).U32(4001).Zeros(12).U32(888).U16(1).U16(21).U8(7);
    equip.I16(51).U32(1202).U8(4).U16(0x02).U16(0).U8(0).Zeros(16).U32(0).U16(0).U16(0).U8(0);
    DeliverPacket(ListPacket(0x0903, equip));
    ByteWriter normal;
    OldListRecord(normal, 12, false, 0, 1);
    DeliverPacket(ListPacket(0x0123, normal));
    EXPECT_EQ(host.Find("make 40"), -1);
    // Two pieces of equipment and one other item: the second list leaves the first one's items in
    // the cart.
    ASSERT_EQ(g_clientState.GetCartItemCount(), 3);
    const SItemInfo first = g_clientState.FindCartItem(50);
    EXPECT_EQ(first.m_isIdentified, 1);
    EXPECT_EQ(first.m_isDamaged, 1);
    EXPECT_EQ(first.m_stateB, 1);
    EXPECT_EQ(first.m_refineLevel, 9);
    EXPECT_EQ(first.m_expireTime, 888);
    EXPECT_EQ(first.m_stateA, 1);
    EXPECT_EQ(first.m_viewKind, 21);
    EXPECT_EQ(first.m_count, 1);
    EXPECT_EQ(g_clientState.FindCartItem(51).m_isIdentified, 0);
    EXPECT_EQ(g_clientState.GetCartCountByIndex(30), 5);
}

// The lengths of every packet of the item results, NPC dialogs and older lists: fixed, or the
// smallest of a variable one (negative).
const PacketLengthList kOldListPacketLengths = {
    { 0x00A3, -4 }, { 0x00A5, -4 }, { 0x00A6, -4 }, { 0x0123, -4 }, { 0x01EE, -4 }, { 0x01EF, -4 }, { 0x01F0, -4 },
    { 0x02E8, -4 }, { 0x02EA, -4 }, { 0x0900, -4 }, { 0x0902, -4 }, { 0x0903, -4 }, { 0x0904, -4 },
    { 0x00A8, 7 }, { 0x00AA, 9 }, { 0x00AC, 7 }, { 0x00AF, 6 }, { 0x00E5, 26 }, { 0x00EC, 3 }, { 0x00EE, 2 },
    { 0x00F0, 3 }, { 0x00F1, 2 }, { 0x00F2, 6 }, { 0x00F6, 8 }, { 0x00F8, 2 }, { 0x010A, 6 }, { 0x010B, 6 },
    { 0x010D, 2 }, { 0x01F4, 32 }, { 0x02D3, 4 }, { 0x08D0, 9 }, { 0x08D1, 7 },
    { 0x00B4, -8 }, { 0x00B5, 6 }, { 0x00B6, 6 }, { 0x00B7, -8 }, { 0x00C4, 6 }, { 0x00C6, -4 }, { 0x00CB, 3 },
    { 0x00FA, 3 }, { 0x00FE, 30 }, { 0x011C, 68 }, { 0x01E2, 34 }, { 0x01F6, 34 }, { 0x0253, 3 }, { 0x02C6, 30 },
    { 0x09BD, 2 }, { 0x09D5, -4 }, { 0x0AA0, 2 }, { 0x0B0E, -4 },
};

std::vector<SGamePacketRow> OldListTableRows()
{
    // Both tests below take their rows from here, so a handler added to any of these three tables
    // also needs an entry in the length list above.
    return JoinPacketRows({ ItemResultPacketRows(), NpcDialogPacketRows(), OldItemListPacketRows() });
}

TEST_F(OldItemListPacketsTest, EveryPacketHasItsLengthAndReachesItsHandler)
{
    ExpectLengthsAndHandlers(OldListTableRows(), kOldListPacketLengths, mode->Packets());
}

// Every handler is handed its packet at every size up to its length (and, for the variable ones,
// whole records plus any remainder), with a total length that lies: nothing may read past the
// bytes (the sanitiser build checks), and a list reads only the whole records it holds.
TEST_F(OldItemListPacketsTest, HandlersReadTruncatedAndLyingPacketsSafely)
{
    mode->SetWorld(std::make_unique<CWorld>());
    g_clientState.m_itemList = { Item(1, 501, 0, 3), Item(2, 9005, 7, 1) };
    for (const SGamePacketRow& row : OldListTableRows()) {
        // A row without a listed length makes this lookup throw, so a new packet cannot slip
        // through untested.
        const int length = kOldListPacketLengths.at(row.id);
        // Variable packets get 80 bytes beyond their minimum. For records of 12 bytes that is room
        // for six whole ones and 8 bytes over.
        const std::size_t full = static_cast<std::size_t>(length > 0 ? length : -length + 80);
        for (std::size_t size = 0; size <= full; ++size) {
            const auto bytes = std::make_unique<std::uint8_t[]>(size + 1);
            for (std::size_t n = 0; n < size; ++n) {
                // The pattern gives its first zero at offset 154, and the longest packet here has
                // 88 bytes. No text in a body is therefore ended by a terminator, and the handlers
                // have to stop at the size.
                bytes[n] = static_cast<std::uint8_t>(0x5A + 31 * n);
            }
            // The id and the length are written only when they fit, so the shortest packets lack
            // even a whole header.
            if (size >= 2) {
                bytes[0] = static_cast<std::uint8_t>(row.id);
                bytes[1] = static_cast<std::uint8_t>(row.id >> 8);
            }
            if (size >= 4 && length < 0) {
                bytes[2] = 0xFF; // a total length far beyond the bytes
                bytes[3] = 0x7F;
            }
            // The handler is called directly and not through the packet table, so it has to cope
            // with every size by itself.
            row.handle(*mode, CPacketView(std::span<const std::uint8_t>(bytes.get(), size)));
        }
    }
    // The loop above has also run the storage handlers, so their items are removed before
    // counting.
    g_clientState.m_storageList.clear();
    ByteWriter lying;
    // The packet claims 32,767 bytes but holds 27: the header, one record of 12 and a remainder of
    // 11. Exactly one item may come out of it.
    lying.U16(0x00A5).U16(0x7FFF);
    OldListRecord(lying, 12, false, 0, 1);
    lying.Zeros(11);
    for (const SGamePacketRow& row : OldItemListPacketRows()) {
        if (row.id == 0x00A5) {
            row.handle(*mode, CPacketView(lying.Data()));
        }
    }
    EXPECT_EQ(g_clientState.GetStorageItemCount(), 1);
}

} // namespace
