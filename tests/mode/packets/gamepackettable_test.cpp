/*
 * Checks the packet pump's slot table and the packet length table against each other. The first
 * test gathers the indexed ids, the ignored ids and the ids of the handler row tables into sets,
 * works out from them which slot each 16-bit id should have, and compares that with the pump of
 * the fixture's game mode. The second test needs no fixture: it pins fixed lengths as literals and
 * reads them back through the length table and through the connection, so a wrong length shows up
 * even where both lookups agree.
 */
#include "gamemodepacketfixture.h"
#include "mode/packets/gamepackettable.h"
#include "net/connection.h"
#include "net/packetlengthtable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using GamePacketTableTest = GameModePacketFixture;

TEST_F(GamePacketTableTest, EverySlotFollowsTheIndexTheHandlersAndTheLengthTable)
{
    const std::span<const std::uint16_t> indexed = IndexedGamePacketIds();
    const std::span<const std::uint16_t> ignored = IgnoredGamePacketIds();
    const std::set<std::uint16_t> indexSet(indexed.begin(), indexed.end());
    const std::set<std::uint16_t> ignoreSet(ignored.begin(), ignored.end());
    // Equal sizes mean that the span lists no id twice, since a set drops repeats.
    EXPECT_EQ(indexSet.size(), indexed.size());
    EXPECT_EQ(ignoreSet.size(), 33u);
    // With 33 ignored ids this leaves 655 - 33 = 622 indexed ones, the same number the handler
    // tables must reach below.
    EXPECT_EQ(indexSet.size() + ignoreSet.size(), 655u);
    std::set<std::uint16_t> handled;
    // The braced list becomes one initializer_list, so these functions must share a return type. A
    // new handler table has to be added here, or its ids count as pending in the slot walk.
    for (const auto rows : { SessionPacketRows(), MapChangePacketRows(), StatusPacketRows(), LookPacketRows(),
             AppearPacketRows(), MapMovePacketRows(), NoticePacketRows(), ParameterPacketRows(), ActionPacketRows(),
             CastingPacketRows(), GroundItemPacketRows(), InventoryPacketRows(), ExchangePacketRows(),
             CartStoragePacketRows(), EquipViewPacketRows(), ActorMovePacketRows(), NoticeLinePacketRows(),
             SkillListPacketRows(), NamePacketRows(), SkillNoticePacketRows(), ReportPacketRows(),
             ItemResultPacketRows(), NpcDialogPacketRows(), OldItemListPacketRows(), SkillUsePacketRows(),
             SkillDamagePacketRows(), SkillRecoveryPacketRows(), StatusNoticePacketRows(), ActorEffectPacketRows(),
             WhisperPacketRows(), BroadcastPacketRows(), ChatRoomPacketRows(), ShopPacketRows(), SwapPacketRows(),
             RoulettePacketRows(), PackageItemPacketRows(),
             OwnValuePacketRows(),
             SocialPacketRows(),
             WindowRequestPacketRows(),
             CompanionPacketRows(),
             BuyingStorePacketRows(),
             DungeonSalePacketRows(),
             MerchantSalePacketRows(),
             CashShopPacketRows(),
             PartyBookingPacketRows(),
             OverheadPacketRows(),
             ClanPacketRows(),
             PetInfoPacketRows(),
             StoreSearchPacketRows(),
             AccountPlanPacketRows(),
             QuestHuntPacketRows(),
             AchievementPacketRows(),
             MailPacketRows(),
             ItemListPacketRows(),
             ItemServicePacketRows(),
             VendingPacketRows(),
             WindowNoticePacketRows(),
             CaptchaPacketRows(),
             ContentWindowPacketRows(),
             OtherNoticePacketRows(),
             GuildRecordPacketRows(),
             GuildChangePacketRows(),
             PartyMemberPacketRows(),
             SoundMarkPacketRows(),
             FriendNoticePacketRows(),
             LateAppearPacketRows(),
             GroundSkillPacketRows(),
             SkillCooldownPacketRows(),
             AchievementNoticePacketRows(),
             GuildLoginPacketRows(),
             PartyWarpPacketRows(),
         }) {
        for (const SGamePacketRow& row : rows) {
            // A handler needs both an index entry and a length description.
            EXPECT_TRUE(indexSet.contains(row.id)) << row.id;
            EXPECT_TRUE(CPacketLengthTable::IsDescribed(row.id)) << row.id;
            // insert reports false for an id already seen, so this catches two rows for one id,
            // whether in one table or in two.
            EXPECT_TRUE(handled.insert(row.id).second) << row.id;
        }
    }
    // The rows are distinct and all indexed, so reaching the size of the index means that no
    // indexed id lacks a handler.
    EXPECT_EQ(handled.size(), 622u);

    using ESlot = CGamePacketPump::ESlot;
    const CGamePacketPump& pump = mode->Packets();
    int pending = 0;
    // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop would
    // not end.
    for (int id = 0; id <= 0xFFFF; ++id) {
        const auto packetId = static_cast<std::uint16_t>(id);
        ESlot expected = ESlot::Unknown;
        // The order of the branches is the precedence expected of the pump: a handler first, then
        // the ignore list, then pending. An id that matches none of them stays Unknown.
        if (handled.contains(packetId)) {
            expected = ESlot::Handler;
        } else if (ignoreSet.contains(packetId)) {
            expected = ESlot::Ignore;
        } else if (indexSet.contains(packetId) && CPacketLengthTable::IsDescribed(packetId)) {
            // Pending stands for an id that is indexed and has a known length but no handler row.
            expected = ESlot::Pending;
            ++pending;
        }
        // ASSERT stops at the first wrong slot, so one shifted table does not print thousands of
        // failures.
        ASSERT_EQ(pump.SlotOf(packetId), expected) << id;
    }
    // Every indexed id whose length is known has its handler now.
    EXPECT_EQ(pending, 0);
    // No length or layout is known for 0x0229; the replay event has no slot of its own.
    EXPECT_EQ(pump.SlotOf(0x0229), ESlot::Unknown);
    EXPECT_EQ(pump.SlotOf(0x08AE), ESlot::Unknown);
}

