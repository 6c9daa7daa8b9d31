/*
 * Drives a CClientState through its item slot sets and checks both what it stores and what it
 * tells its surroundings. The fixture installs hooks that turn each notification into a line of
 * text in one record, so a test can compare effects and their order as plain strings. Tests call
 * TakeLog to drop earlier lines before the step they want to observe. Slots, inventory and
 * ammunition are tied by item index, and index 0 stands for an empty slot or a failed lookup. The
 * last two tests need no hooks and check pure mappings and small stores.
 */
#include "clientstatetesthooks.h"
#include "support/itemfixture.h"

#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The id is fixed at "2301", so a chat line that names an item built here reads "full 2301". The
// wear location is a bit mask: 0x301 is bits 0, 8 and 9, an item that takes three slots at once.
SItemInfo ItemSetsWorn(int index, int wearLocation, int count = 1)
{
    SItemInfo item = MakeItem(index, count, "2301");
    item.m_wearLocation = wearLocation;
    return item;
}

// Hands out a reference to a function-local static, so the hasGameMode hook can read the flag
// without a capture while a test assigns to it through the call. The value outlives a single test,
// which is why SetUp resets it.
bool& ItemSetsGameMode()
{
    static bool exists = false;
    return exists;
}

// Must give exactly the text that the notifyWindow hook records. The hook's third argument is
// dropped there, so these tests do not see its value.
std::string ItemSetsNotice(EStateWindow window, int message)
{
    return "notify " + std::to_string(static_cast<int>(window)) + " " + std::to_string(message);
}

class ItemSets : public ::testing::Test {
protected:
    // Starts from the hooks that the recorder supplies and replaces some of them. The "redraw" and
    // "shortcuts" lines expected below are not written by a lambda here, so they depend on that
    // starting set staying in place.
    void SetUp() override
    {
        ItemSetsGameMode() = false;
        SClientStateHooks hooks = notices.Hooks();
        hooks.notifyWindow
            = [](EStateWindow window, int message, int) { SRecordedNotices::Record(ItemSetsNotice(window, message)); };
        hooks.addChatLine = [](std::string_view text, int kind, std::uint32_t color) {
            SRecordedNotices::Record(
                "chat " + std::to_string(kind) + " " + std::to_string(color) + " " + std::string(text));
        };
        hooks.hasGameMode = [] { return ItemSetsGameMode(); };
        hooks.setStateIcon = [](int icon, bool shown) {
            SRecordedNotices::Record("icon " + std::to_string(icon) + (shown ? " on" : " off"));
        };
        hooks.refreshStatusPanel = [] { SRecordedNotices::Record("status"); };
        hooks.itemFullName = [](const SItemInfo& item) { return "full " + item.m_itemId; };
        SetClientStateHooks(hooks);
    }

    // Swapping with an empty vector both returns the lines and clears the record, so the next call
    // sees just what happened in between.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(notices.log);
        return log;
    }

    // Declared before the state, so it is destroyed after it and the record outlives the object
    // that reports to it.
    SRecordedNotices notices;
    CClientState state;
};

