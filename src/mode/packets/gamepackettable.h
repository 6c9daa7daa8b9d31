#pragma once

#include <cstdint>
#include <span>

class CGameMode;
class CGamePacketPump;
class CPacketView;

// One handler row of the game pump: the id and the call that reads the packet's fields and
// hands them to the game mode's handler.
struct SGamePacketRow {
    std::uint16_t id;
    void (*handle)(CGameMode& mode, const CPacketView& packet);
};

// The rows of each handler theme, defined beside its handlers. A theme that lands adds its
// function here and one line to the theme list in gamepackettable.cpp; its ids turn from
// pending into handled.
std::span<const SGamePacketRow> SessionPacketRows();
std::span<const SGamePacketRow> MapChangePacketRows();
std::span<const SGamePacketRow> StatusPacketRows();
std::span<const SGamePacketRow> LookPacketRows();
std::span<const SGamePacketRow> AppearPacketRows();
std::span<const SGamePacketRow> MapMovePacketRows();
std::span<const SGamePacketRow> NoticePacketRows();
std::span<const SGamePacketRow> ParameterPacketRows();
std::span<const SGamePacketRow> ActionPacketRows();
std::span<const SGamePacketRow> CastingPacketRows();
std::span<const SGamePacketRow> GroundItemPacketRows();
std::span<const SGamePacketRow> InventoryPacketRows();
std::span<const SGamePacketRow> ExchangePacketRows();
std::span<const SGamePacketRow> CartStoragePacketRows();
std::span<const SGamePacketRow> EquipViewPacketRows();
std::span<const SGamePacketRow> ActorMovePacketRows();
std::span<const SGamePacketRow> NoticeLinePacketRows();
std::span<const SGamePacketRow> SkillListPacketRows();
std::span<const SGamePacketRow> NamePacketRows();
std::span<const SGamePacketRow> SkillNoticePacketRows();
std::span<const SGamePacketRow> ReportPacketRows();
std::span<const SGamePacketRow> ItemResultPacketRows();
std::span<const SGamePacketRow> NpcDialogPacketRows();
std::span<const SGamePacketRow> OldItemListPacketRows();
std::span<const SGamePacketRow> SkillUsePacketRows();
std::span<const SGamePacketRow> SkillDamagePacketRows();
std::span<const SGamePacketRow> SkillRecoveryPacketRows();
std::span<const SGamePacketRow> StatusNoticePacketRows();
std::span<const SGamePacketRow> ActorEffectPacketRows();
std::span<const SGamePacketRow> WhisperPacketRows();
std::span<const SGamePacketRow> BroadcastPacketRows();
std::span<const SGamePacketRow> ChatRoomPacketRows();
std::span<const SGamePacketRow> ShopPacketRows();
std::span<const SGamePacketRow> SwapPacketRows();
std::span<const SGamePacketRow> RoulettePacketRows();
std::span<const SGamePacketRow> PackageItemPacketRows();
std::span<const SGamePacketRow> OwnValuePacketRows();
std::span<const SGamePacketRow> SocialPacketRows();
std::span<const SGamePacketRow> WindowRequestPacketRows();
std::span<const SGamePacketRow> CompanionPacketRows();
std::span<const SGamePacketRow> BuyingStorePacketRows();
std::span<const SGamePacketRow> DungeonSalePacketRows();
std::span<const SGamePacketRow> MerchantSalePacketRows();
std::span<const SGamePacketRow> CashShopPacketRows();
std::span<const SGamePacketRow> PartyBookingPacketRows();
std::span<const SGamePacketRow> OverheadPacketRows();
std::span<const SGamePacketRow> ClanPacketRows();
std::span<const SGamePacketRow> PetInfoPacketRows();
std::span<const SGamePacketRow> StoreSearchPacketRows();
std::span<const SGamePacketRow> AccountPlanPacketRows();
std::span<const SGamePacketRow> QuestHuntPacketRows();
std::span<const SGamePacketRow> AchievementPacketRows();
std::span<const SGamePacketRow> MailPacketRows();
std::span<const SGamePacketRow> ItemListPacketRows();
std::span<const SGamePacketRow> ItemServicePacketRows();
std::span<const SGamePacketRow> VendingPacketRows();
std::span<const SGamePacketRow> WindowNoticePacketRows();
std::span<const SGamePacketRow> CaptchaPacketRows();
std::span<const SGamePacketRow> ContentWindowPacketRows();
std::span<const SGamePacketRow> OtherNoticePacketRows();
std::span<const SGamePacketRow> GuildRecordPacketRows();
std::span<const SGamePacketRow> GuildChangePacketRows();
std::span<const SGamePacketRow> PartyMemberPacketRows();
std::span<const SGamePacketRow> SoundMarkPacketRows();
std::span<const SGamePacketRow> FriendNoticePacketRows();
std::span<const SGamePacketRow> LateAppearPacketRows();
std::span<const SGamePacketRow> GroundSkillPacketRows();
std::span<const SGamePacketRow> SkillCooldownPacketRows();
std::span<const SGamePacketRow> AchievementNoticePacketRows();
std::span<const SGamePacketRow> GuildLoginPacketRows();
std::span<const SGamePacketRow> PartyWarpPacketRows();

// Fills the pump's slots: the ignored ids, every indexed id as pending, then the rows of every
// theme that exists.
void InstallGamePacketTable(CGamePacketPump& pump, CGameMode& mode);

// Every id the pump gives a slot (ignored ones aside), and the ids it ignores.
std::span<const std::uint16_t> IndexedGamePacketIds();
std::span<const std::uint16_t> IgnoredGamePacketIds();
