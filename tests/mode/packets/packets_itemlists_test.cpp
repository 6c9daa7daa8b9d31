/*
 * Checks the packets that fill the inventory, cart and storage, in two forms: older lists that
 * come whole in one packet, and a bracket of start (0x0B08), records (0x0B09 and 0x0B0A) and end
 * (0x0B0B) whose kind byte picks the list. Kind 0 is the inventory with the worn sets, 1 the cart,
 * 2 and 3 the storage; higher kinds are ignored. The fixture gives the host a storage window
 * object that counts titles and completions, and hooks record sends and shortcut refreshes. A
 * table test runs the older storage record layouts field by field, and the other tests follow the
 * lists and windows.
 */
#include "itempacketfixture.h"
#include "mode/game/handlerwindows.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace {

// The hooks are plain functions without access to the fixture, so what they record lives in
// globals that SetUp resets.
std::vector<std::string> g_itemListSent;
int g_itemListShortcutRefreshes = 0;

void ItemListRecordSend(std::span<const std::uint8_t> bytes)
{
    // Kept as hex text, so an expected packet can be written as a readable string of bytes.
    g_itemListSent.push_back(GameModeHex(bytes));
}

int ItemListPacketLength(int id)
{
    return id == 0x02D8 ? 10 : -1;
}

void ItemListCountShortcutRefresh()
{
    ++g_itemListShortcutRefreshes;
}

// The two interfaces are how the handlers reach a storage window: one takes the title, the other
// marks the contents as complete. Recording both tells a window that was merely opened from one
// that was named or finished.
class ItemListStorageWnd final : public UIWindow, public IStorageTitle, public IStorageListComplete {
public:
    void SetStorageTitle(std::string_view title) override { titles.emplace_back(title); }
    void SetStorageListComplete() override { ++completed; }
    std::vector<std::string> titles;
    int completed = 0;
};

// The values every record of the layout table carries, where its layout has the field.
constexpr std::int16_t kItemListIndex = 7;
// One set of values serves all layouts, so a field read at a wrong offset shows up as a wrong
// number.
constexpr std::int32_t kItemListItemId = 1201;
constexpr std::int32_t kItemListExpire = 1700000000;
// A bind value past the low byte, so that a narrower store shows.
constexpr std::int16_t kItemListBind = 0x0103;
// Four different cards, so that a swapped or shifted card is noticed.
constexpr std::array<std::int32_t, 4> kItemListCards { 4001, 4002, 4003, 4004 };

// Returns the writer it was given, so a layout can go on with the fields that follow the cards.
ByteWriter& ItemListCards(ByteWriter& out)
{
    for (const std::int32_t card : kItemListCards) {
        out.I32(card);
    }
    return out;
}

class ItemListPacketsTest : public ItemPacketFixture {
protected:
    void SetUp() override
    {
        ItemPacketFixture::SetUp();
        g_itemListSent.clear();
        g_itemListShortcutRefreshes = 0;
        SClientStateHooks hooks;
        hooks.sendPacket = &ItemListRecordSend;
        hooks.packetLength = &ItemListPacketLength;
        hooks.refreshShortcutWnds = &ItemListCountShortcutRefresh;
        SetClientStateHooks(hooks);
        // The host gets a pointer to the fixture's own member, which keeps ownership of the
        // window.
        host.windowObjects[33] = &storage;
    }
    // A bracket packet: id, total length, kind, then the body.
    static ByteWriter Bracket(std::uint16_t id, std::uint8_t kind, const ByteWriter& body)
    {
        ByteWriter packet;
        // The total length counts the 5 header bytes: 2 for the id, 2 for the length and 1 for the
        // kind.
        packet.U16(id).U16(static_cast<std::uint16_t>(5 + body.Size())).U8(kind);
        for (const std::uint8_t b : body.Data()) {
            packet.U8(b);
        }
        return packet;
    }
    // A 34-byte other-items record of the bracket.
    static ByteWriter& Normal34(ByteWriter& out, std::int16_t index, int itemId, std::int16_t count)
    {
        // 2 + 4 + 1 + 2 + 4 + 16 + 4 + 1 = 34 bytes. The last byte holds the flags, and 1 means
        // identified.
        return out.I16(index).I32(itemId).U8(0).I16(count).I32(0).Zeros(16).I32(0).U8(1);
    }
    // A 67-byte equipment record of the bracket.
    static ByteWriter& Equip67(ByteWriter& out, std::int16_t index, int itemId, std::uint32_t worn, std::uint8_t flags)
    {
        // 41 bytes up to the option count, 25 bytes for five options of 5 bytes each, and the flag
        // byte make 67.
        return out.I16(index).I32(itemId).U8(4).U32(0x0002).U32(worn).U8(0).Zeros(16).I32(0).U16(0).U16(0).U8(0)
            .Zeros(25)
            .U8(flags);
    }