TEST_F(ItemSets, LocationsFillUpToThreeSlotsOfEverySet)
{
    using Put = bool (CClientState::*)(const SItemInfo&);
    // Pairs a put method with the slot array it should fill, both as member pointers, so one loop
    // can hold four sets to the same rules.
    struct Set {
        Put put;
        CClientState::SlotSet CClientState::*slots;
    };
    const Set sets[] = {
        { &CClientState::PutCostumeEquipItem, &CClientState::m_costumeSlots },
        { &CClientState::SetViewedEquipItem, &CClientState::m_viewCostumeSlots },
        { &CClientState::PutSwapEquipItem, &CClientState::m_swapSlots },
        { &CClientState::PutSwapCostumeItem, &CClientState::m_swapCostumeSlots },
    };
    for (const Set& set : sets) {
        // 7168 is 1024 + 2048 + 4096, bits 10 to 12, and 0x301 is bits 0, 8 and 9. Both must land
        // in slots 0, 8 and 9. The set is emptied first, otherwise the second location would pass
        // on what the first one left behind.
        for (int location : { 7168, 0x301 }) {
            (state.*set.slots) = {};
            // Five pieces go in, but each filled slot must report a count of 1: a slot holds one
            // worn piece, whatever count the source item carries.
            EXPECT_TRUE((state.*set.put)(ItemSetsWorn(4, location, 5)));
            for (int slot = 0; slot < 10; ++slot) {
                const int expected = slot == 0 || slot == 8 || slot == 9 ? 1 : 0;
                EXPECT_EQ((state.*set.slots)[slot].m_count, expected) << location << " " << slot;
            }
        }
        (state.*set.slots) = {};
        (state.*set.put)(ItemSetsWorn(4, 1 << 12 | 1 << 20)); // a location without slots
        // Bit 12 is also part of 7168, yet together with bit 20 it fills nothing, so that bit
        // alone does not earn a slot.
        for (const SItemInfo& slot : state.*set.slots) {
            EXPECT_EQ(slot.m_index, 0);
        }
    }
    // The loop left every set empty and no ammunition is set, so positions 15 and 10 must answer
    // an item with index 0.
    EXPECT_EQ(state.GetCostumeEquipItem(15).m_index, 0);
    EXPECT_EQ(state.GetViewedEquipItem(10).m_index, 0);
    EXPECT_EQ(state.GetSwapCostumeItem(15).m_index, 0);

    // The swap sets' panels redraw even when no slot changed.
    TakeLog();
    state.PutSwapEquipItem(ItemSetsWorn(4, 1 << 12 | 1 << 20));
    state.RemoveSwapCostumeItem(ItemSetsWorn(4, 1 << 12 | 1 << 20));
    // Each of the two swap calls reports the panel first and the shortcuts second, so the pair is
    // expected twice. The costume put further down reports a single "redraw" and no panel message.
    const std::vector<std::string> panel { ItemSetsNotice(EStateWindow::EquipItemPanel, 60), "shortcuts" };
    EXPECT_EQ(TakeLog(), (std::vector<std::string> { panel[0], panel[1], panel[0], panel[1] }));
    state.PutCostumeEquipItem(ItemSetsWorn(4, 1024));
    EXPECT_EQ(TakeLog(), (std::vector<std::string> { "redraw" }));

    state.RemoveSwapEquipItem(ItemSetsWorn(4, 0x301));
    EXPECT_EQ(state.m_swapSlots[0].m_index, 0);
    EXPECT_EQ(state.m_swapSlots[9].m_index, 0);
}

