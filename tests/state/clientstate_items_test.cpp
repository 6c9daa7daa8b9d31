/*
 * Checks the item lists of CClientState: inventory, cart, storage, trade, mail, shops, baskets,
 * cash shop tabs and mirror. The tests add, merge, decrease and remove entries and then compare
 * the counts left in list order. The fixture's hooks write the notices sent to the windows into a
 * text log, so tests can also check which window was told and in what order. Other tests cover
 * matching by index, by id text or by id number, amounts at the ends of the int range, and the
 * bounds on list sizes.
 */
#include "clientstatetesthooks.h"
#include "gamedata/serverlistlimits.h"
#include "state/clientstate.h"
#include "support/itemfixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Reduces a list to its counts in order, so that one comparison checks the number of entries,
// their positions and their amounts.
std::vector<int> Counts(const CClientState::ItemList& list)
{
    std::vector<int> counts;
    for (const SItemInfo& entry : list) {
        counts.push_back(entry.m_count);
    }
    return counts;
}

class ItemLists : public ::testing::Test {
protected:
    void SetUp() override { SetClientStateHooks(notices.Hooks()); }

    SRecordedNotices notices;
    CClientState state;
};

TEST_F(ItemLists, AddMergesIntoTheEntryWithTheSameIndexInPlace)
{
    EXPECT_TRUE(state.AddItem(MakeItem(2, 1), false));
    EXPECT_TRUE(state.AddItem(MakeItem(3, 4), false));
    SItemInfo more = MakeItem(2, 5);
    more.m_stateA = 7;
    more.m_stateB = 9;
    more.m_isNewItem = 1;
    // False means merged, not refused: 1 + 5 = 6 stays at position 0, and the entry takes the two
    // states and the new mark of the later item. The earlier adds passed false as the second
    // argument and sent nothing, so the log holds one notice.
    EXPECT_FALSE(state.AddItem(more, true));
    EXPECT_EQ(Counts(state.m_itemList), (std::vector<int> { 6, 4 }));
    EXPECT_EQ(state.GetInventoryItemAt(0).m_stateA, 7);
    EXPECT_EQ(state.GetInventoryItemAt(0).m_stateB, 9);
    EXPECT_EQ(state.GetInventoryItemAt(0).m_isNewItem, 1);
    EXPECT_EQ(notices.log, (std::vector<std::string> { "shortcuts" }));

    EXPECT_TRUE(state.AddCartItem(MakeItem(2, 1)));
    EXPECT_FALSE(state.AddCartItem(MakeItem(2, 1)));
    EXPECT_EQ(state.GetCartCountByIndex(2), 2);
    // The notice for a changed cart; the decrease test below expects the same text from
    // DecreaseCartItem.
    EXPECT_EQ(notices.log.back(), "wnd 40 23 0");
}

TEST_F(ItemLists, SellBasketNeverHoldsMoreThanTheInventory)
{
    state.AddItem(MakeItem(5, 3), false);
    struct Case {
        std::vector<int> adds;
        std::vector<int> basket;
    };
    // The inventory holds 3. An add that would pass this is refused as a whole and not cut down: 2
    // and 2 leave 2, not 3. 1 and 2 reach exactly 3, and after 3 a further 1 changes nothing.
    for (const Case& c :
        std::vector<Case> { { { 5 }, {} }, { { 2, 2 }, { 2 } }, { { 1, 2 }, { 3 } }, { { 3, 1 }, { 3 } } }) {
        state.m_sellList.clear();
        for (int count : c.adds) {
            state.AddSellItem(MakeItem(5, count));
        }
        EXPECT_EQ(Counts(state.m_sellList), c.basket);
    }
    state.m_sellList.clear();
    // Index 6 is not in the inventory, so there is nothing to sell and no entry appears.
    state.AddSellItem(MakeItem(6, 1));
    EXPECT_TRUE(state.m_sellList.empty());
}

