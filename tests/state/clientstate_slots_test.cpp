/*
 * Checks how CClientState maps item location masks to equipment slots and how it fills, looks up
 * and clears the equipment, costume, view and trade slots. A mask is a set of bits that
 * GetEquipSlotIds turns into at most three slot numbers. Ammunition is the exception: it lives in
 * the inventory and is found through m_ammoIndex when slot 15 is asked for. Redraws are read from
 * the recorder's log.
 */
#include "clientstatetesthooks.h"
#include "state/clientstate.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

SItemInfo Worn(int index, int wearLocation, int location = 0)
{
    SItemInfo item;
    item.m_index = index;
    item.m_count = 1;
    item.m_itemId = "2301";
    item.m_wearLocation = wearLocation;
    item.m_location = location;
    return item;
}

class Slots : public ::testing::Test {
protected:
    void SetUp() override { SetClientStateHooks(notices.Hooks()); }

    SRecordedNotices notices;
    CClientState state;
};

TEST(EquipSlotIds, MapLocationMasksToSlots)
{
    struct Case {
        int location;
        std::array<int, 3> ids;
    };
    // 769 is 512 + 256 + 1 and gives slots 0, 8 and 9. 1023 has ten bits set but only the lowest
    // three slots fit. Unused places hold -1.
    for (const Case& c : std::vector<Case> { { 769, { 0, 8, 9 } }, { 1023, { 0, 1, 2 } }, { 32768, { 15, -1, -1 } },
             { 7168, { 0, 8, 9 } }, { 16384, { 1, -1, -1 } }, { 131072, { 1, -1, -1 } }, { 1048576, { 3, -1, -1 } },
             { 136, { 3, 7, -1 } }, { 0, { -1, -1, -1 } }, { 1 << 12 | 1 << 20, { -1, -1, -1 } } }) {
        // Left uninitialised on purpose of the check: the function has to write all three places
        // itself, including the -1 ones.
        std::array<int, 3> ids;
        CClientState::GetEquipSlotIds(c.location, ids);
        EXPECT_EQ(ids, c.ids) << c.location;
    }
}

TEST_F(Slots, EquipFillsEveryCoveredSlotWithOnePiece)
{
    // The piece comes with a count of 3, yet each covered slot stores a count of 1.
    SItemInfo item = Worn(4, 769);
    item.m_count = 3;
    EXPECT_TRUE(state.EquipItem(item));
    for (int slot : { 0, 8, 9 }) {
        EXPECT_EQ(state.GetEquipItem(slot).m_index, 4) << slot;
        EXPECT_EQ(state.GetEquipItem(slot).m_count, 1) << slot;
    }
    EXPECT_EQ(state.GetEquipItem(1).m_count, 0);
    EXPECT_EQ(notices.log, (std::vector<std::string> { "redraw" }));

    // Mask 32768 still causes a redraw, but the used slots remain 0, 8 and 9.
    state.EquipItem(Worn(5, 32768));
    EXPECT_EQ(notices.log.size(), 2u);
    int used = 0;
    for (const SItemInfo& slot : state.m_equipSlots) {
        used += slot.m_count != 0;
    }
    EXPECT_EQ(used, 3) << "the ammunition takes no slot";

    state.SetViewEquipItem(Worn(6, 32768));
    state.SetViewEquipItem(Worn(6, 2));
    EXPECT_EQ(state.GetViewEquipItem(1).m_index, 6);
    EXPECT_EQ(state.GetViewEquipItem(15).m_index, 0);

    // The marker -7 shows when the output is written: a hit stores the lowest matching slot, a
    // miss leaves the variable alone.
    int slot = -7;
    EXPECT_EQ(state.FindEquipSlotByIndex(4, slot).m_index, 4);
    EXPECT_EQ(slot, 0);
    slot = -7;
    EXPECT_EQ(state.FindCostumeSlotByIndex(4, slot).m_index, 0);
    EXPECT_EQ(slot, -7);

    state.ClearEquipSlots();
    EXPECT_EQ(state.GetEquipItem(8).m_index, 0);
    EXPECT_EQ(notices.log.back(), "redraw");
}

TEST_F(Slots, AmmunitionIsTheInventoryEntryOfTheAmmoIndex)
{
    // The index alone is not enough; slot 15 stays empty until the inventory holds an item with
    // index 12.
    state.m_ammoIndex = 12;
    EXPECT_EQ(state.GetEquipItem(15).m_index, 0);
    state.AddItem(Worn(12, 32768), false);
    EXPECT_EQ(state.GetEquipItem(15).m_index, 12);
    for (int slot : { -1, 10, 14, 16 }) {
        EXPECT_EQ(state.GetEquipItem(slot).m_index, 0) << slot;
    }

    SItemInfo arrows = Worn(13, 32768);
    // The result points into the inventory list itself, not to a copy. Once the candidate has
    // index 12 it is the equipped ammunition, and an item is not offered against itself.
    EXPECT_EQ(state.GetEquippedItemAtLocation(&arrows), &state.m_itemList.front());
    arrows.m_index = 12;
    EXPECT_EQ(state.GetEquippedItemAtLocation(&arrows), nullptr);
}

TEST_F(Slots, EquippedItemAtLocationOfAnUnwornItem)
{
    // Mask 136 is 128 + 8, so slots 7 and 3 are searched.
    SItemInfo candidate = Worn(9, 0, 136);
    EXPECT_EQ(state.GetEquippedItemAtLocation(&candidate), nullptr);
    state.m_equipSlots[3] = Worn(2, 136);
    EXPECT_EQ(state.GetEquippedItemAtLocation(&candidate), &state.m_equipSlots[3]);

    // 6144 is 4096 + 2048, a mask that is looked up among the costume slots instead.
    candidate.m_location = 6144;
    state.m_costumeSlots[9] = Worn(3, 2048);
    EXPECT_EQ(state.GetEquippedItemAtLocation(&candidate), &state.m_costumeSlots[9]);
    candidate.m_location = 3;
    EXPECT_EQ(state.GetEquippedItemAtLocation(&candidate), nullptr);
    EXPECT_EQ(state.GetEquippedItemAtLocation(nullptr), nullptr);
}

TEST_F(Slots, ClearingATradeOfferKeepsTheIds)
{
    // Cancelling and closing a trade take back this side's offer alike.
    for (void (CClientState::*clear)() :
        { &CClientState::ClearTradeMySlots, &CClientState::CancelTradeOffer, &CClientState::CloseTradeOffer }) {
        // Refilled on each pass, so every one of the three methods has an offer to clear. Only
        // counts and money go to zero; item ids and the other side's slots remain.
        state.m_tradeMySlots[2] = Worn(1, 0);
        state.m_tradeMyDazo = 500;
        state.m_tradeYourSlots[9] = Worn(1, 0);
        (state.*clear)();
        EXPECT_EQ(state.m_tradeMyDazo, 0);
        EXPECT_EQ(state.GetTradeMyItem(2).m_count, 0);
        EXPECT_EQ(state.GetTradeMyItem(2).m_itemId, "2301");
        EXPECT_EQ(state.GetTradeYourItem(9).m_count, 1);
    }
    // Slot 9 is the last one; 10 and -1 are out of range and give an empty item.
    EXPECT_EQ(state.GetTradeYourItem(10).m_itemId, "");
    EXPECT_EQ(state.GetTradeMyItem(-1).m_itemId, "");
    state.ClearTradeYourSlots();
    EXPECT_EQ(state.GetTradeYourItem(9).m_count, 0);
}

} // namespace