// Ammunition is kept as an inventory index and not as a copied item, so what it shows depends on
// the inventory at the time of the lookup.
TEST_F(ItemSets, SwapAmmunitionAndItsStateIcon)
{
    state.AddItem(MakeItem(12, 30, "1750"), false);
    EXPECT_EQ(state.GetSwapSetItem(15).m_index, 0);
    // 32768 is bit 15, which matches position 15 in the lookup below. The passed item has a count
    // of 1, while the lookup answers 30, the count of the stack added above.
    state.PutSwapEquipItem(ItemSetsWorn(12, 32768));
    EXPECT_EQ(state.m_swapAmmoIndex, 12);
    EXPECT_EQ(state.GetSwapSetItem(15).m_count, 30); // the inventory item itself
    for (const SItemInfo& slot : state.m_swapSlots) {
        EXPECT_EQ(slot.m_index, 0);
    }

    // Taking the registered ammunition off names it in a chat line; the costume set's form
    // only forgets it.
    TakeLog();
    state.RemoveSwapEquipItem(ItemSetsWorn(12, 32768));
    const std::vector<std::string> log = TakeLog();
    ASSERT_FALSE(log.empty());
    // The name comes from the inventory entry with index 12, whose id is "1750". The item passed
    // to the call carries "2301" and serves just to give index and location.
    EXPECT_EQ(log.front(), std::string("chat 6 255 full 1750") + GetMsgString(171));
    EXPECT_EQ(state.m_swapAmmoIndex, 0);
    state.SetSwapAmmoIndex(12);
    TakeLog();
    state.RemoveSwapCostumeItem(ItemSetsWorn(12, 32768));
    EXPECT_EQ(state.m_swapAmmoIndex, 0);
    // The first line would be the chat line if this form announced the removal, so "redraw" in
    // front shows that it does not.
    EXPECT_EQ(TakeLog().front(), "redraw");

    // The icon shows while either ammunition is set, and only while a game mode runs.
    state.SetAmmoIndex(12);
    // No game mode runs yet, so the icon and status lines are missing although the ammunition is
    // set.
    EXPECT_EQ(TakeLog(), (std::vector<std::string> { "redraw" }));
    ItemSetsGameMode() = true;
    state.SetAmmoIndex(12);
    EXPECT_EQ(TakeLog(), (std::vector<std::string> { "redraw", "icon 695 on", "status" }));
    // The swap index is 0 now but the worn index is still 12, so the icon stays on.
    state.SetSwapAmmoIndex(0);
    EXPECT_EQ(TakeLog(), (std::vector<std::string> { "redraw", "icon 695 on", "status" }));
    state.SetSwapAmmoIndex(7);
    state.SetAmmoIndex(0);
    // Two calls log three lines each, so position 4 is the icon line of the second call. Index 7
    // is not in the inventory, yet it keeps the icon on: the index decides, not the item.
    EXPECT_EQ(TakeLog().at(4), "icon 695 on");
    state.SetSwapAmmoIndex(0);
    EXPECT_EQ(TakeLog(), (std::vector<std::string> { "redraw", "icon 695 off", "status" }));
}

TEST_F(ItemSets, FindingAndCountingWornItems)
{
    state.AddItem(MakeItem(3, 2, "501"), false);
    state.m_equipSlots[0] = ItemSetsWorn(5, 0x301);
    state.m_equipSlots[8] = ItemSetsWorn(5, 0x301);
    state.m_equipSlots[2] = ItemSetsWorn(6, 4);
    state.m_costumeSlots[9] = ItemSetsWorn(7, 2048);
    state.m_ammoIndex = 3;

    // Begins with index 99 so that a failed search shows. It must overwrite the result with an
    // empty item and not leave the caller's old value in place.
    SItemInfo found = ItemSetsWorn(99, 1);
    // Each row is index, location and the index that should be found. Item 5 is worn at 0x301, so
    // asking for it at 4, where item 6 sits, finds nothing. Index 0 finds nothing either, although
    // most slots hold index 0.
    const struct {
        int index;
        int location;
        int expected;
    } cases[] = {
        { 3, 0, 3 }, // the inventory first, whatever the location
        { 5, 0x301, 5 },
        { 5, 4, 0 }, // worn, but not at that location
        { 7, 2048, 7 }, // a costume location reads the costume set
        { 7, 512, 0 },
        { 0, 0x301, 0 },
        { 9, 0x301, 0 },
    };
    for (const auto& c : cases) {
        state.FindItemByIndex(found, c.index, c.location);
        EXPECT_EQ(found.m_index, c.expected) << c.index << " " << c.location;
    }
    state.m_itemList.clear();
    state.m_ammoIndex = 3;
    state.FindItemByIndex(found, 3, 32768); // slot 15 is the worn ammunition, gone now
    EXPECT_EQ(found.m_index, 0);

    // Slots 0 and 8 hold index 5 and slot 2 holds index 6, so three filled slots give two items.
    EXPECT_EQ(state.CountWornEquipItems(), 2); // the two-slot item counts once
    EXPECT_EQ(state.CountWornCostumeItems(), 1);
    // Every swap slot holds index 0 at this point, so the search has to treat 0 as "no item" or it
    // would answer true here.
    EXPECT_FALSE(state.IsInSwapSets(0));
    state.m_swapCostumeSlots[4] = ItemSetsWorn(8, 65536);
    EXPECT_TRUE(state.IsInSwapSets(8));
    // Item 5 is worn, but in the equipment set, which this check does not look at.
    EXPECT_FALSE(state.IsInSwapSets(5));
    state.ClearSwapCostumeSlots();
    EXPECT_FALSE(state.IsInSwapSets(8));
}