TEST(GamePacketLengthsTest, HandledIdsHaveTheirFixedLengths)
{
    // Each pair is an id and its total length in bytes, the two id bytes included, so 0x0093 with
    // length 2 is an id without a body.
    const std::pair<std::uint16_t, int> kLengths[] = { { 0x0073, 11 }, { 0x007F, 6 }, { 0x0093, 2 }, { 0x00B3, 3 },
        { 0x00BE, 5 }, { 0x0121, 14 }, { 0x013A, 4 }, { 0x014E, 6 }, { 0x02DE, 6 }, { 0x0441, 4 }, { 0x083D, 6 },
        { 0x0A78, 15 }, { 0x0081, 3 }, { 0x0092, 28 }, { 0x02EB, 13 }, { 0x099B, 8 }, { 0x0AC7, 156 },
        // The status, look and own-status packets.
        { 0x0983, 29 }, { 0x0984, 28 }, { 0x01D7, 15 }, { 0x00C3, 8 }, { 0x00BD, 44 }, { 0x00BC, 6 },
        { 0x0141, 14 }, { 0x0088, 10 }, { 0x08CD, 10 }, { 0x0139, 16 }, { 0x0148, 8 }, { 0x020E, 32 },
        // Actors entering the view.
        { 0x0078, 55 }, { 0x01D8, 58 }, { 0x022A, 62 }, { 0x02EE, 64 }, { 0x0079, 53 }, { 0x01D9, 57 },
        { 0x022B, 61 }, { 0x02ED, 63 }, { 0x007B, 60 }, { 0x01DA, 64 }, { 0x022C, 69 }, { 0x02EC, 71 },
        { 0x007C, 44 },
        // Map changes, own parameters, actor notices and actions.
        { 0x0091, 22 }, { 0x0199, 4 }, { 0x01D6, 4 }, { 0x07FE, 26 }, { 0x00B0, 8 }, { 0x01B1, 7 }, { 0x027B, 14 },
        { 0x0080, 7 }, { 0x019A, 14 }, { 0x01AB, 12 }, { 0x01B0, 11 }, { 0x0446, 14 }, { 0x008A, 29 },
        { 0x02E1, 33 }, { 0x08C8, 34 }, { 0x01CF, 28 }, { 0x01B9, 6 }, { 0x01D2, 10 }, { 0x0B1A, 29 },
        // Sent: the enter request to a new map server and the map-property answer.
        { 0x0436, 19 }, { 0x0447, 2 } };
    for (const auto& [id, length] : kLengths) {
        // Kind 1 marks a fixed length; a variable-length id would fail here even if its number
        // matched.
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), (SPacketInfo { 1, length })) << id;
        EXPECT_EQ(CConnection::GetPacketSize(id), length) << id;
    }
}

} // namespace