    ItemListStorageWnd storage;
};

// One row of the layout table: write appends a single record to the body, and expected is the item
// it must become. When named is set, a 24-byte name goes before the record.
struct SItemListLayoutCase {
    const char* name;
    std::uint16_t id;
    bool named;
    std::function<void(ByteWriter&)> write;
    SItemInfo expected;
};

// Fills the fields that all layouts share from the constants; the parameters are those that differ
// or are missing in some layouts. A caller passes 0 for a field its layout lacks.
SItemInfo ItemListExpected(int count, int location, int worn, int flag2, int refine, int bind, int look, int flag3)
{
    SItemInfo item;
    item.m_index = kItemListIndex;
    // The id goes through the setter because the item keeps it as text, not as a number.
    item.SetItemId(kItemListItemId);
    item.m_itemType = 4;
    item.m_isIdentified = 1;
    item.m_count = count;
    item.m_location = location;
    item.m_wearLocation = worn;
    item.m_isDamaged = static_cast<std::uint8_t>(flag2);
    item.m_refineLevel = refine;
    item.m_cards = kItemListCards;
    item.m_expireTime = kItemListExpire;
    item.m_stateA = static_cast<std::uint16_t>(bind);
    item.m_viewKind = static_cast<std::uint16_t>(look);
    item.m_stateB = static_cast<std::uint8_t>(flag3);
    return item;
}