// Follows item counts as they move between attachment slots and inventory. The item with index 7
// is split and returned in parts, the one with index 12 goes back with the rest.
TEST_F(ItemSets, MailAttachments)
{
    state.AddMailAttachment(MakeItem(7, 2));
    state.AddMailAttachment(MakeItem(7, 3));
    // The second add has the same index, so it joins the first slot, 2 + 3 = 5, and takes no new
    // one. Each add still sends its own notice.
    EXPECT_EQ(state.CountMailAttachments(), 1);
    EXPECT_EQ(state.GetMailAttachment(0).m_count, 5);
    EXPECT_EQ(TakeLog(),
        (std::vector<std::string> {
            ItemSetsNotice(EStateWindow::MailCompose, 23), ItemSetsNotice(EStateWindow::MailCompose, 23) }));
    // Slot 0 is taken by item 7, so items 11 to 14 fill slots 1 to 4 and item 15 is dropped.
    for (int index = 1; index <= 5; ++index) {
        state.PutMailAttachment(MakeItem(10 + index, 1));
    }
    EXPECT_EQ(state.CountMailAttachments(), 5);
    EXPECT_EQ(state.GetMailAttachment(4).m_index, 14); // the fifth put found no free slot
    EXPECT_EQ(state.GetMailAttachment(5).m_index, 0);
    EXPECT_EQ(state.GetMailAttachment(-1).m_index, 0);

    // Returning part of a slot, more than it holds, and an index no slot holds.
    state.ReturnMailAttachment(7, 2);
    // Two of the five pieces move, which leaves 3 in the slot and 2 in the inventory.
    EXPECT_EQ(state.GetMailAttachment(0).m_count, 3);
    EXPECT_EQ(state.GetItemByIndex(7).m_count, 2);
    // Nine are asked for but the slot holds 3, so 3 move and the inventory ends at 2 + 3 = 5.
    // Without that limit the return would create pieces.
    state.ReturnMailAttachment(7, 9);
    EXPECT_EQ(state.GetMailAttachment(0).m_count, 0);
    EXPECT_EQ(state.GetItemByIndex(7).m_count, 5);
    TakeLog();
    // Index 7 no longer has a slot, and a count of 0 moves nothing for index 11. Both calls still
    // notify the compose window.
    state.ReturnMailAttachment(7, 1);
    state.ReturnMailAttachment(11, 0);
    EXPECT_EQ(TakeLog(),
        (std::vector<std::string> {
            ItemSetsNotice(EStateWindow::MailCompose, 23), ItemSetsNotice(EStateWindow::MailCompose, 23) }));
    EXPECT_EQ(state.GetItemByIndex(11).m_index, 0);

    state.m_mailAttachmentValue = 9;
    state.ReturnMailAttachments();
    // Returning everything logs one shortcut line for the whole batch, with no compose notice for
    // each item.
    EXPECT_EQ(TakeLog(), (std::vector<std::string> { "shortcuts" }));
    EXPECT_EQ(state.GetItemByIndex(12).m_count, 1);
    EXPECT_EQ(state.CountMailAttachments(), 0) << "a returned slot is emptied";
    EXPECT_EQ(state.m_mailAttachmentValue, 0);
    state.ReturnMailAttachments();
    EXPECT_TRUE(TakeLog().empty()) << "nothing is handed out twice";
    EXPECT_EQ(state.GetItemByIndex(12).m_count, 1);

    state.PutMailAttachment(state.GetItemByIndex(12));
    state.m_mailAttachmentValue = 9;
    state.ClearMailAttachments();
    EXPECT_EQ(state.CountMailAttachments(), 0);
    EXPECT_EQ(state.m_mailAttachmentValue, 0);
    // A return would have raised this count to 2, as the inventory still held its own piece.
    EXPECT_EQ(state.GetItemByIndex(12).m_count, 1) << "clearing returns nothing";
}

