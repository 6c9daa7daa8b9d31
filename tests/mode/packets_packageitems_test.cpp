/*
 * Checks two item packets: one that changes a card of a worn item, judged by the equip slots, and
 * one that offers cart choices, judged by the window calls the host logs.
 */
#include "itempacketfixture.h"

#include <gtest/gtest.h>

namespace {

using PackageItemPacketsTest = ItemPacketFixture;

TEST_F(PackageItemPacketsTest, ACardChangeFollowsItsActionOnTheFirstWornSlot)
{
    // Location 1024 is worn in slot 8.
    struct SCase {
        std::uint8_t action;
        std::int16_t position;
        int card;
    };
    // Action 1 puts 4077 in the card place, 2 and 3 empty it, and 4 leaves the old 5. Position 7
    // lies beyond the four cards, so even action 1 changes nothing.
    const SCase cases[] = { { 1, 2, 4077 }, { 2, 2, 0 }, { 3, 2, 0 }, { 4, 2, 5 }, { 1, 7, 5 } };
    for (const SCase& c : cases) {
        g_clientState.ClearEquipSlots();
        SItemInfo worn = Item(5, 2101, 4, 1);
        worn.m_cards = { 1, 2, 5, 4 };
        worn.m_location = worn.m_wearLocation = 1024;
        g_clientState.m_equipSlots[8] = worn;
        ByteWriter packet;
        packet.U16(0x0A3F).I16(1024).I16(c.position).I32(4077).U8(c.action);
        DeliverPacket(packet);
        EXPECT_EQ(g_clientState.m_equipSlots[8].m_cards[2], c.card) << int(c.action) << " " << c.position;
    }
    g_clientState.ClearEquipSlots();
    // With the slot empty, the packet must not make an item there.
    ByteWriter nothingWorn;
    nothingWorn.U16(0x0A3F).I16(1024).I16(0).I32(4077).U8(1);
    DeliverPacket(nothingWorn);
    EXPECT_EQ(g_clientState.m_equipSlots[8].m_cards[0], 0);
    EXPECT_EQ(g_clientState.m_equipSlots[8].m_index, 0);
}

TEST_F(PackageItemPacketsTest, CartChoicesGoToTheirWindowOnlyWhenThereAreAny)
{
    std::string seen;
    host.onWindowMsg = [&seen](int, int, std::intptr_t list, std::intptr_t count, std::intptr_t value) {
        // The list arrives as a pointer to `count` single bytes, read while the call lasts.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(list);
        for (std::intptr_t n = 0; n < count; ++n) {
            seen += std::to_string(bytes[n]) + " ";
        }
        seen += std::to_string(value);
    };
    // A total length of 8 is the head alone, with the value 9 and no choices, so no window is
    // made. Length 11 leaves 11 - 8 = 3 choices: 3, 1 and 4.
    Deliver({ 0x7F, 0x09, 8, 0, 9, 0, 0, 0 });
    EXPECT_TRUE(host.log.empty());
    Deliver({ 0x7F, 0x09, 11, 0, 9, 0, 0, 0, 3, 1, 4 });
    Deliver({ 0x02, 0x0A, 0, 0 });
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 95", "window 95 msg 34", "make 259" }));
    EXPECT_EQ(seen, "3 1 4 9");
}

} // namespace