// Every record layout through an older storage list: each field lands in its item field, the
// equipment counts 1, and the fields a layout lacks stay 0.
TEST_F(ItemListPacketsTest, EveryRecordLayoutFillsItsItemFields)
{
    // The options array is compared whole, so the entries after the two real ones must keep their
    // default values.
    SItemInfo withOptions = ItemListExpected(1, 0x22, 0x10, 1, 5, kItemListBind, 9, 1);
    withOptions.m_optionCount = 2;
    withOptions.m_options[0] = { 1, 10, 1 };
    withOptions.m_options[1] = { 3, 30, 3 };
    const SItemListLayoutCase cases[] = {
        { "34", 0x0296, false,
            [](ByteWriter& w) {
                // The identified byte and the damage byte stand on their own here, 34 bytes in
                // all; later layouts pack them into one flag byte.
                ItemListCards(w.I16(kItemListIndex).I32(kItemListItemId).U8(4).U8(1).U16(0x22).U16(0x10).U8(1).U8(5))
                    .I32(kItemListExpire);
            },
            ItemListExpected(1, 0x22, 0x10, 1, 5, 0, 0, 0) },
        { "38", 0x02D1, false,
            [](ByteWriter& w) {
                // The 34-byte record with the bind value and the look added, which makes 38.
                ItemListCards(w.I16(kItemListIndex).I32(kItemListItemId).U8(4).U8(1).U16(0x22).U16(0x10).U8(1).U8(5))
                    .I32(kItemListExpire)
                    .I16(kItemListBind)
                    .U16(9);
            },
            ItemListExpected(1, 0x22, 0x10, 1, 5, kItemListBind, 9, 0) },
        { "37", 0x0905, false,
            [](ByteWriter& w) {
                // Both single bytes are gone and a flag byte closes the record. In 0x07 bit 0 is
                // identified, bit 1 damaged and bit 2 flag 3, so all three fields come out as 1.
                ItemListCards(w.I16(kItemListIndex).I32(kItemListItemId).U8(4).U16(0x22).U16(0x10).U8(5))
                    .I32(kItemListExpire)
                    .I16(kItemListBind)
                    .U16(9)
                    .U8(0x07);
            },
            ItemListExpected(1, 0x22, 0x10, 1, 5, kItemListBind, 9, 1) },
        { "37 named", 0x0976, true,
            [](ByteWriter& w) {
                // The same 37 bytes after a name, with 0x01: identified alone, so the damage field
                // and flag 3 must be 0.
                ItemListCards(w.I16(kItemListIndex).I32(kItemListItemId).U8(4).U16(0x22).U16(0x10).U8(5))
                    .I32(kItemListExpire)
                    .I16(kItemListBind)
                    .U16(9)
                    .U8(0x01);
            },
            ItemListExpected(1, 0x22, 0x10, 0, 5, kItemListBind, 9, 0) },
        { "41", 0x0996, true,
            [](ByteWriter& w) {
                // Location and worn location grow from 16 to 32 bits, which adds 4 bytes to the
                // 37.
                ItemListCards(w.I16(kItemListIndex).I32(kItemListItemId).U8(4).I32(0x22).I32(0x10).U8(5))
                    .I32(kItemListExpire)
                    .U16(kItemListBind)
                    .U16(9)
                    .U8(0x07);
            },
            ItemListExpected(1, 0x22, 0x10, 1, 5, kItemListBind, 9, 1) },
        // Option 2 is empty and option 3 is not: the two real options are kept, in order.
        { "67", 0x0A10, true,
            [](ByteWriter& w) {
                // The option count byte says 0 although options follow, so the expected count of 2
                // has to come from the entries themselves. Options 1 and 3 are filled, 2, 4 and 5
                // are zero.
                ItemListCards(w.I16(kItemListIndex).I32(kItemListItemId).U8(4).I32(0x22).I32(0x10).U8(5))
                    .I32(kItemListExpire)
                    .U16(kItemListBind)
                    .U16(9)
                    .U8(0)
                    .U16(1)
                    .U16(10)
                    .U8(1)
                    .Zeros(5)
                    .U16(3)
                    .U16(30)
                    .U8(3)
                    .Zeros(10)
                    .U8(0x07);
            },
            withOptions },
        { "32", 0x0975, true,
            [](ByteWriter& w) {
                // Other items carry a count, here 6, and no location or refine level. Their flag
                // byte has no damage bit, so bit 1 is flag 3 and 0x03 gives m_stateB 1.
                ItemListCards(w.I16(kItemListIndex).I32(kItemListItemId).U8(4).I16(6).U16(0x10))
                    .I32(kItemListExpire)
                    .U8(0x03);
            },
            ItemListExpected(6, 0, 0x10, 0, 0, 0, 0, 1) },
        { "34 other items", 0x0995, true,
            [](ByteWriter& w) {
                // The worn location is 32 bits wide here, so 32 bytes become 34. That is the size
                // of the first layout too, so the packet id has to tell them apart.
                ItemListCards(w.I16(kItemListIndex).I32(kItemListItemId).U8(4).I16(6).I32(0x10))
                    .I32(kItemListExpire)
                    .U8(0x01);
            },
            ItemListExpected(6, 0, 0x10, 0, 0, 0, 0, 0) },
    };
    for (const SItemListLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Storage lists add to what is there, so without this the record of the case before, with
        // the same index, would be counted in.
        g_clientState.m_storageList.clear();
        ByteWriter body;
        if (c.named) {
            body.Fixed("Bank", 24);
        }
        c.write(body);
        DeliverPacket(ListPacket(c.id, body));
        // With no entry the comparisons below would look at an empty item, so the test stops here
        // instead.
        ASSERT_EQ(g_clientState.GetStorageItemCount(), 1);
        const SItemInfo got = g_clientState.FindStorageItem(kItemListIndex);
        const SItemInfo& want = c.expected;
        EXPECT_EQ(got.m_itemId, want.m_itemId);
        EXPECT_EQ(got.m_itemType, want.m_itemType);
        EXPECT_EQ(got.m_isIdentified, want.m_isIdentified);
        EXPECT_EQ(got.m_count, want.m_count);
        EXPECT_EQ(got.m_location, want.m_location);
        EXPECT_EQ(got.m_wearLocation, want.m_wearLocation);
        EXPECT_EQ(got.m_isDamaged, want.m_isDamaged);
        EXPECT_EQ(got.m_refineLevel, want.m_refineLevel);
        EXPECT_EQ(got.m_cards, want.m_cards);
        EXPECT_EQ(got.m_expireTime, want.m_expireTime);
        EXPECT_EQ(got.m_stateA, want.m_stateA);
        EXPECT_EQ(got.m_viewKind, want.m_viewKind);
        EXPECT_EQ(got.m_stateB, want.m_stateB);
        EXPECT_EQ(got.m_optionCount, want.m_optionCount);
        EXPECT_EQ(got.m_options, want.m_options);
    }
    // Each older list opened the storage window first and refreshed it once at its end; only
    // the lists with a name gave it a title.
    EXPECT_EQ(host.Count("make 33"), 8);
    EXPECT_EQ(storage.titles, std::vector<std::string>(5, "Bank"));
}