TEST_F(ItemLists, UnlimitedGoodsStayUnlimitedExceptThroughThePlainDecrease)
{
    // A count of -1 marks unlimited goods. The adds and decreases by index and by id must leave it
    // alone, since plain arithmetic would turn it into a finite count.
    state.AppendShopGoods(MakeItem(4, -1, "0909"));
    state.AddShopGoodsByIndex(MakeItem(4, 5));
    state.AddShopGoodsById(MakeItem(8, 5, "0909"));
    state.DecreaseShopGoodsByIndex(MakeItem(4, 2));
    state.DecreaseShopGoodsById(MakeItem(0, 2, "909"));
    EXPECT_EQ(Counts(state.m_shopItemList), (std::vector<int> { -1 }));
    state.DecreaseShopGoods(MakeItem(4, 2));
    EXPECT_EQ(state.m_shopItemList.size(), 0u) << "-1 - 2 falls below 0 and erases";

    state.AppendShopGoods(MakeItem(4, 10, "0909"));
    // The id is compared as a number here, so "909" finds "0909" and 10 - 3 leaves 7.
    state.DecreaseShopGoodsById(MakeItem(0, 3, "909"));
    EXPECT_EQ(state.GetShopGoodsCountByIndex(MakeItem(4, 0)), 7);
}

TEST_F(ItemLists, DecreasesEraseAtZeroAndAlwaysTellTheirWindow)
{
    struct Case {
        int amount;
        std::vector<int> left;
    };
    // From a stack of 3, taking 2 leaves 1, while taking 3 or 9 erases the entry, so no zero or
    // negative count stays in the list.
    for (const Case& c : std::vector<Case> { { 2, { 1 } }, { 3, {} }, { 9, {} } }) {
        state.m_itemList.clear();
        SItemInfo fresh = MakeItem(1, 3);
        fresh.m_isNewItem = 1;
        fresh.m_isMovePending = 1;
        state.AddItem(fresh, false);
        state.DecreaseItem(1, c.amount);
        EXPECT_EQ(Counts(state.m_itemList), c.left);
        // front() on an empty list is undefined, so the marks are checked just where an entry is
        // left.
        if (!c.left.empty()) {
            EXPECT_EQ(state.m_itemList.front().m_isNewItem, 0);
            EXPECT_EQ(state.m_itemList.front().m_isMovePending, 0) << "what is left may be picked up again";
        }
    }
    notices.log.clear();
    // No entry has index 77, yet the notice goes out.
    state.DecreaseItem(77, 1);
    EXPECT_EQ(notices.log, (std::vector<std::string> { "shortcuts" }));

    notices.log.clear();
    // The result tells whether an entry was found; the windows are told either way, 40 for the
    // cart and 33 for the storage.
    EXPECT_FALSE(state.DecreaseCartItem(MakeItem(12, 1)));
    EXPECT_FALSE(state.DecreaseStorageItem(MakeItem(12, 1)));
    EXPECT_EQ(notices.log, (std::vector<std::string> { "wnd 40 23 0", "wnd 33 23 0" }));
}

TEST_F(ItemLists, CountsChangedByServerAmountsPastTheIntRangeStayAtItsEnd)
{
    state.AddItem(MakeItem(1, 5), false);
    // Subtracting INT_MIN from 5 would give 2147483653, which an int cannot hold, so the count
    // stops at INT_MAX.
    state.DecreaseItem(1, INT_MIN);
    EXPECT_EQ(Counts(state.m_itemList), (std::vector<int> { INT_MAX }));

    state.AddCartItem(MakeItem(2, 5));
    // A new entry keeps even a negative count as given. The decrease by 1 below must not wrap it
    // round to INT_MAX: it stays below zero, so the entry is erased and the cart keeps one entry.
    state.AddCartItem(MakeItem(3, INT_MIN));
    EXPECT_TRUE(state.DecreaseCartItem(MakeItem(2, INT_MIN)));
    EXPECT_TRUE(state.DecreaseCartItem(MakeItem(3, 1)));
    EXPECT_EQ(Counts(state.m_cartList), (std::vector<int> { INT_MAX }));

    // Merges into a trade slot, a mail attachment and an entry put on sale.
    state.m_itemList = { MakeItem(4, 1) };
    EXPECT_TRUE(state.AddTradeItem(MakeItem(4, INT_MAX)));
    // INT_MAX + 1 would wrap to a negative amount in the slot; the merge still succeeds and the
    // count stays at its end.
    EXPECT_TRUE(state.AddTradeItem(MakeItem(4, 1)));
    EXPECT_EQ(state.m_tradeMySlots[0].m_count, INT_MAX);
    state.AddMailAttachment(MakeItem(5, INT_MAX));
    state.AddMailAttachment(MakeItem(5, 1));
    EXPECT_EQ(state.GetMailAttachment(0).m_count, INT_MAX);
    state.AddMyShopMakeItem(MakeItem(6, INT_MAX), false, 0);
    state.AddMyShopMakeItem(MakeItem(6, 1), false, 0);
    EXPECT_EQ(Counts(state.m_shopMakeList), (std::vector<int> { INT_MAX }));
}

