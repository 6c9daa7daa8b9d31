/*
 * Fills the pump's slots from tables: ids to take and ignore, ids that may still lack a handler,
 * and the handler rows of each theme. InstallGamePacketTable runs these three steps in that order,
 * and since each setter overwrites the slot's state, the last entry for an id wins. The two
 * accessors hand out the id lists for reading.
 */
#include "mode/packets/gamepackettable.h"

#include "mode/packets/gamepacketpump.h"

namespace {

// The included file supplies the array's elements, so it must hold nothing but a comma-separated
// list of values.
constexpr std::uint16_t kIndexedIds[] = {
#include "mode/gamepacketids.inc"
};

// Ids the map server sends that the client takes whole and does nothing with.
constexpr std::uint16_t kIgnoredIds[] = { 0x0075, 0x0076, 0x0077, 0x007A, 0x0083, 0x0084, 0x0098, 0x0164, 0x0187,
    0x01CC, 0x01E0, 0x01E9, 0x0227, 0x0283, 0x0851, 0x0853, 0x0855, 0x090D, 0x09B7, 0x09B9, 0x09CC, 0x09CF, 0x0A7B,
    0x0AB1, 0x0AD2, 0x0AD3, 0x0AD4, 0x0AD6, 0x0AD9, 0x0B00, 0x0B31, 0x0B32, 0x0B33 };

// The handler themes that exist, one line each.
constexpr std::span<const SGamePacketRow> (*kThemes[])() = {
    &SessionPacketRows,

    &MapChangePacketRows,
    &StatusPacketRows,
    &LookPacketRows,
    &AppearPacketRows,
    &MapMovePacketRows,
    &NoticePacketRows,
    &ParameterPacketRows,
    &ActionPacketRows,
    &CastingPacketRows,
    &GroundItemPacketRows,
    &InventoryPacketRows,
    &ExchangePacketRows,
    &CartStoragePacketRows,
    &EquipViewPacketRows,
    &ActorMovePacketRows,
    &NoticeLinePacketRows,
    &SkillListPacketRows,
    &NamePacketRows,
    &SkillNoticePacketRows,
    &ReportPacketRows,
    &ItemResultPacketRows,
    &NpcDialogPacketRows,
    &OldItemListPacketRows,
    &SkillUsePacketRows,
    &SkillDamagePacketRows,
    &SkillRecoveryPacketRows,
    &StatusNoticePacketRows,
    &ActorEffectPacketRows,
    &WhisperPacketRows,
    &BroadcastPacketRows,
    &ChatRoomPacketRows,
    &ShopPacketRows,
    &SwapPacketRows,
    &RoulettePacketRows,
    &PackageItemPacketRows,
    &OwnValuePacketRows,
    &SocialPacketRows,
    &WindowRequestPacketRows,
    &CompanionPacketRows,
    &BuyingStorePacketRows,
    &DungeonSalePacketRows,
    &MerchantSalePacketRows,
    &CashShopPacketRows,
    &PartyBookingPacketRows,
    &OverheadPacketRows,
    &ClanPacketRows,
    &PetInfoPacketRows,
    &StoreSearchPacketRows,
    &AccountPlanPacketRows,
    &QuestHuntPacketRows,
    &AchievementPacketRows,
    &MailPacketRows,
    &ItemListPacketRows,
    &ItemServicePacketRows,
    &VendingPacketRows,
    &WindowNoticePacketRows,
    &CaptchaPacketRows,
    &ContentWindowPacketRows,
    &OtherNoticePacketRows,
    &GuildRecordPacketRows,
    &GuildChangePacketRows,
    &PartyMemberPacketRows,
    &SoundMarkPacketRows,
    &FriendNoticePacketRows,
    &LateAppearPacketRows,
    &GroundSkillPacketRows,
    &SkillCooldownPacketRows,
    &AchievementNoticePacketRows,
    &GuildLoginPacketRows,
    &PartyWarpPacketRows,
};

} // namespace

void InstallGamePacketTable(CGamePacketPump& pump, CGameMode& mode)
{
    for (const std::uint16_t id : kIgnoredIds) {
        pump.SetIgnored(id);
    }
    for (const std::uint16_t id : kIndexedIds) {
        // An id that is also in kIgnoredIds becomes pending here, or unknown if its length is not
        // described; the theme loop below then replaces that with a handler where a row exists.
        pump.SetPending(id);
    }
    for (const auto rows : kThemes) {
        for (const SGamePacketRow& row : rows()) {
            // The row's handle is copied, but the mode is held by reference, so it must outlive
            // the handlers in the pump. An id outside the pump's range is skipped.
            pump.SetHandler(row.id, [&mode, handle = row.handle](const CPacketView& packet) { handle(mode, packet); });
        }
    }
}

// The span views a constant table with static lifetime, so callers may keep it.
std::span<const std::uint16_t> IndexedGamePacketIds()
{
    return kIndexedIds;
}

std::span<const std::uint16_t> IgnoredGamePacketIds()
{
    return kIgnoredIds;
}