// An older storage list comes whole in one packet, so each one also ends the storage window's
// wait for its contents.
TEST_F(ItemListPacketsTest, OlderStorageListsWithAndWithoutANameAddUpRefreshOnceAndEndTheWait)
{
    // The refresh message goes only to a window that exists, so the host must be told that 33 is
    // open.
    host.existingWindows = { 33 };
    // An item that is in no packet: a list that emptied the storage first would lose it.
    g_clientState.m_storageList = { Item(7, kItemListItemId, 4, 1) };
    ByteWriter named;
    named.Fixed("", 24);
    ItemListCards(named.I16(8).I32(501).U8(0).I16(2).I32(0)).I32(0).U8(1);
    // The same index twice in one packet: the counts add up, 2 + 3 = 5, and the two records make
    // one entry.
    ItemListCards(named.I16(8).I32(501).U8(0).I16(3).I32(0)).I32(0).U8(1);
    named.Zeros(33); // less than a record: ignored
    DeliverPacket(ListPacket(0x0995, named));
    EXPECT_EQ(g_clientState.GetStorageItemCount(), 2);
    EXPECT_EQ(g_clientState.FindStorageItem(8).m_count, 5);
    EXPECT_TRUE(storage.titles.empty());
    EXPECT_EQ(host.Count("window 33 msg 23"), 1);
    EXPECT_EQ(storage.completed, 1);

    DeliverPacket(ListPacket(0x0296, ByteWriter())); // no records: the window still opens
    EXPECT_EQ(host.Count("make 33"), 2);
    EXPECT_EQ(g_clientState.GetStorageItemCount(), 2);
    EXPECT_EQ(storage.completed, 2);
}