TEST_F(ItemLists, ShopMakeRemovalTellsThePositionOfAnErasedEntry)
{
    for (int index = 1; index <= 4; ++index) {
        state.AddMyShopMakeItem(MakeItem(index, 2), false, 0);
    }
    // The last number of a notice is the position of an erased entry, counted from 1, or 0. Taking
    // 1 of 2 from index 2 erases nothing and gives 0. Taking both from index 3 erases the third
    // entry and gives 3. With true as the second argument the notice goes to window 174 with 0,
    // and an unknown index returns false but still sends 0.
    EXPECT_TRUE(state.RemoveMyShopMakeItem(MakeItem(2, 1), false));
    EXPECT_TRUE(state.RemoveMyShopMakeItem(MakeItem(3, 2), false));
    EXPECT_TRUE(state.RemoveMyShopMakeItem(MakeItem(4, 2), true));
    EXPECT_FALSE(state.RemoveMyShopMakeItem(MakeItem(9, 1), false));
    EXPECT_EQ(notices.log, (std::vector<std::string> { "wnd 41 23 0", "wnd 41 23 3", "wnd 174 23 0", "wnd 41 23 0" }));
    EXPECT_EQ(Counts(state.m_shopMakeList), (std::vector<int> { 2, 1 }));
    // A refused add must leave the existing entry as it was, at 2 and not 7.
    EXPECT_FALSE(state.AddMyShopMakeItem(MakeItem(1, 5), true, 1));
    EXPECT_EQ(state.GetMyShopMakeCountByIndex(1), 2);
}