TEST_F(ItemSets, UnequipByLocation)
{
    // Location 32768 must clear the ammunition index and leave slot 1 alone, although both are
    // set.
    state.m_ammoIndex = 12;
    state.m_equipSlots[1] = ItemSetsWorn(5, 2);
    EXPECT_TRUE(state.UnequipItemAtLocation(32768));
    EXPECT_EQ(state.m_ammoIndex, 0);
    EXPECT_EQ(state.m_equipSlots[1].m_index, 5);
    EXPECT_EQ(TakeLog().back(), ItemSetsNotice(EStateWindow::EquipItemPanel, 60));

    state.m_equipSlots[0] = ItemSetsWorn(6, 0x301);
    state.m_equipSlots[8] = ItemSetsWorn(6, 0x301);
    state.m_equipSlots[9] = ItemSetsWorn(6, 0x301);
    // One call has to empty all the slots the item occupies, here 0, 8 and 9, while item 5 in slot
    // 1 stays. The chat line naming the item comes first in the record.
    EXPECT_TRUE(state.UnequipItemAtLocation(0x301));
    EXPECT_EQ(TakeLog().front(), std::string("chat 6 255 full 2301") + GetMsgString(171));
    EXPECT_EQ(state.m_equipSlots[0].m_index, 0);
    EXPECT_EQ(state.m_equipSlots[8].m_index, 0);
    EXPECT_EQ(state.m_equipSlots[9].m_index, 0);
    EXPECT_EQ(state.GetItemByIndex(6).m_wearLocation, 0);
    EXPECT_EQ(state.m_equipSlots[1].m_index, 5);
}

// The order of the two ids matters: 1100 with 1300 gives 30, while 1300 with 1100 gives 6. An id
// without a class, such as 2000, makes the pair 0 even when the other id has one. The larger ids
// check that ranges beyond four digits are mapped too.
TEST(ItemOps, WeaponPairs)
{
    const struct {
        int a;
        int b;
        int expected;
    } cases[] = { { 0, 1200, 1 }, { 1100, 1300, 30 }, { 1300, 1100, 6 }, { 2000, 1100, 0 }, { 1200, 1200, 25 },
        { 0, 0, 0 }, { 1100, 0, 2 }, { 13450, 510000, 28 }, { 520000, 1349, 27 }, { 28800, 1300, 29 } };
    for (const auto& c : cases) {
        EXPECT_EQ(CClientState::GetWeaponPairClass(c.a, c.b), c.expected) << c.a << " " << c.b;
    }
}

TEST(ItemOps, SmallStores)
{
    CClientState state;
    state.SetOwnLookJob(5, 2);
    state.SetOwnLookJob(6, 3);
    state.SetOwnLookJob(7, -1);
    // The second argument is the position. Positions 3 and -1 fall outside the three entries and
    // must be ignored, so just the 5 at position 2 remains.
    EXPECT_EQ(state.m_ownLookValues, (std::array<int, 3> { 0, 0, 5 }));
    state.SetCharSex(3);
    // The value 3 is not stored as given; both fields end at 1.
    EXPECT_EQ(state.m_sex, 1);
    EXPECT_EQ(state.m_sexCached, 1);
    state.SetActorTimer(5, 100);
    state.SetActorTimer(6, 200);
    state.SetActorTimer(5, 300);
    // Setting actor 5 again replaces its duration in place. It adds no second entry and does not
    // move the actor behind 6.
    EXPECT_EQ(state.m_actorDurations, (std::vector<std::pair<int, int>> { { 5, 300 }, { 6, 200 } }));
}

} // namespace