// The starts run from the refused ones to those that empty something, so each check still finds
// the items it needs. The cart goes before the inventory to show that one kind leaves the other's
// list alone.
TEST_F(ItemListPacketsTest, TheStartEmptiesTheListOfItsKindOrOpensTheStorage)
{
    g_clientState.m_itemList = { Item(1, 501, 0, 3) };
    g_clientState.m_cartList = { Item(2, 502, 0, 1) };
    SItemInfo worn = Item(3, 2301, 5, 1);
    worn.m_wearLocation = 0x10;
    g_clientState.EquipItem(worn);
    worn.m_wearLocation = 0x4000;
    // The same index 3 now sits in both worn sets, so a start that cleared only one of them would
    // be noticed.
    g_clientState.PutCostumeEquipItem(worn);

    // Refused whole: a name of 25 bytes (total length 30), and a kind above 3.
    DeliverPacket(Bracket(0x0B08, 0, ByteWriter().Fixed("", 25)));
    DeliverPacket(Bracket(0x0B08, 4, ByteWriter()));
    EXPECT_EQ(g_clientState.GetItemCount(), 1);
    EXPECT_EQ(g_clientState.GetCartItemCount(), 1);
    EXPECT_EQ(host.Count("make 33"), 0);

    DeliverPacket(Bracket(0x0B08, 1, ByteWriter()));
    EXPECT_EQ(g_clientState.GetCartItemCount(), 0);
    EXPECT_EQ(g_clientState.GetItemCount(), 1);
    DeliverPacket(Bracket(0x0B08, 0, ByteWriter()));
    EXPECT_EQ(g_clientState.GetItemCount(), 0);
    int slot = 0;
    // An index that is not found gives an item with index 0, which is how an empty set shows here.
    EXPECT_EQ(g_clientState.FindEquipSlotByIndex(3, slot).m_index, 0);
    EXPECT_EQ(g_clientState.FindCostumeSlotByIndex(3, slot).m_index, 0);

    // A storage start: the window and, when the name is not empty, its title. A name that
    // fills its 24 bytes has no end byte and is still taken whole.
    DeliverPacket(Bracket(0x0B08, 2, ByteWriter().Bytes("Bank")));
    DeliverPacket(Bracket(0x0B08, 3, ByteWriter()));
    // 24 is the longest name taken, a total length of 29; the 25 bytes above were one too many.
    DeliverPacket(Bracket(0x0B08, 3, ByteWriter().Bytes(std::string(24, 'N'))));
    EXPECT_EQ(host.Count("make 33"), 3);
    EXPECT_EQ(storage.titles, (std::vector<std::string> { "Bank", std::string(24, 'N') }));
}

TEST_F(ItemListPacketsTest, BracketRecordsGoToTheListOfTheirKind)
{
    ByteWriter normal;
    Normal34(normal, 4, 501, 2);
    // Replacing holds for the inventory, where 3 remains. The cart and the storage add instead, so
    // the same body gives 2 + 3 = 5 in both of them below.
    Normal34(normal, 4, 501, 3).Zeros(10); // the same index replaces; a part record is ignored
    DeliverPacket(Bracket(0x0B09, 0, normal));
    EXPECT_EQ(g_clientState.GetItemCount(), 1);
    EXPECT_EQ(g_clientState.GetItemByIndex(4).m_count, 3);
    EXPECT_EQ(g_clientState.GetItemByIndex(4).m_location, 0);
    DeliverPacket(Bracket(0x0B09, 1, normal));
    EXPECT_EQ(g_clientState.FindCartItem(4).m_count, 5);
    DeliverPacket(Bracket(0x0B09, 3, normal));
    EXPECT_EQ(g_clientState.FindStorageItem(4).m_count, 5);
    // Kind 4 is ignored by both record packets, so the three counts stay at 1.
    DeliverPacket(Bracket(0x0B09, 4, normal));
    DeliverPacket(Bracket(0x0B0A, 4, ByteWriter()));
    EXPECT_EQ(g_clientState.GetItemCount(), 1);
    EXPECT_EQ(g_clientState.GetCartItemCount(), 1);
    EXPECT_EQ(g_clientState.GetStorageItemCount(), 1);

    ByteWriter equip;
    Equip67(equip, 10, 1202, 0, 0x01); // unworn: the inventory
    Equip67(equip, 11, 2302, 0x10, 0x01); // the first set
    Equip67(equip, 12, 19500, 0x4000, 0x01); // a location of the second set
    DeliverPacket(Bracket(0x0B0A, 0, equip));
    EXPECT_EQ(g_clientState.GetItemByIndex(10).m_count, 1);
    // A worn item lives in its set and not in the item list as well, or it would be counted twice.
    EXPECT_EQ(g_clientState.GetItemByIndex(11).m_index, 0);
    int slot = 0;
    EXPECT_EQ(g_clientState.FindEquipSlotByIndex(11, slot).ItemIdNumber(), 2302);
    EXPECT_EQ(g_clientState.FindCostumeSlotByIndex(12, slot).ItemIdNumber(), 19500);
    EXPECT_EQ(g_clientState.FindEquipSlotByIndex(12, slot).m_index, 0);
    DeliverPacket(Bracket(0x0B0A, 1, equip));
    // The cart has no worn sets: the record stays in the list and keeps its location as plain
    // data.
    EXPECT_EQ(g_clientState.FindCartItem(12).m_wearLocation, 0x4000);
    DeliverPacket(Bracket(0x0B0A, 2, equip));
    // The one item from before plus the three equipment records, which the storage also keeps
    // regardless of their worn location.
    EXPECT_EQ(g_clientState.GetStorageItemCount(), 4);
    EXPECT_TRUE(g_itemListSent.empty());
}

