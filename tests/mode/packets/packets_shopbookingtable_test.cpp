#include "gamedata/renewquestmgr.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/packetview.h"
#include "net/packetlengthtable.h"
#include "packettablecheck.h"
#include "shopbookingfixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The shop and booking packets' lengths: fixed, or the smallest of a variable one (negative).
const PacketLengthList kShopBookingLengths = {
    { 0x0813, -12 }, { 0x0812, 8 }, { 0x081A, 4 }, { 0x0824, 8 }, { 0x081C, 10 }, { 0x0816, 6 }, { 0x01AD, -4 },
    { 0x025A, -4 }, { 0x02CD, 71 }, { 0x02CE, 10 }, { 0x02CB, 65 }, { 0x02CC, 4 }, { 0x02D5, 2 }, { 0x02B4, 6 },
    { 0x08FE, -4 }, { 0x00DB, -8 }, { 0x09B2, 10 }, { 0x09B3, 6 }, { 0x09E5, 18 }, { 0x09E6, 24 }, { 0x0818, -16 },
    { 0x0814, 86 }, { 0x0A28, 3 }, { 0x07E3, 6 }, { 0x08CA, -8 }, { 0x09C4, 10 }, { 0x09AD, 12 }, { 0x09AF, 4 },
    { 0x09B1, 4 }, { 0x00C7, -4 }, { 0x00CA, 3 }, { 0x0287, -12 }, { 0x0289, 12 }, { 0x0845, 10 }, { 0x0A2B, 14 },
    { 0x08D3, 10 }, { 0x0849, 16 }, { 0x0B4E, -6 }, { 0x0803, 4 }, { 0x0805, -5 }, { 0x0807, 4 }, { 0x0809, 50 },
    { 0x080A, 18 }, { 0x080B, 6 },
};

std::vector<SGamePacketRow> ShopBookingRows()
{
    return JoinPacketRows({ BuyingStorePacketRows(), DungeonSalePacketRows(), MerchantSalePacketRows(),
        CashShopPacketRows(), PartyBookingPacketRows() });
}

using ShopBookingTableTest = ShopBookingFixture;

TEST_F(ShopBookingTableTest, EveryShopAndBookingPacketHasItsLengthAndReachesItsHandler)
{
    ExpectLengthsAndHandlers(ShopBookingRows(), kShopBookingLengths, mode->Packets());
}

// Every handler is fed its packet cut short at every length, with a total length and counts
// that lie; nothing may read past the bytes (the sanitiser build checks).
TEST_F(ShopBookingTableTest, HandlersReadTruncatedAndLyingPacketsSafely)
{
    ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
    g_RenewQuestMgr->FindOrAddOngoingQuest(0x5A5A5A5A)->title = "q";
    g_clientState.m_itemList = { Item(1, 501, 0, 3), Item(2, 9005, 7, 1) };
    g_clientState.AddMyShopItem(Item(1, 501, 0, 3));
    for (const SGamePacketRow& row : ShopBookingRows()) {
        const int length = kShopBookingLengths.at(row.id);
        const std::size_t full = static_cast<std::size_t>(length > 0 ? length : -length + 110);
        std::vector<std::uint8_t> bytes(full);
        for (std::size_t n = 0; n < full; ++n) {
            bytes[n] = static_cast<std::uint8_t>(0x5A + 31 * n);
        }
        bytes[0] = static_cast<std::uint8_t>(row.id);
        bytes[1] = static_cast<std::uint8_t>(row.id >> 8);
        if (full >= 4) {
            bytes[2] = 0xFF; // a total length far beyond the bytes
            bytes[3] = 0x7F;
        }
        for (std::size_t size = 0; size <= full; ++size) {
            row.handle(*mode, CPacketView(std::span(bytes.data(), size)));
        }
    }
    CRenewQuestMgr::DestroyInstance();
    SUCCEED();
}

} // namespace