TEST_F(ItemLists, IdsMatchAsTextOrAsNumberAsEachOperationSays)
{
    state.AddItem(MakeItem(7, 2, "0501"), false);
    // The lookup compares numbers, so 501 finds "0501". With no match it returns an item whose
    // index is 0, which the next check relies on; passing true also demands an identified item.
    EXPECT_EQ(state.FindItemByItemId(501, false).m_index, 7);
    EXPECT_EQ(state.FindItemByItemId(501, true).m_index, 0) << "not identified";
    EXPECT_EQ(state.GetItemIndexById(501), 7);
    // Here 0xFFFF means not found, unlike the index 0 of the item lookup above.
    EXPECT_EQ(state.GetItemIndexById(502), 0xFFFF);
    EXPECT_EQ(state.CollectItemCountsById(501, false), (std::vector<int> { 2 }));

    // The purchase list compares ids as text, so "0501" and "501" are two entries and just the
    // third add merges, giving 1 and 2.
    state.AddPurchaseItem(MakeItem(0, 1, "0501"));
    state.AddPurchaseItem(MakeItem(0, 1, "501"));
    state.AddPurchaseItem(MakeItem(0, 1, "501"));
    EXPECT_EQ(Counts(state.m_purchaseList), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(state.GetPurchaseCountById("501"), 2);

    // With m_hasIndex set the index decides and the id is ignored: "777" merges into the "0501"
    // entry because both have index 3.
    SItemInfo byIndex = MakeItem(3, 1, "777");
    byIndex.m_hasIndex = 1;
    state.m_purchaseList.front().m_index = 3;
    state.AddPurchaseItemEx(byIndex);
    EXPECT_EQ(Counts(state.m_purchaseList), (std::vector<int> { 2, 2 }));
}

TEST(ItemIdNumber, ReadsLikeADecimalNumber)
{
    struct Case {
        const char* text;
        int value;
    };
    // Leading blanks and a sign are accepted, reading stops at the first character that is no
    // digit, a text without digits gives 0, and a value too large for an int gives INT_MAX.
    for (const Case& c : std::vector<Case> {
             { "0501", 501 }, { "  -12x", -12 }, { "+7", 7 }, { "abc", 0 }, { "", 0 }, { "99999999999", INT_MAX } }) {
        SItemInfo item;
        item.m_itemId = c.text;
        EXPECT_EQ(item.ItemIdNumber(), c.value) << c.text;
    }
}

TEST_F(ItemLists, TotalsNeitherWrapNorOverflow)
{
    SItemInfo goods = MakeItem(1, -1);
    goods.m_weight = 100;
    state.AppendShopGoods(goods);
    // The weight of 100 is set on the goods alone, and the purchase names them by index. 700 * 100
    // = 70000 exceeds 65535, so a 16-bit sum would wrap.
    state.AddPurchaseItemEx(MakeItem(1, 700));
    EXPECT_EQ(state.GetPurchaseTotalWeight(), 70000u);

    SItemInfo pricey = MakeItem(2, 2, "600");
    // Two pieces at this price pass the int range. The purchase total stops at INT_MAX, while the
    // merchant total is wider and gives the full 4294967294.
    pricey.m_salePrice = INT_MAX;
    state.AddPurchaseItem(pricey);
    EXPECT_EQ(state.GetPurchaseTotalPrice(), INT_MAX);

    state.AddMerchantPurchaseItem(pricey);
    EXPECT_EQ(state.GetMerchantPurchaseTotal(), 2LL * INT_MAX);
}

TEST_F(ItemLists, OutOfRangePositionsAndTabsGiveTheNeutralValue)
{
    state.AddItem(MakeItem(1, 1), false);
    // Tab 9 is the last valid one, so 10 and -1 are the nearest wrong numbers on either side.
    state.m_cashShopTabs[9].push_back(MakeItem(1, 1, "12"));
    // The getters return an item with index 0 for a bad position, so callers can read the result
    // without a check of their own; the find function returns null instead.
    EXPECT_EQ(state.GetInventoryItemAt(1).m_index, 0);
    EXPECT_EQ(state.GetInventoryItemAt(-1).m_index, 0);
    EXPECT_EQ(state.GetCashShopItemAt(10, 0).m_index, 0);
    EXPECT_EQ(state.GetCashShopItemAt(9, 0).m_index, 1);
    EXPECT_EQ(state.GetCashShopTabCount(-1), 0);
    EXPECT_EQ(state.FindCashShopItem(10, 12), nullptr);
    EXPECT_NE(state.FindCashShopItem(9, 12), nullptr);
    state.ClearCashShopTab(10);
    state.ClearCashShopTab(9);
    EXPECT_EQ(state.GetCashShopTabCount(9), 0);
}

TEST_F(ItemLists, StorageIsLeftAloneWhileAReplayHidesIt)
{
    SClientStateHooks hooks = notices.Hooks();
    hooks.replayHidesStorage = [] { return true; };
    SetClientStateHooks(hooks);
    // The add reports success although nothing is stored and no window is told, so the result does
    // not prove that an entry exists.
    EXPECT_TRUE(state.AddStorageItem(MakeItem(1, 1), true));
    EXPECT_TRUE(state.m_storageList.empty());
    EXPECT_TRUE(notices.log.empty());
}

TEST_F(ItemLists, MirrorMatchingComparesCardsRefineAndEveryOption)
{
    SItemInfo stored = MakeItem(1, 1, "1201");
    stored.m_cards = { 4001, 0, 0, 0 };
    stored.m_optionCount = 1;
    stored.m_options[0] = { 5, 10, 0 };
    state.AddMirrorItem(stored, 1, 1);
    EXPECT_EQ(notices.log.back(), "wnd 175 23 0");

    SItemInfo wanted = stored;
    // The index is no part of the match, so a different one must still be found. The first value
    // of the result is 1 for a match and 0 for none.
    wanted.m_index = 9;
    EXPECT_EQ(state.FindMatchingMirrorItem(wanted).first, 1);
    // One option value of 11 against the stored 10 is enough to spoil the match.
    wanted.m_options[0].m_value = 11;
    EXPECT_EQ(state.FindMatchingMirrorItem(wanted).first, 0);
    // Starts again from the stored item, so that the refine level is the one difference that
    // matters.
    wanted = stored;
    wanted.m_refineLevel = 1;
    EXPECT_EQ(state.FindMatchingMirrorItem(wanted).first, 0);

    // The cart is empty, and copying it replaces the mirror's content, so the entry added above is
    // gone.
    state.CopyCartToMirror();
    EXPECT_EQ(state.GetMirrorItemCount(), 0);
}

TEST_F(ItemLists, InventoryPurgesKeepTheOtherKind)
{
    for (int type : { 0, 4, 15, 6 }) {
        // The index is derived from the type, which gives 1, 5, 16 and 7, so no two items merge.
        SItemInfo item = MakeItem(type + 1, 1);
        item.m_itemType = type;
        state.AddItem(item, false);
    }
    // Two of the four go here and the other two in the second purge, so the two calls split these
    // types between them without overlap.
    state.RemoveEquipItems();
    EXPECT_EQ(state.GetItemCount(), 2);
    state.RemoveNonEquipItems();
    EXPECT_EQ(state.GetItemCount(), 0);
}

TEST_F(ItemLists, GoodsFromListRecordsTakeTheRecordOverTheInventoryCopy)
{
    SItemInfo owned = MakeItem(3, 8, "1101");
    owned.m_refineLevel = 4;
    state.AddItem(owned, false);
    // Index 3 is in the inventory: count 8 and refine level 4 come from the owned item, the sale
    // price 40 from the record.
    SItemListRecord record { 3, 1101, 50, 40, 5, 1 };
    state.AddShopGoodsFromList(record, true);
    // Index 4 is not in the inventory, so this record adds no goods and the list ends with two
    // entries, not three.
    record.m_index = 4;
    state.AddShopGoodsFromList(record, true);
    // Index -1 means goods without an index, so m_hasIndex is 0 and the number 909 becomes the id
    // text. The weight keeps its low 16 bits: 70001 - 65536 = 4465.
    state.AppendShopGoodsFromList({ -1, 909, 10, 8, 0, 1 }, 20, 70001);
    ASSERT_EQ(state.GetShopGoodsCount(), 2);
    EXPECT_EQ(state.GetShopGoodsAt(0).m_refineLevel, 4);
    EXPECT_EQ(state.GetShopGoodsAt(0).m_count, 8);
    EXPECT_EQ(state.GetShopGoodsAt(0).m_salePrice, 40);
    EXPECT_EQ(state.GetShopGoodsAt(1).m_hasIndex, 0);
    EXPECT_EQ(state.GetShopGoodsAt(1).m_weight, 70001 % 65536);
    EXPECT_EQ(state.GetShopGoodsAt(1).m_itemId, "909");
}

// Each shop list a server fills stops taking new records at its bound, while a record that
// merges into a kept entry still adds its count.
TEST_F(ItemLists, ShopListsRefuseNewRecordsPastTheirBound)
{
    // One row per way to fill a list. The members are plain function pointers, which lambdas
    // without captures convert to, so the state is passed in as an argument.
    struct SShopList {
        const char* name;
        void (*add)(CClientState&, int index);
        int (*count)(const CClientState&);
        // The first entry's count, for the lists whose adds merge (null for plain appends).
        int (*firstCount)(const CClientState&);
        std::size_t bound;
    };
    const SShopList lists[] = {
        { "merchant", [](CClientState& s, int i) { s.AddMerchantItem(MakeItem(i, 1)); },
            [](const CClientState& s) { return s.GetMerchantItemCount(); },
            [](const CClientState& s) { return s.GetMerchantItemAt(0).m_count; }, kMaxShopListEntries },
        { "own shop", [](CClientState& s, int i) { s.AddMyShopItem(MakeItem(i, 1)); },
            [](const CClientState& s) { return s.GetMyShopItemCount(); },
            [](const CClientState& s) { return s.GetMyShopItemAt(0).m_count; }, kMaxShopListEntries },
        { "goods by index", [](CClientState& s, int i) { s.AddShopGoodsByIndex(MakeItem(i, 1)); },
            [](const CClientState& s) { return s.GetShopGoodsCount(); },
            [](const CClientState& s) { return s.GetShopGoodsAt(0).m_count; }, kMaxShopPacketRecords },
        { "goods appended", [](CClientState& s, int i) { s.AppendShopGoods(MakeItem(i, 1)); },
            [](const CClientState& s) { return s.GetShopGoodsCount(); }, nullptr, kMaxShopPacketRecords },
        { "goods from records",
            [](CClientState& s, int i) {
                // All these records have index -1 and differ by their id.
                s.AppendShopGoodsFromList({ -1, i, 10, 8, 0, 1 }, 1, 1);
            },
            [](const CClientState& s) { return s.GetShopGoodsCount(); }, nullptr, kMaxShopPacketRecords },
    };
    for (const SShopList& list : lists) {
        const int bound = int(list.bound);
        // A fresh state for each row, because three rows fill and count the same goods list.
        CClientState shop;
        // Goes five past the bound with new indexes, so a list that stops late or not at all ends
        // with a wrong count.
        for (int index = 1; index <= bound + 5; ++index) {
            list.add(shop, index);
        }
        EXPECT_EQ(list.count(shop), bound) << list.name;
        if (list.firstCount != nullptr) {
            // Index 1 was the first one added, so its entry is at position 0 and must read 1 + 1 =
            // 2 although the list is full.
            list.add(shop, 1);
            EXPECT_EQ(list.firstCount(shop), 2) << list.name;
        }
    }
}

// The inventory, the cart and the storage stop taking stacks of new indexes at their bound
// (a storage list of 64 KB names thousands), while a known index still merges.
TEST_F(ItemLists, ItemListsRefuseNewStacksPastTheirBound)
{
    struct SItemList {
        const char* name;
        void (*add)(CClientState&, int index);
        int (*count)(const CClientState&);
        int (*firstCount)(const CClientState&);
    };
    const SItemList lists[] = {
        { "inventory", [](CClientState& s, int i) { s.AddItem(MakeItem(i, 1), false); },
            [](const CClientState& s) { return s.GetItemCount(); },
            [](const CClientState& s) { return s.GetInventoryItemAt(0).m_count; } },
        // A full inventory's known stack takes the count the update names.
        { "inventory update",
            [](CClientState& s, int i) {
                // An update sets the count where an add would sum it. The amount is 1 while the
                // list fills and 2 once it is full, so the last call must leave exactly 2, the
                // same value that the adding rows reach by 1 + 1.
                s.UpdateInventoryItem(MakeItem(i, s.GetItemCount() >= int(kMaxItemListEntries) ? 2 : 1), false);
            },
            [](const CClientState& s) { return s.GetItemCount(); },
            [](const CClientState& s) { return s.GetInventoryItemAt(0).m_count; } },
        { "cart", [](CClientState& s, int i) { s.AddCartItem(MakeItem(i, 1)); },
            [](const CClientState& s) { return s.GetCartItemCount(); },
            [](const CClientState& s) { return s.GetCartItemAt(0).m_count; } },
        { "storage", [](CClientState& s, int i) { s.AddStorageItem(MakeItem(i, 1), false); },
            [](const CClientState& s) { return s.GetStorageItemCount(); },
            [](const CClientState& s) { return s.GetStorageItemAt(0).m_count; } },
    };
    const int bound = int(kMaxItemListEntries);
    for (const SItemList& list : lists) {
        CClientState held;
        // The last five indexes are new to a full list and must be dropped without pushing out
        // older entries; the check of the first entry below depends on index 1 still being there.
        for (int index = 1; index <= bound + 5; ++index) {
            list.add(held, index);
        }
        EXPECT_EQ(list.count(held), bound) << list.name;
        list.add(held, 1);
        EXPECT_EQ(list.firstCount(held), 2) << list.name;
    }
}

} // namespace