TEST_F(ItemListPacketsTest, AnEggWhosePetIsOutTurnsAutoFeedingOffUnlessThePetFeedsItself)
{
    ByteWriter egg;
    Equip67(egg, 20, 9001, 0, 0x03); // identified, flag 2: its pet is out
    g_clientState.m_petAutoFeed = 1;
    // The egg sets the index, and because auto feeding is on, one request goes out to switch it
    // off.
    DeliverPacket(Bracket(0x0B0A, 0, egg));
    EXPECT_EQ(g_clientState.m_petInfo.eggItemIndex, 20);
    EXPECT_EQ(g_itemListSent, (std::vector<std::string> { "D8 02 02 00 00 00 00 00 00 00" }));

    g_itemListSent.clear();
    g_clientState.m_petAutoFeed = 0;
    DeliverPacket(Bracket(0x0B0A, 0, egg));
    ByteWriter resting;
    // Without flag 2 the egg is no sign of a pet that is out: the index stays at 20 and nothing is
    // sent, although feeding is on.
    Equip67(resting, 21, 9002, 0, 0x01);
    g_clientState.m_petAutoFeed = 1;
    DeliverPacket(Bracket(0x0B0A, 0, resting));
    EXPECT_EQ(g_clientState.m_petInfo.eggItemIndex, 20);
    EXPECT_TRUE(g_itemListSent.empty());
}

TEST_F(ItemListPacketsTest, TheEndRefreshesTheWindowOfItsKind)
{
    host.existingWindows = { 33, 40 };
    const auto end = [](std::uint8_t kind, std::uint8_t result) {
        // The end packet has a fixed size and no length field; the byte after the kind is the
        // result, and 0 is success.
        return ByteWriter().U16(0x0B0B).U8(kind).U8(result);
    };
    // A result other than 0 refreshes nothing, whatever the kind, and kind 4 is ignored even with
    // result 0.
    for (std::uint8_t kind = 0; kind <= 4; ++kind) {
        DeliverPacket(end(kind, 1));
    }
    DeliverPacket(end(4, 0));
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(g_itemListShortcutRefreshes, 0);

    DeliverPacket(end(0, 0));
    EXPECT_EQ(g_itemListShortcutRefreshes, 1);
    DeliverPacket(end(1, 0));
    // The whole log is compared, so it also shows that the inventory's end sent no window message,
    // only the shortcut refresh.
    EXPECT_EQ(host.log, (std::vector<std::string> { "window 40 msg 23" }));
    DeliverPacket(end(2, 0));
    DeliverPacket(end(3, 0));
    EXPECT_EQ(host.Count("window 33 msg 23"), 2);
    // Kinds 2 and 3 share the storage window, so each of them completes it once.
    EXPECT_EQ(storage.completed, 2);

    // Without the storage window nothing is marked.
    host.existingWindows = {};
    // The window object is still registered in the host, so it is the check for an existing window
    // that holds the handler back.
    DeliverPacket(end(2, 0));
    EXPECT_EQ(storage.completed, 2);
}

} // namespace
