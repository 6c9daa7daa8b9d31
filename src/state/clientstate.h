#pragma once

#include "gamedata/iteminfo.h"
#include "gamedata/texttablereader.h"
#include "platform/device3d.h"
#include "resource/xmlnode.h"
#include "state/achievementrecord.h"
#include "state/actorview.h"
#include "state/charactervalues.h"
#include "state/chatcommand.h"
#include "state/companionaistate.h"
#include "state/elementalinfo.h"
#include "state/guildstoragelog.h"
#include "state/homuninfo.h"
#include "state/homunvalues.h"
#include "state/loginvalues.h"
#include "state/mapsessionvalues.h"
#include "state/memberinfo.h"
#include "state/memorialdungeonvalues.h"
#include "state/mercinfo.h"
#include "state/mercvalues.h"
#include "state/ownstatusvalues.h"
#include "state/partybookinglist.h"
#include "state/petinfo.h"
#include "state/petvalues.h"
#include "state/playvalues.h"
#include "state/prohibitionlogentry.h"
#include "state/shortcutcooldown.h"
#include "state/shortcutentry.h"
#include "state/skillfxlink.h"
#include "state/storageaccess.h"
#include "state/storesearch.h"
#include "state/subchatwndsetting.h"
#include "state/texttables.h"
#include "state/trackedachievement.h"
#include "state/userhotkeyinfo.h"
#include "state/viewedcharacter.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CLuaBridge;
class CLuaBulkCall;
class CRes;
struct SCharacterRecord;

// CClientState holds what the client knows about the logged-in account and character and the
// reference tables read at start-up. There is exactly one, g_clientState, built empty before
// the process entry runs: its constructor only sets the members' start values and reaches no
// manager, file or display. The process entry runs Construct first and Destroy last, which
// create and remove the managers it depends on in their fixed orders. Almost every subsystem
// reads and changes it directly. Main thread only; nothing here is locked.
//
// The members stand in their groups in declaration order. Groups whose record types belong to
// other parts of the program (item lists, slot sets, party and friend lists, skill records,
// windows, actors) join the object with the code that gives them meaning.
class CClientState {
public:
    CClientState();
    ~CClientState();
    CClientState(const CClientState&) = delete;
    CClientState& operator=(const CClientState&) = delete;

    // The construction steps: creates the user hotkey, barter-market, pet-evolution and
    // achievement managers (a manager that exists already shows its box and construction goes
    // on), enumerates the display devices ("d3denum init" when there is none), then creates the
    // private-airplane, attendance and map-information managers and empties the instant values.
    void Construct();
    // The destruction steps, in their fixed order (not the reverse of construction): the
    // hotkey and barter-market managers, the main Lua bridge, the map positions, the shared Lua
    // state (Korean service), the fonts, item, pet, achievement, display, airplane, attendance
    // and tip-box holders, the store backup and the instant values. Running it twice is
    // harmless.
    void Destroy();

    // Zeroes the six stat bonuses that the status window shows beside the base stats; a new map
    // waits for the server to send them again.
    void ClearSixStatusValues();

    // The own character's name, kept masked in m_charNameMasked (at most 63 bytes).
    std::string GetCharName() const;
    void SetCharName(std::string_view name);

    // Text tables (each empties its table first and gives false when the file does not open).
    bool LoadMp3NameTable();
    void LoadIndoorRswTable();
    // Hands each (world file, display name) pair to the map-information manager.
    bool LoadMapNameTable();
    bool LoadBuyingStoreItemList();
    bool LoadExceptionMinimapNameTable();
    bool LoadViewPointTable();
    bool LoadFogParameterTable();
    // Reads the rectangles of the world map; the group count is set to -1 by the caller first.
    bool LoadMapPosTable();
    // Scales the world-map rectangles to the renderer's screen size. Always true.
    bool ScaleMapPosTable(int screenWidth, int screenHeight);
    // Whether the world map's rectangles were scaled to the screen; that happens once per
    // process, when the world map is first made.
    bool IsWorldMapScaled() const { return m_worldMapScaled; }
    void SetWorldMapScaled() { m_worldMapScaled = true; }
    // Appends the own character's saved mini-party entries.
    void ReadMiniPartyInfo();

    // Chat commands: builds the table once at start-up, looks one word up (3 when unknown),
    // and turns a typed line into a command number and up to three arguments. The result of
    // ExecuteChatCommand is -1, or the byte index in `line` where the text to send as chat
    // begins. The words that are message texts are kept by reference, so the word table is
    // built again from the new texts whenever the message table is loaded again.
    void BuildChatCommandTable();
    int FindChatCommand(const char* word) const;
    int ExecuteChatCommand(const char* line, int& id, std::array<std::string, 3>& args) const;

    // Options: LoadOptionInfo applies the options the scripts and the options file gave;
    // SaveOptionInfo rewrites "SaveData\OptionInfo.lua" at shut-down.
    void LoadOptionInfo();
    void SaveOptionInfo();
    // The saved value of an option through the main Lua bridge; `fallback` when the script
    // has none (-1, "-1", nil) or there is no bridge.
    int GetOptionValue(const char* key, int fallback);
    float GetOptionFloat(const char* key, float fallback);
    std::string GetOptionString(const char* key, std::string_view fallback);
    // The same from the scripts' defaults ("l_GetDefaultOptionValue").
    int GetDefaultOptionValue(const char* key, int fallback);
    float GetDefaultOptionFloat(const char* key, float fallback);
    std::string GetDefaultOptionString(const char* key, std::string_view fallback);
    // Append one line "OptionInfoList[<key>] = <value>\r\n" to `out`: keys and texts quoted
    // as Lua strings, reals with six decimals, all in the "C" number format.
    static void WriteOptionInt(std::string& out, std::string_view key, int value);
    static void WriteOptionFloat(std::string& out, std::string_view key, float value);
    static void WriteOptionText(std::string& out, std::string_view key, std::string_view value);

    // Runs the service's settings script and reads the level limits, the Doram flag and the
    // level auras from it.
    void LoadExternalSettings();

    // Item lists. The additions merge into the first entry with the same key (the added
    // count is added) or append a copy; an entry is never split or moved. The look-ups give
    // copies, a cleared record when nothing matches; counts and prices are 0 then. Ids match
    // either as text (same bytes) or as number (SItemInfo::ItemIdNumber), as each name says.
    // Window notices go through the client-state hooks (message 23 to the window ids below).
    static constexpr int kStorageWnd = 33;
    static constexpr int kCartWnd = 40;
    static constexpr int kShopMakeWnd = 41;
    static constexpr int kShopMakeWnd2 = 174;
    static constexpr int kMirrorWnd = 42;
    static constexpr int kMirrorWnd2 = 175;
    static constexpr int kMirrorWnd3 = 179;
    static constexpr int kCashShopTabCount = 10;

    // Adds: true when appended, false when merged. A stack of a new index is refused (false)
    // once the list holds kMaxItemListEntries (serverlistlimits.h).
    bool AddItem(const SItemInfo& item, bool refresh); // a merge also takes the state bytes and the new mark
    bool AddCartItem(const SItemInfo& item);
    bool AddStorageItem(const SItemInfo& item, bool refresh); // true, unchanged, under a replay
    // The shop lists a server fills refuse a new record once they hold their bound: the
    // merchant and own shop lists kMaxShopListEntries, the goods kMaxShopPacketRecords; a record
    // that merges into a kept entry still counts.
    void AddMerchantItem(const SItemInfo& item);
    void AddMyShopItem(const SItemInfo& item);
    void AddMerchantPurchaseItem(const SItemInfo& item);
    bool AddMirrorItem(const SItemInfo& item, int kind, int refresh);
    // When `second` is set a found entry stays as it is. False when an entry was found.
    bool AddMyShopMakeItem(const SItemInfo& item, bool second, int refresh);
    // Goods: an unlimited entry (count -1) stays unlimited.
    void AddShopGoodsByIndex(const SItemInfo& item);
    void AddShopGoodsById(const SItemInfo& item);
    void AppendShopGoods(const SItemInfo& item);
    void AppendShopGoodsFromList(const SItemListRecord& record, int count, int weight);
    // From the inventory entry of the record's index (nothing when there is none), or from a
    // cleared record.
    void AddShopGoodsFromList(const SItemListRecord& record, bool fromInventory);
    void AddPurchaseItem(const SItemInfo& item); // text match
    void AddPurchaseItemEx(const SItemInfo& item); // by index when m_hasIndex, else text
    // The sell basket never holds more of an inventory entry than the inventory does.
    void AddSellItem(const SItemInfo& item);

    // Decreases by the given amount (or the record's count); an entry whose count falls to 0
    // or below is erased.
    void DecreaseItem(int index, int amount);
    bool DecreaseCartItem(const SItemInfo& item);
    bool DecreaseStorageItem(const SItemInfo& item);
    // Both first copy the entry's id text into `item`.
    void DecreaseMyShopItem(SItemInfo& item);
    void DecreaseMyShopItemById(SItemInfo& item);
    void DecreaseMerchantPurchaseItem(const SItemInfo& item);
    void DecreaseSellItem(const SItemInfo& item);
    void DecreaseShopGoods(const SItemInfo& item); // also from unlimited entries
    void DecreaseShopGoodsByIndex(const SItemInfo& item);
    void DecreaseShopGoodsById(const SItemInfo& item);
    void DecreasePurchaseItem(const SItemInfo& item);
    void DecreasePurchaseItemEx(const SItemInfo& item);
    // Kind other than 0 erases the whole entry.
    bool RemoveMirrorItem(const SItemInfo& item, int kind, int refresh);
    // Erasing an entry of the first set-up window tells it the entry's position from 1.
    bool RemoveMyShopMakeItem(const SItemInfo& item, bool second);

    // Look-ups.
    SItemInfo GetInventoryItemAt(int n) const;
    int GetItemCount() const;
    SItemInfo GetItemByIndex(int index) const;
    SItemInfo FindItemByItemId(int id, bool identifiedOnly) const;
    // The low 16 bits of the index of the first inventory entry with that id; 0xFFFF if none.
    std::uint16_t GetItemIndexById(int id) const;
    std::vector<int> CollectItemCountsById(int id, bool identifiedOnly) const;
    // The indices of every inventory entry with that id, in inventory order.
    std::vector<int> FindItemIndicesByItemId(int id, bool identifiedOnly) const;
    SItemInfo GetShopGoodsAt(int n) const;
    int GetShopGoodsCount() const;
    int GetShopGoodsCountById(const SItemInfo& item) const;
    int GetShopGoodsCountByIndex(const SItemInfo& item) const;
    std::uint16_t GetShopGoodsWeight(const SItemInfo& item) const;
    std::uint8_t GetShopGoodsHasIndex(const SItemInfo& item) const;
    SItemInfo GetPurchaseItemAt(int n) const;
    int GetPurchaseItemCount() const;
    SItemInfo FindPurchaseItemById(std::string_view id) const;
    int GetPurchaseCountById(std::string_view id) const;
    int GetPurchaseCountByIndex(int index) const;
    // Summed in 64 bits and clamped to the int range, so that a huge basket never looks
    // cheap.
    int GetPurchaseTotalPrice() const;
    // The true weight of the basket (goods weight by index times the count).
    std::uint32_t GetPurchaseTotalWeight() const;
    SItemInfo GetSellItemAt(int n) const;
    int GetSellItemCount() const;
    SItemInfo FindSellItem(int index) const;
    int GetSellCountByIndex(int index) const;
    SItemInfo GetStorageItemAt(int n) const;
    int GetStorageItemCount() const;
    SItemInfo FindStorageItem(int index) const;
    int GetStorageCountByIndex(int index) const;
    SItemInfo GetCartItemAt(int n) const;
    int GetCartItemCount() const;
    SItemInfo FindCartItem(int index) const;
    int GetCartCountByIndex(int index) const;
    SItemInfo GetMerchantItemAt(int n) const;
    int GetMerchantItemCount() const;
    SItemInfo GetMirrorItemAt(int n) const;
    int GetMirrorItemCount() const;
    SItemInfo FindMirrorItem(int index) const;
    int GetMirrorCountByIndex(int index) const;
    // The first mirror entry with the same id text, cards, identified flag, refine level and
    // option count (below 5) whose options all equal the item's.
    std::pair<int, SItemInfo> FindMatchingMirrorItem(const SItemInfo& item) const;
    SItemInfo GetMyShopItemAt(int n) const;
    int GetMyShopItemCount() const;
    SItemInfo FindMyShopItem(int index) const;
    SItemInfo FindMyShopItemById(int id) const;
    SItemInfo GetMerchantPurchaseAt(int n) const;
    int GetMerchantPurchaseCount() const;
    SItemInfo FindMerchantPurchaseItem(int index) const;
    SItemInfo FindMerchantPurchaseItemById(std::string_view id) const;
    int GetMerchantPurchaseCountById(std::string_view id) const;
    int GetMerchantPurchaseCountByIndex(int index) const;
    std::int64_t GetMerchantPurchaseTotal() const;
    SItemInfo GetMyShopMakeItemAt(int n) const;
    int GetMyShopMakeItemCount() const;
    SItemInfo FindMyShopMakeItem(int index) const;
    int GetMyShopMakeCountByIndex(int index) const;
    SItemInfo FindPendingPurchaseItem(int index) const;
    // Tabs outside 0..9 hold nothing: a cleared record, 0 or null.
    SItemInfo GetCashShopItemAt(int tab, int n) const;
    int GetCashShopTabCount(int tab) const;
    SItemInfo* FindCashShopItem(int tab, int id);

    // Clearing and copying.
    void ClearItemList();
    void RemoveEquipItems();
    void RemoveNonEquipItems();
    void ClearShopItemLists();
    void ClearPurchaseList();
    void ClearStorageList();
    void ClearCartList();
    void ClearMerchantItemList();
    void ClearMirrorList();
    void ClearMyShopList();
    void ClearMerchantPurchaseList();
    void ClearMyShopMakeList();
    void ClearMerchantLists();
    void ClearCashShopTab(int tab);
    void ClearCashShopTabs();
    void CopyCartToMirror();
    void CopyMerchantPurchaseToPending();

    // Slot sets: ten records per set, slot k for location bit 2^k; a slot is empty while its
    // count is 0. Slot 15 stands for the worn ammunition, the inventory entry m_ammoIndex.
    using SlotSet = std::array<SItemInfo, 10>;
    static constexpr int kAmmoSlot = 15;
    static constexpr int kAmmoLocation = 32768;
    // Up to three slot ids of a location mask, the rest -1.
    static void GetEquipSlotIds(int location, std::array<int, 3>& ids);
    bool EquipItem(const SItemInfo& item); // then redraws the windows
    void ClearEquipSlots();
    SItemInfo GetEquipItem(int slot) const;
    // A copy of the first slot holding that inventory index, with its slot number in slotOut
    // (untouched when none matches).
    SItemInfo FindEquipSlotByIndex(int index, int& slotOut) const;
    SItemInfo FindCostumeSlotByIndex(int index, int& slotOut) const;
    // The stored record that `item` would replace, or null.
    const SItemInfo* GetEquippedItemAtLocation(const SItemInfo* item) const;
    bool SetViewEquipItem(const SItemInfo& item);
    void ClearViewEquipSlots();
    SItemInfo GetViewEquipItem(int slot) const;
    // Slots outside 0..9 give a cleared record.
    SItemInfo GetTradeMyItem(int n) const;
    SItemInfo GetTradeYourItem(int n) const;
    // Zero the offered money and the slot counts; the rest of the records stays.
    void ClearTradeMySlots();
    void ClearTradeYourSlots();
    // A cancelled or closed trade takes back what this side offered, as ClearTradeMySlots.
    void CancelTradeOffer();
    void CloseTradeOffer();
    // The items and money held back from the inventory for a trade (the own offer) go back:
    // each counted slot merges into the inventory (the shortcut windows refresh when one did)
    // and the money into the own money; the slot counts and the offered money become 0.
    void ReturnHeldItems();

    // Titles the server reported as newly gained; each id is kept once.
    void AddNewTitleId(int id);
    bool IsNewTitleId(int id) const;

    // Party members, friends and the small lists. Names match with the same bytes; a look-up
    // that finds nothing gives an empty record (m_valid 0). Members and friends are coloured
    // by their list position when added; every party member's actor carries the party
    // marker effect while it is in the party.
    static constexpr int kPartyMarkerEffect = 160;
    static constexpr int kMaxPendingWhispers = 40;
    static std::uint32_t GetPartyColor(int position);
    // Changes the caller's record: a map name ending in ".gat" (any case) takes the extension
    // "rsw" in its place, other names stay as they are; and the colour. A member of a name not
    // yet listed is refused once the party holds kMaxPartyMembers (serverlistlimits.h).
    void AddPartyMember(SMemberInfo& member);
    void RemovePartyMemberByName(std::string_view name);
    void ClearPartyList();
    int GetPartyMemberCount() const;
    int GetOnlinePartyMemberCount() const;
    SMemberInfo GetPartyMemberAt(int n) const;
    SMemberInfo GetPartyMemberByAid(int aid) const;
    SMemberInfo GetPartyMemberByName(std::string_view name) const;
    int GetPartyMemberAidByName(std::string_view name) const;
    void SetPartyMemberRole(int aid, int role);
    void SetPartyMemberPos(int aid, int x, int y);
    void SetPartyMemberState(int aid, int state);
    // Adds or replaces the friend of the character id; a new one is refused once the list holds
    // kMaxFriends (serverlistlimits.h).
    void AddFriend(SMemberInfo& member);
    int RemoveFriendByGid(int gid);
    void ClearFriendList();
    int GetFriendCount() const;
    SMemberInfo GetFriendAt(int n) const;
    // Whispers "(Hi) " and the text ("*^_^*" when null) to every friend.
    void SendGreetingToFriends(const char* text);
    SWindowPos FindWindowPos(int key) const;
    void ClearWindowPosList();
    // An entry with the same skill id takes the record's id, level, SP cost and upgradable flag:
    // false.
    bool AddOrUpdateSkillInfo(const SSkillInfo& record);
    // A skill the server adds at a level above the one the first skill-tree tab listing it
    // holds keeps that learnt level as its mark's start and the new level as its end.
    void NoteSkillRange(const SSkillEntry& record);
    void AddId(int id);
    void RemoveId(int id);
    void ClearIdList();

    // Small helpers. The use-level getters give 0 for an id outside their table.
    int GetSkillUseLevel(int id) const;
    // The equipment window's extra panel is open (its placement may then be 345 high).
    bool IsEquipExtraPanelOpen() const { return m_equipExtraPanel; }
    void SetEquipExtraPanelOpen(bool open) { m_equipExtraPanel = open; }
    int GetSkillUseLevel8000(int id) const;
    int GetSkillUseLevel8200(int id) const;
    // The two skill effect tables: -1 for an id outside 0..5252.
    int GetSkillEffectA(int id) const;
    int GetSkillEffectB(int id) const;
    // True when the text holds only digits and blanks once each comma is removed in place
    // (later bytes move left, a blank fills the end); two commas in a row are false.
    static bool IsNumberText(std::string& text);
    // True when a byte is below 32 or is 127; bytes of 128 and above are text.
    static bool HasControlChar(std::string_view text);
    // 0 when the name a looks like the name b (capital i and small L alike, a byte or two
    // inserted, dropped or changed), 1 when it does not. Each name counts up to 23 bytes.
    static int IsLookAlikeName(std::string_view a, std::string_view b);
    // The code shown for a number: its digits through a fixed permutation, leading zeros
    // dropped, "-" before the last three when there are more.
    static std::string MakeNumberCode(std::uint32_t number);
    // Grey when unidentified, else the enchant colour, yellow for view kind 2, or white.
    static std::uint32_t GetItemNameColor(const SItemInfo& item);
    std::uint32_t GetConnectionAge() const;
    // The connection age at a clock reading already taken (the steps read the clock once).
    std::uint32_t GetConnectionAgeAt(std::uint32_t nowMs) const;
    // The alpha (0..255) of an item that fades between two bounds and back within its period;
    // opaque for an item without an entry, the second bound for a period of 1 or less.
    int GetTransparentItemAlpha(int itemId) const;
    void ResetCharSelectState();
    static int* ClearOptionFlag40(int& value);
    static int* FillDefaultHeadPalette(int& palette, int kind);
    // Empty for an index outside the table.
    std::string GetJobResourceText(int index) const;

    // Job tables. Job ids run 0 to 32000; the tables by job index use the id up to 3950 and
    // the id minus 3950 above it (4001 is index 51). Every text is an owned copy, also those
    // the scripts returned. A failing Lua call leaves its entry at the default.
    static constexpr int kJobIdCount = 32001;
    static constexpr int kJobIndexCount = 28051;
    static constexpr int kLastPlainJobIndex = 3950;
    static constexpr int kAccessoryCount = 2000;
    static constexpr int kWeaponTypeCount = 105;
    static int JobIndex(int job);
    // Every entry "player_clothes.wav", the wooden and metal jobs their own sound.
    void LoadHitWaveNames();
    // The sprite, resource, weapon-folder and palette names by job index, the sex folders,
    // the hair numbers, the accessory names ("ReqAccName"), the weapon sprite names
    // ("ReqWeaponName") and the shield names.
    void LoadJobNameTableKr();
    // The display names ("ReqJobName" for the monster and NPC ranges), the female and
    // message-string names, and the sizes of the skill use-level tables.
    void LoadJobNameTable();

    // The Doram jobs, 4217 to 4221.
    static bool IsDoramJob(int job);
    // A job that exists for the other sex only (a character record holding one is broken).
    static bool IsWrongSexJob(int job, int sex);
    // The base job of a few variant jobs (4117 is 4049; 4183 to 4189 and 4200 their first
    // jobs); any other job itself.
    static int GetOriginalJob(int job);
    // The hair style a style of 0 stands for: 2 to 7 for jobs 1 to 6, else 1.
    static int DefaultHairStyle(int job);
    // The job whose robe sprites a job wears.
    static int GetRobeJob(int job);
    // Monster and NPC job ids: negative, 31 to 999, 1001 to 3998 and 20021 to 31999.
    static bool IsMonsterOrNpcJob(int job);

    // Job classifications. Player jobs are 0 to 30 and 4001 to 5999; NPC sprites 45 to 999
    // and 10001 to 19998.
    static bool IsPcJob(int job);
    static bool IsNpcJob(int job);
    // Monster jobs: 1001 to 3998 and 20021 to 31999.
    static bool IsMonsterJob(int job);
    // The third jobs and their mounts, as the actors group them.
    static bool IsJobSet4054(int job);
    // Whether the job draws a shield sprite for that shield view.
    static bool HasShieldSprite(int job, int shieldView);
    // Whether the job draws this weapon value (all 64 bits compared) from its own weapon-type
    // sprite.
    static bool IsJobWeaponAllowed(int job, std::uint64_t weapon);
    // Whether an attack uses the second attack motion. A weapon value of 105 or more holds
    // item ids (a pair for the assassin jobs), turned into a weapon type first; only two
    // job groups look at the variant (0 or 1).
    bool UsesSecondAttackMotion(int job, int variant, std::uint64_t weapon);
    // Feature 7 for a privileged account.
    bool IsPrivilegedFeature(int feature) const;
    static bool IsSpecialServerMode();
    // True when the text is empty or begins or ends with a blank.
    static bool HasEdgeBlank(std::string_view text);

    // Script look-ups on the main Lua state: the weapon type a weapon id draws as ("id" when
    // the call fails).
    int GetRealWeaponId(int id);

    // Hotkeys of the hotkey script. Pages count from 0 here and from 1 in the script. Page 2
    // keeps reserved indexes (30, 33, 34, 36, 43, 45, 53, 56) that are never shown.
    UserHotKeyInfo GetHotKey(int page, int index);
    // The script's size of the page less its reserved indexes; 0 when the call fails.
    int GetOriginalHotKeyListSize(int page);
    // The script index of a shown position, -1 when it is past the page's list.
    int GetHotKeyIndex(int page, int position);
    // How many reserved indexes lie among the first `count` shown entries of the page.
    static int GetHotKeyReservedCount(int page, int count);
    // Sets the two hotkeys reset at every start; the second call's result.
    bool ResetTheHotKeys();

    // Pets. GetPetAccActName falls back to a fixed accessory action that exists; the others
    // give -1, the "no image" picture or nothing when the script has no answer. The
    // illustration's script is told whether the pet wears an accessory.
    std::string GetPetAccActName(int id);
    int GetPetFood(int id);
    std::string GetPetIllustName_V3(int id, bool accessory);
    int GetPetJTID_by_PetEggITID(int eggItemId);
    std::optional<std::string> GetPetString(int id);

    // Titles: the text of a title (empty when unknown), whether title a sorts before title b
    // by the bytes of their texts, and a whole list sorted that way (each text asked once,
    // equal texts keeping their order).
    std::string GetTitleString(int titleId);
    bool CompareTitleStrings(int a, int b);
    void SortTitleIdsByText(std::vector<int>& titleIds);

    // The first effect of a skill's scripted presentation; -1 when the script has none.
    int GetBeginEffectId(int skillId);
    // The job a job inherits its skills from (the second inheritance table wins when it
    // answers); -1 when neither knows it.
    int GetInheritJob(int job);
    // Whether the first word of a typed text is an emotion word; the script then asks for the
    // emotion itself.
    bool ParseEmotionText(std::string_view text);

    // The own character's sex, 0 or 1 (its cached copy is brought in step first).
    int GetCharSex();
    // Sets the sex and its copy to the value's lowest bit.
    void SetCharSex(int value);

    // Job mappings of the sprite drawing.
    static float GetJobScale(int job);
    static bool IsJobSet19or20(int job, bool second);

    // Pet bands and words: a percentage's band 0..4 (0 outside 0..100), the band of a value in
    // thousandths, a level's band 1..4, and the Korean words for hunger and intimacy.
    static int GetPercentBand(int value);
    static int GetPercentBandOf1000(int value);
    static int GetLevelBand(int value);
    static std::string GetHungerWord(int value);
    static std::string GetIntimacyWord(int value);

    // The item table's view class; -1 for the item ids whose view is never drawn.
    static int GetItemViewClass(int itemId);
    static int GetItemViewClassRaw(int itemId);

    // Sprite path forwarders to the UI resource manager's builders (kind 0 the ".act", 1 the
    // ".spr" name); empty while it does not exist.
    std::string GetRobeActName(int job, int sex, int robe, bool useRobeJob) const;
    std::string GetRobeSprName(int job, int sex, int robe, bool useRobeJob) const;
    std::string GetGlowLayerActName(int jobKey, int sex, int weaponClass, int weaponItem, int glow) const;
    std::string GetGlowLayerSprName(int jobKey, int sex, int weaponClass, int weaponItem, int glow) const;
    std::string GetPlainLayerActName(int jobKey, int sex, int weaponClass, int weaponItem) const;
    std::string GetPlainLayerSprName(int jobKey, int sex, int weaponClass, int weaponItem) const;
    // The resource at the accessory path the builder gives; null when it cannot be loaded.
    CRes* GetResourceByBuiltPath(int kind, int job, int sex, int extra, int viewId) const;
    // An entry of one of the sprite name part tables; empty outside the table. The weapon
    // table is asked with the weapon type the script gives for the id.
    enum class ENameTable { Sex, Accessory, Weapon, Shield, JobWeaponFolder };
    std::string GetNameTableEntry(ENameTable table, int n);
    // "몬스터\<sprite name>.act" / ".spr" of a job when the resource exists, else empty.
    std::string GetMonsterActName(int job) const;
    std::string GetMonsterSprName(int job) const;

    // The frame of a layer animation that runs d/c layer frames per frame of its base (c and
    // d the actions' frame counts) in group `group`, `elapsedMs` after its start; none when
    // the counts do not divide or the frame falls outside the layer's action.
    static std::optional<int> ItemAnimationFrame(
        int baseFrames, int layerFrames, float layerDelay, int group, std::uint32_t elapsedMs);
    // Whether such a layer animates at all: its frame count a multiple of its base's, above it.
    // Callers ask before they read the clock.
    static bool IsItemAnimated(int baseFrames, int layerFrames);
    // The layer's motion for that frame, now, with the frame written to `frame`; null when
    // there is none. Act is the action resource type (frame count, delay, motion).
    template <class Act>
    auto StartItemAnimation(const Act& base, const Act& layer, int action, int group, std::uint32_t startMs,
        int& frame) const -> decltype(&layer.GetMotion(action, 0))
    {
        const int baseFrames = base.GetMotionCount(action);
        const int layerFrames = layer.GetMotionCount(action);
        if (!IsItemAnimated(baseFrames, layerFrames)) {
            return nullptr;
        }
        const std::optional<int> chosen
            = ItemAnimationFrame(baseFrames, layerFrames, layer.GetDelay(action), group, ElapsedSince(startMs));
        if (!chosen) {
            return nullptr;
        }
        frame = *chosen;
        return &layer.GetMotion(action, frame);
    }

    // Actors of the current world: a copy of the actor's values (none without a game mode).
    std::optional<SActorView> GetActorByAid(int aid) const;
    // The chosen buying-store entry: the third selection when set, else the second, else the
    // first.
    int GetBuyingStoreSelection() const;
    // The value of the first {actor id, duration} pair with that actor id; -1 when none.
    int FindPairValue(int key) const;
    void ResetTargetIds();
    // Empties the two spare shortcut entries.
    void ClearByteBlock14();

    // Id predicates.
    static bool IsScaledJob(int job);
    static bool IsJob1285To1287(int job);
    static bool IsJob6001To6016(int job);
    static bool IsJob6048To6052(int job);
    static bool IsJob6018To6052(int job);
    static bool IsJob6001To6052(int job);
    static bool IsJob4190To4193(int job);
    static bool IsJobSet23Only(int job);
    static bool IsJobSet23(int job);
    static bool IsJobSet4211(int job);
    static bool IsPcJobEx(int job);
    // Whether a displayed job is a monster's; false without an actor.
    static bool IsMonsterActor(const SActorView* actor);
    static bool IsSkillId8000Range(int id);
    static bool IsSkillId8200Range(int id);
    static bool IsHiddenNameSkill(int id);
    static bool IsItemId9001To9499(int id);
    static bool IsSpPercentItem(int id);
    // The wear locations of the costume set, and nothing else.
    static bool IsEquipLocationMask(int mask);
    static bool IsItemTypeGroupA(int type);
    // The item types of equipment, which the equipment lists carry and shops sell one at a
    // time: 4, 5, 8, 9 and 11 to 15.
    static bool IsItemTypeGroupB(int type);
    static bool IsItemTypeGroupC(int type);
    static bool IsItemType18(int type);
    // An item slot control's filter: 20, 21 and 22 take their groups, -1 every item, any other
    // value exactly that type.
    static bool ItemTypeMatchesFilter(int type, int filter);
    static bool IsAttackType0Or4(int type);
    bool IsOwnUnitType7Id(int id) const;
    bool IsOwnUnitType8Id(int id) const;
    bool IsOwnUnitType9Id(int id) const;
    bool IsOwnUnitId(int id) const;
    // The id of the own homunculus (kind 0) or mercenary (kind 1); -1 while there is none.
    int CompanionId(int kind) const;
    // The map entry forgets both companions: their ids, present flags and selections.
    void ForgetCompanions();
    // False for guild 0 and while there is no own player actor.
    bool IsOwnGuildId(int guildId) const;
    // With onlyOnline a member whose state is not 0 counts as absent.
    bool IsPartyMember(int aid, bool onlyOnline) const;
    // Whether the own character's status list, which the status packets fill, holds the id.
    static bool IsStatusActive(int statusId);
    static bool HasStatus(int statusId);
    static bool HasStatus107();
    static bool HasStatus29();
    bool HasBuyingStoreItems() const;
    bool HasBuyingStoreItem(int itemId) const;
    // The current map's property values (null when absent): 19, and the numbered ones.
    const int* GetMapProperty() const;
    const int* GetMapProperty7() const;
    const int* GetMapProperty8() const;
    const int* GetMapProperty9() const;
    const int* GetMapProperty15() const;
    const int* GetMapProperty16() const;
    const int* GetMapProperty17() const;
    const int* GetMapProperty18() const;
    // The current world's flags of map properties 9 and 19; false without a game mode.
    bool GetWorldFlagA() const;
    bool GetWorldFlagB() const;
    // The own character's transformation jobs by priority 0..2 (-1 none); other priorities
    // store nothing. The job is that of the highest priority set, -1 when none is.
    void SetOwnDisguiseJob(int job, int priority);
    int GetOwnDisguiseJob() const;
    bool HasCart() const { return m_equipState > 0; }
    bool ChatHidden() const { return m_cmdNoTalkMsg == 1 || m_cmdNoTalkMsg2 == 1; }
    // The ids of actors that keep their emblem window while hidden.
    bool FindIdInSet(int id) const { return m_emblemKeepIds.contains(id); }

    // The image of a status icon, "effect\<file>": the script's name when it gives one, else
    // the built-in table of the icon group (0..4); none when neither names one.
    std::optional<std::string> GetEFSTImgFileName(int statusId, int iconGroup);

    // The talk and monster action tables ("PetTalkTable.xml", "MonsterSkillInfo.xml",
    // "MonsterTalkTable.xml"), read once at start-up. The Korean service's files are stored
    // scrambled; names and texts are unscrambled on copies, so the documents stay as read.
    void LoadXmlTables();
    // action -1 when the monster or skill is not listed; both 0 when the entry lacks one of
    // its two values (loopType is left alone in the first case).
    void GetMonsterSkillInfo(std::string_view monsterName, int skillId, int& action, int& loopType);
    // A finished chat line of a monster of that job in a situation (0..6), empty when the
    // table has nothing for it; `value` names the skill of situations 1..3.
    std::string GetEnemyMonsterTalk(int job, int situation, int value, int speakerAid);
    // One plain text the own pet says, not yet formatted; empty when none.
    std::string GetPetTalk(int petJob, int hungerBand, int situation);
    // "<speaker> : <text>" without the text's leading and trailing tab, with the female word
    // forms when asked; empty when the speaker has no name. At most 255 bytes.
    std::string FormatTalkLine(std::string_view text, int speakerAid, bool femaleForms);
    static std::string ApplyFemaleWordForms(std::string_view text);

    // Start-up tables.
    // Reads "MapInfoTable.scp" into the map property manager. A missing file shows "Load
    // MapInfoTable Failed!" for the Korean service and clears the properties for the others.
    void LoadMapInfoTable();
    // The ten emotion shortcut texts: the message strings 544-547 and 549-554, replaced by the
    // player's own texts from the settings store.
    void LoadEmotionShortcutTexts();
    // The settings key of the player's own texts (values "0" to "9"), which the emotion window
    // writes.
    static std::string EmotionShortcutKey();
    // One of them by row 0-9 (Alt + 1 ... Alt + 9, Alt + 0); empty for another row. The
    // setter ignores other rows.
    const std::string& GetEmotionShortcutText(int row) const;
    void SetEmotionShortcutText(int row, std::string_view text);
    // Whether the account's settings service must be sent the ten texts: true while no texts
    // were loaded from it, or when one of the ten differs from its loaded text byte for byte.
    bool EmotionHotkeysChanged() const;
    void InitPetEmotionTable();
    // The pet emotion code (emotion * 10 + 2) of a hunger band, intimacy band and situation;
    // -1 for an empty cell or indexes outside the table.
    int GetCubeTableValue(int hungerBand, int intimacyBand, int situation) const;
    // pet job * 1000 + situation * 100 + hunger band * 10 + the own sex.
    int GetPetTalkCode(int petJob, int situation, int hungerBand);
    void InitSkillEffectTables();

    // The chat-ban log "ProhibitionLog.gd" in the install root: read at start-up, appended
    // to when a ban is given; lifting a ban changes only the list.
    void ReadProhibitionLog();
    void AddProhibitionLogEntry(int aid, std::uint32_t minutes);
    void RemoveProhibitionLogEntry(int aid, std::uint32_t minutes);
    // Bans of the current server given to the actor's character; -1 when the actor is not in
    // the world.
    int CountProhibitionsOfActor(int aid);
    int CountProhibitionsOfName(std::string_view charName) const;
    // Rewrites the log from the list and writes its text listing "ProhibitionLog.txt";
    // nothing when the list is empty. No flow of the game calls it.
    void WriteProhibitionLog() const;

    // Start-up. Init runs early, before the setup check and the sound system: it records the
    // install folder in the settings store ("QenPath", "PelumePath" for the test server),
    // sets the start values and the connection clock's base. InitAfterAudio runs once the
    // sound manager exists: the item-information and tip-box managers, the tables, the map
    // information, the options and (Korean service) the embedded fonts; false when a font
    // file is missing, after its box, and start-up must end.
    void Init();
    bool InitAfterAudio();
    // Every table in its order; missing files leave their tables empty or at their built-in
    // values, silently. Returns the last load's result.
    bool LoadTables();
    // The message strings, manner words, XML tables, map names and item tables again (the
    // login mode, when the player picks another language).
    void ReloadLanguageTables();
    void ResetOwnCharacterState();
    // Empties the shop, trade, storage, friend and party lists.
    void ResetPlayLists();
    void ClearInventoryAndEquipment();
    // Clear the six selection values of the homunculus / mercenary (target, cell, command and
    // click flags); what their information windows show stays.
    void ClearHomunInfo();
    void ClearMercInfo();
    void ResetBuyingStoreList();
    // Each non-zero flag sets one of the three buying-store selection values to -1: the first
    // flag the third value, the last flag the first value.
    void ClearBuyingStoreSelection(int third, int second, int first);
    void SetAllSkillRangeFlags();
    void OnServerChosen();
    // The connection clock's base: milliseconds of a calendar in Korean time whose months all
    // have 31 days and whose year is the low 8 bits, minus the timer, cut to 32 bits.
    struct SUtcTime {
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int millisecond = 0;
    };
    static int ComputeClockBase(const SUtcTime& utc, std::uint32_t timerMs);

    // Creates the main Lua state (once) and runs the data scripts in their order: data
    // scripts from the data folder, the player's own ("SaveData\...") from the disk.
    void LoadLuaFiles();
    // 105 weapon hit sounds from "ReqWeaponHitWaveName", "_hit_mace.wav" where it gives none.
    void LoadWeaponHitWaveNames();
    // The shadow factor of every job id that "ReqshadowFactor" gives one of 0 or more for.
    void LoadShadowFactors();
    // The navigation scripts of the server kind ("krpri", "krPel" test, "krLoc" other); none
    // when the first is missing.
    void LoadNavigationFiles();
    // Tells the basic-information window and the game mode's gauges that one of the own hit and
    // spell points changed; the open window is left alone while either exceeds its maximum.
    void OnCountersFull();

    // Look-ups over the lists; the guild look-ups work on a copy of the own guild's members.
    bool HasItem(int index) const;
    bool HasShopItem(int index) const;
    bool IsInTradeMySlots(int index) const;
    bool IsTradeMySlotsFull() const;
    // The worn ammunition (index not 0), or an equipment slot of amount 1 holding the index.
    bool IsEquippedIndex(int index) const;
    bool HasUnitId(int id) const;
    // Whether the last cash-shop tab holds the item id.
    bool HasCashShopItem(int id) const;
    bool IsFriendName(std::string_view name) const;
    bool IsLookAlikeFriend(std::string_view name) const;
    bool IsLookAlikeGuildMember(std::string_view name) const;
    bool IsGuildMemberName(std::string_view name) const;
    bool IsGuildMemberAid(int aid) const;
    bool IsGuildMemberCharId(int charId) const;
    // False on the maps listed in m_exceptionMinimapNames.
    bool IsMinimapAllowed() const;
    bool AreCashShopTabsEmpty() const;
    // The map (its key, see MakeMapKey) is in m_indoorRswTable.
    bool IsIndoorMap(std::string_view name) const;
    static bool CheckActorName(std::string_view name);
    // Every sell-list entry is still in the inventory with at least its amount.
    bool IsSellListAvailable() const;
    bool IsItemIdEquipped(int itemId) const;

    // Skill lists. Each is a std::list so that a record never moves while it stays listed:
    // FindSkillTreeEntry's pointer is valid until that skill leaves its list. Look-ups give
    // copies; a missing skill (or a position outside the list) gives the record with id -1.
    // The updates copy level, SP cost, range, upgradable flag and, where the name does not
    // say otherwise, the target type into a listed record, else append the record. A refresh
    // asks the list's skill windows to redraw. Each list that packets fill (own, homunculus,
    // mercenary, guild, extra, item-granted) holds at most kMaxSkillListEntries skills: a full
    // list updates the skills it has and takes no new one.
    static constexpr int kSkillTreeTabs = 3;
    SSkillInfo GetSkillInfo(int skillId) const;
    SSkillInfo GetSkillInfo8000(int skillId) const;
    SSkillInfo GetSkillInfo8200(int skillId) const;
    SSkillInfo GetGuildSkillInfo(int skillId) const;
    SSkillInfo GetSkillInfoGeneral(int skillId) const;
    SSkillInfo GetHomunSkillInfoAt(int n) const;
    SSkillInfo GetMercSkillInfoAt(int n) const;
    SSkillInfo GetGuildSkillInfoAt(int n) const;
    // The chosen use level from the use-level table of the skill's id range.
    int GetAnySkillUseLevel(int skillId) const;
    // True when appended; a listed record keeps its target type.
    bool UpdateGuildSkillInfo(const SSkillInfo& record);
    void UpdateHomunSkillInfo(const SSkillInfo& record, bool refresh);
    void UpdateMercSkillInfo(const SSkillInfo& record, bool refresh);
    // Places the record into the skill tree first (MergeSkillIntoTree), then into the own list.
    void UpdateSkillInfo(const SSkillInfo& record, bool refresh);
    void UpdateSkillInfoKeepType(const SSkillInfo& record, bool refresh);
    // The chosen use level follows a choosable skill's received level unless a lower one is
    // chosen.
    void ClampSkillUseLevel(const SSkillInfo& record);
    // Replaces level, id, SP cost and upgradable flag of the item-granted skill with the same
    // id, or appends the record; true when appended.
    bool AddItemSkill(const SSkillInfo& record);
    // The item-granted skill of that id, or the unknown record (id -1).
    SSkillInfo GetItemSkillInfo(int skillId) const;
    // A tab that lists the skill takes the whole record; else a record whose leading flag
    // (m_valid) is set goes to the extra list, a new one with cell -1 and number A 0. A skill
    // whose use level can be chosen gets the received level as its chosen level unless a
    // lower chosen level above 0 is set.
    void MergeSkillIntoTree(const SSkillInfo& record, bool refresh);
    void UpdateExtraSkillInfo(const SSkillInfo& record, bool refresh);
    // A tab skill moves to the end of its tab, with its learnt level when the server had
    // granted it a higher one (the skill level marks, m_skillRangeMap); any other leaves the
    // own and the extra list (RemoveSkillFromLists).
    void RemoveSkill(int skillId);
    // Stores the two server values in the own list's entry of the skill; false when the skill
    // is not listed.
    bool SetSkillValues(int skillId, int value1, int value2);
    void RemoveSkillFromLists(int skillId);
    // The entry of the skill in the first tab list, in tab order, that holds it; null when
    // none does.
    SSkillInfo* FindSkillTreeEntry(int skillId);
    // Empties the tab and extra lists and asks the skill-tree script ("InitSkillTreeView")
    // for the tabs of the own job's inheritance steps; nothing changes when the script does
    // not know the job.
    void BuildSkillTreeView();
    void RefreshHomunSkillWnd();
    void RefreshMercSkillWnd();
    void RefreshSkillWnds();

    // Shortcut banks: two bars of 36 entries, four pages of nine; the shown page and each
    // bar's page offset choose which nine entries show. Changes are announced to the game
    // mode (message 311 with the entry index and the bar; 36 + n for the two spare entries).
    static constexpr int kShortcutSlots = 36;
    static constexpr int kShortcutPageSlots = 9;
    static constexpr int kShortcutBars = 2;
    static constexpr int kShortcutChangedMsg = 311;
    // Whether the packed entry (SShortcutEntry::Unpack) holds that kind and id, and that level
    // unless the skill's use level cannot be chosen.
    static bool IsShortcutForSkill(std::uint64_t packed, int kind, int id, int level);
    void RefreshGuildSkillShortcuts();
    // Empties every slot of both bars that holds a guild skill, when the player leaves a guild.
    void RemoveGuildSkillShortcuts();
    // The bank index of a slot of the shown nine of bar 0 or 1; other bars the slot itself.
    int GetShortcutSlotIndex(int slot, int bar) const;
    // The keyed value that holds which of the two bars the shortcut bar shows.
    static constexpr int kChosenShortcutSetKey = 10;
    // The bar the shortcut bar shows and its slots use: 1 while that keyed value is set, else 0.
    int ChosenShortcutSet() const;
    // Sets (id not 0) or clears a slot of a bar; setting removes the same skill from the
    // other entries of the shown page (all levels when its level cannot be chosen). A slot or
    // page outside the bank writes nothing.
    void SetShortcutEntry(int kind, int id, int level, int slot, int bar);
    // Entry 0 or 1 of the spare bank; any other number is ignored.
    void SetSpareShortcutEntry(int kind, int id, int level, int entry);
    // Appends a record to the cool-down list; a list of kMaxShortcutCooldowns records drops
    // its oldest first, so that a server that keeps sending cool-downs never grows it.
    void AddShortcutCooldown(SShortcutCooldown record);
    void ClearShortcutSlots();
    void ClearShortcutData();
    // Named shortcut items (slots 0..35, others ignored; value 0 outside them).
    void ClearShortcutItemValues();
    int GetShortcutItemValue(int n) const;
    // A (name, value) pair already on the shown page becomes ("nothing", 0) where it was;
    // then the slot takes the pair, ("nothing", 0) for an empty name.
    void SetShortcutItemName(std::string_view name, int value, int slot);
    void SetShortcutItemValue(int value, int slot);
    // The text of a named shortcut slot; "nothing" for an empty slot and outside 0..35.
    const std::string& GetShortcutItemName(int slot) const;
    // The slot takes the text ("nothing" for an empty one); an equal text on another slot of
    // the shown page becomes "nothing" (its value stays).
    void SetShortcutItemText(std::string_view text, int slot);
    // The texts of the first page (slots 0 to 8) become "nothing".
    void ResetShortcutItemNames();
    // The shown page of the named shortcut slots (0 to 3), within which texts are unique.
    int GetShortcutPage() const { return m_shortcutPage; }
    void SetShortcutPage(int page) { m_shortcutPage = page; }

    // Costume sets: the own worn costume items and those of another character being viewed.
    // The item's worn location chooses up to three slots, each a copy with count 1.
    SItemInfo GetCostumeEquipItem(int slot) const;
    SItemInfo GetViewedEquipItem(int slot) const;
    bool PutCostumeEquipItem(const SItemInfo& item);
    bool SetViewedEquipItem(const SItemInfo& item);
    void ClearCostumeEquipSlots();
    void ClearViewedEquipSlots();
    // The costume item worn at the location goes back to the inventory with the taken-off chat
    // line, and its costume slots are cleared.
    void TakeOffSecondSet(int location);

    // The swap sets: the alternative equipment the player registers, one set for the
    // ordinary and one for the costume locations, and the registered ammunition's inventory
    // index. Slot 15 is the ammunition and never an array index.
    SItemInfo GetSwapSetItem(int slot) const;
    SItemInfo GetSwapCostumeItem(int slot) const;
    bool PutSwapEquipItem(const SItemInfo& item);
    bool PutSwapCostumeItem(const SItemInfo& item);
    void RemoveSwapEquipItem(const SItemInfo& item);
    void RemoveSwapCostumeItem(const SItemInfo& item);
    void ClearSwapSetSlots();
    void ClearSwapCostumeSlots();
    void SetSwapAmmoIndex(int index);
    // The item of that inventory index in the inventory, else among the worn items of the
    // location (the costume set for a costume location); an empty record when none.
    void FindItemByIndex(SItemInfo& out, int index, int location) const;
    bool IsInSwapSets(int index) const;
    // Distinct inventory indexes among the worn records: an item on two slots counts once.
    int CountWornCostumeItems() const;
    int CountWornEquipItems() const;

    // The five attachment slots of the mail being composed; a slot with count 0 is free.
    static constexpr int kMailAttachmentSlots = 5;
    // Merges into a counted slot of the same inventory index, else takes the first free slot
    // (nothing when none is free); then the compose window redraws.
    void AddMailAttachment(const SItemInfo& item);
    void PutMailAttachment(const SItemInfo& item);
    SItemInfo GetMailAttachment(int n) const;
    int CountMailAttachments() const;
    // Every counted slot goes back to the inventory, then the slots and the money are cleared
    // as by ClearMailAttachments.
    void ReturnMailAttachments();
    // Up to `amount` of the first counted slot of that index goes back to the inventory (the
    // amount is held to the slot's count; 0 or less returns nothing).
    void ReturnMailAttachment(int index, int amount);
    // Empties the slots and the money without returning anything (the mail was sent or taken).
    void ClearMailAttachments();

    // Other item and own-character operations.
    // Takes off what is worn at the location (32768: only the ammunition index is cleared).
    // Always true.
    bool UnequipItemAtLocation(int location);
    // The weapon type of two weapons held together: 0 none, 1 and 2 single weapons, 6 an
    // axe and another, 25 to 30 the pairs.
    static int GetWeaponPairClass(int firstItemId, int secondItemId);
    void SetActorTimer(int aid, int durationMs);
    // Kinds 0, 1 and 2; others are ignored.
    void SetOwnLookJob(int value, int kind);

    // Skill presentation. The actors are copies of the source's and the target's values;
    // null means that actor does not exist, and nothing is shown. Without a registered
    // ISkillFxLink nothing is shown either and the launchers answer false.
    // Skills show their reduced effects while the minimal-effect option (the map session's
    // effect-style flag, which "/mineffect" and the map packets set) is exactly 1.
    bool IsMinimalEffectOn() const;
    void PlaySkillHitEffect(int skillId, int hitCount, const SActorView* source, const SActorView* target);
    // The script's description of a hit; true when the script describes the skill.
    bool LaunchScriptTargetEffects(int skillId, int hitCount, const SActorView* source, const SActorView* target);
    // The casting effect and motion of a skill (the script's begin effect first); the
    // property 1..6 picks a variant of the generic casting effect 12.
    void GetSkillCastInfo(int skillId, int& beginEffect, int& motion, int property, int casterJob);
    void GetSkillMotionInfo(int skillId, int& beginEffect, int& motion);
    // The script's description of a skill's use and of a ground placement; true when there
    // is one, so the caller shows nothing of its own.
    bool LaunchScriptSkillEffects(int skillId, int unused, const SActorView* caster, const SActorView* target);
    bool LaunchScriptGroundEffects(int skillId, const SFxPosition& ground);
    // The effect counts a script may ask for in one presentation, and the inheritance steps
    // BuildSkillTreeView walks; larger counts from a broken script are cut there.
    static constexpr int kMaxScriptEffects = 256;
    static constexpr int kMaxInheritSteps = 32;

    // Window notices (only open windows hear them).
    void RefreshHomunInfoWnd();
    void RefreshMerInfoWnd();
    // The HP and SP gauges redraw while the game mode exists and neither value is above its
    // maximum; the basic information window lays itself out again for its height.
    void OnHpSpChanged();
    void RelayoutBasicInfoWnd();
    void RefreshSkillState();
    void RedrawAllWindows();
    void RefreshMessengerGroupWnd();
    void RefreshMessengerAndMembers();
    void RefreshMerchantItemWnd();
    void RefreshMerchantMirrorWnd(int kind);
    void RefreshShopMakeWnd(bool second, int value);
    void RefreshItemStoreWnd();
    void SetEquipState(int value);
    // The window manager's refresh of the item windows.
    void RefreshItemWnd();

    // Trade and equipment. AddTradeItem takes the amount out of the inventory and merges it
    // into a slot with the same index; false (and nothing changed) when all ten are used.
    void SetTradeMyDazo(int value);
    void SetTradeYourDazo(int value);
    bool AddTradeItem(const SItemInfo& item);
    void AddTradeYourItem(const SItemInfo& item);
    // Slots outside 0..9 are ignored.
    void SetEquipSlot(int slot, const SItemInfo& item);
    void SetCostumeSlot(int slot, const SItemInfo& item);
    // The chat line, the slots of the worn location (or the costume set) and one item less in
    // the inventory (ammunition stays).
    void OnItemEquipped(const SItemInfo& item);
    // The item goes back to the inventory and its slots are cleared. Always true.
    bool OnItemUnequipped(int location, int index);
    void SetAmmoIndex(int index);
    // The move-pending flag of the first item with that index in m_itemList, m_storageList or
    // m_cartList.
    void MarkItemFlag(std::list<SItemInfo>& list, int index);
    void ClearItemFlag(std::list<SItemInfo>& list, int index);
    // The new-item mark of every inventory item.
    void ClearAllItemFlags();
    // The item of that index in the inventory, cart or storage is on its way to another list:
    // its mark is set and the item windows are refreshed.
    void MarkInventoryItemMoving(int index) { MarkItemFlag(m_itemList, index); }
    void MarkCartItemMoving(int index) { MarkItemFlag(m_cartList, index); }
    void MarkStorageItemMoving(int index) { MarkItemFlag(m_storageList, index); }
    // The server answered the move of the item of that index (first match in each list).
    void ClearInventoryItemFlag(int index) { ClearItemFlag(m_itemList, index); }
    void ClearCartItemFlag(int index) { ClearItemFlag(m_cartList, index); }
    void ClearStorageItemFlag(int index) { ClearItemFlag(m_storageList, index); }
    // Replaces (amount not 0), erases (amount 0) or appends the item of that index; a new
    // index is refused once the inventory holds kMaxItemListEntries.
    void UpdateInventoryItem(const SItemInfo& item, bool refresh);
    // The inventory items the buying store asks for, into m_mirrorItemList; the sell list
    // keeps those another player buys (price not -1) and that are not worn, at that price.
    void BuildBuyingStoreCandidates();
    void BuildBuyingStoreSellList();
    // The n-th item of m_shopMakeList; an n outside the list is ignored.
    void SetShopItemValue(int n, int value);
    void SetShopItemPrice(int n, int value);
    // The wanted count of the n-th entry of the shop-making list (a buying store's).
    void SetShopItemCount(int n, int count);

    // Window positions, friends and shortcuts.
    void AddWindowPos(int key, int value);
    void SetWindowPos(int key, int value);
    void RemoveWindowPos(int key);
    // A non-empty name renames the friend of that character id, an empty one removes it.
    void RenameOrRemoveFriend(int charId, std::string_view name);
    // 1 when the friend was found; its online state is shown in the chat under "/loginout".
    int SetFriendOnline(int aid, int charId, int online);

    // Setters. The use-level setters ignore ids outside their tables.
    void SetSkillUseLevel(int id, int level);
    void SetSkillUseLevel8000(int id, int level);
    void SetSkillUseLevel8200(int id, int level);
    void SetCharStatus(int x, int y, int dir);
    // The chosen character's record goes into the own values: job (SetOwnJob), character id,
    // base level, the six stats, the counters (each change tells OnCountersFull), money, the
    // experience, job level and points (the status parameters the windows show), the flag
    // byte, the hair style, hair colour and body palette, the three state words (body
    // condition, ailments and option bits), and the rest into m_charValues. Look value 9 is
    // at least 1 for jobs 4001 to 4007. The item window is redrawn.
    void ApplyCharacterRecord(const SCharacterRecord& record);
    // The connection clock: the server's count of milliseconds since login. A local clock
    // behind it moves back at once; one more than 144 ms ahead moves 144 ms later only after
    // four checks in a row.
    void SetLoginTime(std::uint32_t elapsedMs);
    void SyncConnectionTime(std::uint32_t elapsedMs);
    // Appends a sample and gives the integer mean of the last three.
    std::uint32_t AddAverageSample(std::uint32_t value);
    void UpdateMonsterSnap(int withSkill);
    // The text with every '_' a blank, double-byte characters left whole.
    static std::string UnderscoreToBlank(std::string_view source);
    void OnGameModeExit();
    void DropText(std::string text);

    // Skill level marks ({from, to} per skill id, noted by NoteSkillRange) as the skill-tree
    // window shows them.
    void ShowSkillRangeStart(const SSkillEntry& actual, SSkillEntry& shown);
    // out = the mark's from; for the selected skill only once per flag.
    void TakeSkillRangeStart(int& out, int selectedId, int skillId);
    void ClearFirstSkillRangeStart();
    // Called for each skill entry the server sends, before it is stored.
    void UpdateSkillRange(SSkillEntry& entry);
    // The same for a whole skill record (a list entry, a single update or a raise answer): its
    // level is held against the mark and may become the mark's to.
    void UpdateSkillRange(SSkillInfo& record);

    // Small files. The mini-party file holds one "{name,valid,key,value}" line per window
    // position of the own character (a name with a brace is not saved: the reader could not
    // find its entries).
    void SaveMiniPartyInfo() const;
    // Stores an emblem that arrives in its file form (already compressed) in the guild
    // manager's emblem cache, the one writer of emblem files, which names the file by the
    // world so that the emblem reader finds it; for the own guild the guild manager also
    // records the version. Without a guild manager nothing is stored.
    void SaveEmblemFile(std::span<const std::uint8_t> data, int guildId, int version);
    // Gets the shadow, cursor and digit sprites and keeps a reference to each.
    void PreloadCommonSprites();

    // Sprite paths, from the UI resource manager's builders (the Act names the ".act", the
    // Spr names the ".spr" file). The Own variants use the own character's job, sex, head
    // and head palette.
    std::string GetAccessoryActName(int job, int sex, int extra, int viewId) const;
    std::string GetAccessorySprName(int job, int sex, int extra, int viewId) const;
    std::string GetBodyActName(int job, int sex, int costume, int extra) const;
    std::string GetBodySprName(int job, int sex, int costume, int extra) const;
    std::string GetBodyNameFloat(int job, int sex, int costume, float* scale, int extra) const;
    std::string GetBodyPaletteName(int job, int sex, int palette, int costume, int extra) const;
    std::string GetHeadActName(int job, int sex, int* head) const;
    std::string GetHeadSprName(int job, int sex, int* head) const;
    std::string GetOwnHeadActName();
    std::string GetOwnHeadSprName();
    std::string GetHeadPaletteName(int head, int job, int sex, int palette) const;
    std::string GetOwnHeadPaletteName() const;
    std::string GetImfName(int job, int sex, int head) const;
    std::string GetShieldActName(int job, int sex, int shield) const;
    std::string GetShieldSprName(int job, int sex, int shield) const;

    // Item pictures: "유저인터페이스\item\<name>.bmp" with the item's resource name,
    // "아이템\<name>" ("아이템\사과" when the item has none), and the item's action file
    // ("아이템\am_berserkpitcher" when the resource manager has no "<name>.act").
    std::string GetItemIconPath(std::string_view itemIdText, bool identified) const;
    static std::string GetItemIconPathByName(std::string_view name);
    std::string GetItemResName(std::string_view itemIdText, bool identified) const;
    static std::string GetItemActionName(std::string_view name);

    // Map names. The per-map tables are searched with the key MakeMapKey gives: when the
    // last '@' stands at byte 4 or later, the three bytes that begin four bytes before it are
    // removed. Only an exact match counts.
    static std::string MakeMapKey(std::string_view mapName);
    // Longer than 4 bytes: the last three bytes become "rsw".
    static std::string MakeRswName(std::string_view mapName);
    static std::string GetMapDisplayName(std::string_view mapName);
    // "bgm\01.mp3" for a map without an entry.
    std::string GetMusicFileName(std::string_view mapName) const;
    // The map's record, or a record of zeros (4 fog, 9 view-point values) with found false.
    const SMapValueRecord& GetFogParameter(std::string_view mapName, bool& found) const;
    const SMapValueRecord& GetViewPoint(std::string_view mapName, bool& found) const;

    // The own job with the mount or riding body that m_effectState selects.
    int GetDisplayJob() const;
    // The display name of a job: sex 0 (or -1 for a female own character) takes the female
    // name and 99 the message-string name where they exist; empty for an unknown job.
    std::string GetJobName(int job, int sex) const;
    // Keeps the crash report's job line on the own character's display job name; the name is
    // looked up again only when the job or the sex changed.
    void NoteJobForCrashReport();
    static float GetJobMotionValue(int job, int action, int weapon, int variant);

    // Hit sounds: a monster's or NPC's by its weapon (through "GetRealWeaponId"), a player's
    // by its job. Null when the weapon type lies beyond the weapon table; a player job outside
    // the table gives "player_clothes.wav".
    const char* GetHitWaveName(int job);
    const char* GetWeaponHitWaveName(int weaponId);
    static const char* GetEnemyHitWaveName(int element);

    // "ReqWeaponNameByClassNum" for the item's weapon class; empty when the call fails.
    std::string GetWeaponNameByItem(int itemId);
    // 2r + 1 for the script's radius r; else the job's shadow factor, else 1.
    float GetNpcLocationRadius(int job, int useRobeJob);
    // The script's "GetNpcLocationRadius" of a job as it answers; 0 when the call fails.
    int CallNpcLocationRadius(int job);
    // Whether the body is drawn over the rest for that action and frame; true when the
    // script does not answer.
    bool DrawOnTop(int action, int frame, int useRobeJob);

    // Job mappings. The base job of a mounted or otherwise varied job id (any other id is its
    // own base), and the level limits the basic information window shows for a job, from the
    // service's level table.
    static int GetBaseJob(int job);
    int GetMaxBaseLevel(int job) const;
    int GetMaxJobLevel(int job) const;
    // An actor of the world whose object kind is 1, 6 or 12; without one, the NPC job test.
    bool IsNpcKindActor(int aid, int job) const;
    static bool IsNpcObjectKind(int objectKind);
    // The top, middle and bottom headgear views of a drawn character: a bottom view of 331 or
    // 1931 covers the head, which is then not drawn. Only the bottom view decides.
    static bool IsSpecialHeadView(int top, int middle, int bottom);
    // Script predicates; false when the script does not answer. A look value of -1 stands
    // for the own look type 12, the garment.
    bool IsPetAccessory(int itemId);
    bool IsTopLayer(int lookValue);

    // Whether the actor menu may offer to adopt that account's character: the own character
    // of level 70 or more and not of a scaled job, adoption allowed, and the other a party
    // member in the world of level 50 or less, not of a scaled job nor a first job.
    bool CanAdopt(int aid) const;
    // The display name of the current map's world file.
    std::string GetCurrentMapDisplayName() const;
    // True at most once in 5 seconds; the first call is always true.
    bool IsLowHpWarningDue();
    // Ends the held skill key: when its use count (keyed value 2) is not 0, the server is
    // told and the count and the held key are reset.
    void ReleaseHeldHotkey();
    // The 64-bit values kept by key; 0 for a key never set.
    std::int64_t GetKeyedValue(int key) const;
    // The same, nothing for a key never set.
    std::optional<std::int64_t> FindKeyedValue(int key) const;
    void SetKeyedValue(int key, std::int64_t value);

    // Character ids whose names an item link still waits for. The chat window and the window
    // manager hear of a resolved name (message 154) once.
    void AddPendingNameRequest(std::uint32_t charId);
    void ResolvePendingName(std::uint32_t charId, std::string_view name);
    bool IsPendingName(std::uint32_t charId) const { return m_pendingNameIds.contains(charId); }

    // The self-feeding switches (1 on) with their chat notices, and the setting packet the
    // information windows send (setting 3 the homunculus, 2 the pet).
    void SetHomunAutoFeed(std::uint8_t flag);
    void SetPetAutoFeed(std::uint8_t flag);
    void SendHomunAutoFeed(std::uint8_t flag);
    void SendPetAutoFeedSetting(std::uint8_t flag);

    // Stores the own job and brings the item, skill tree, skill list and basic information
    // windows up to date.
    void SetOwnJob(int job);
    // Flag 1 starts the rank list display of the record unless one is waiting; flag 0 ends a
    // waiting one.
    static constexpr int kRankingRecordBytes = 88;
    void SetRankingSchedule(std::uint8_t flag, std::span<const std::uint8_t, kRankingRecordBytes> record);
    // The merchant mirror window's list becomes copies of the inventory items of those
    // indexes, in order; an index not in the inventory adds nothing.
    void SetMirrorItemList(std::span<const std::uint16_t> indexes);

    // Achievements. The server's progress reports update the records; the player pins up to
    // three achievements to the tracker window, each with one display line per objective.
    // Achievements the achievement table does not know are neither tracked nor rewarded. At
    // most kMaxAchievementRecords ids are kept; a report of a further new id is dropped.
    static constexpr int kMaxTrackedAchievements = 3;
    void UpdateAchievementRecord(const SAchievementProgress& progress);
    SAchievementRecord GetAchievementInfo(int id) const;
    // The two records completed last (by completion time, the lower id on a tie); an output
    // is written only when such a record exists.
    void GetLatestAchievements(int& secondLatest, int& latest) const;
    // Untracks a tracked achievement (false when none remain, and the tracker closes), or
    // tracks it: false when three are tracked already (with a chat notice) or the table does
    // not know it.
    bool ToggleTrackedAchievement(int id);
    void RefreshTrackedAchievement(int id);
    // The achievement's reward title when it has one not yet earned, else -1; the earned
    // titles stay ordered by their texts.
    int AddRewardTitle(int id);
    static void AddUniqueValue(std::vector<int>& values, int value);
    // The local calendar date of a moment (seconds since 1970; a negative one counts as 0).
    static void SplitDate(std::int64_t time, int& year, int& month, int& day);

    // The replay snapshot's member records (party members and friends): kind, account id,
    // character id, role, online state, job, name and map name; the rest is not stored.
    // Decoding gives the bytes consumed, or -1 when the bytes do not begin a member record;
    // names keep at most 259 bytes. A list block appends its records to the list as it
    // stands, until the list holds `bound` members (the live lists' bound); a record that
    // cannot be decoded is appended empty and ends the block.
    static std::vector<std::uint8_t> EncodeReplayMember(const SMemberInfo& member);
    static int DecodeReplayMember(std::span<const std::uint8_t> bytes, SMemberInfo& member);
    static std::vector<std::uint8_t> EncodeReplayMemberList(const std::list<SMemberInfo>& members);
    static void ReadReplayMemberList(
        std::span<const std::uint8_t> payload, std::list<SMemberInfo>& members, std::size_t bound);
    // The section that is always empty, and its reader, which does nothing.
    static std::vector<std::uint8_t> MakeReplayEmptySection();
    static int ReadReplayEmptySection(std::span<const std::uint8_t> data);
    // One of the three skill lists as the skill list packet that opens a recording: 0x010F
    // the own, 0x0235 the homunculus', 0x029D the mercenary's list; empty for any other id.
    // At most as many records as the packet's 16-bit length can count.
    std::vector<std::uint8_t> MakeReplaySkillListPacket(int packetId) const;
    // The state packet (0x0983) of the equipment-window state value.
    std::vector<std::uint8_t> MakeReplayStatePacket() const;
    // Item records (tagged form) appended to a list until it holds `bound` records, and filling
    // the slots of a ten-slot set from slot 0 on (at most ten; later slots keep their records).
    // A record that cannot be decoded is taken as an empty record and ends the block.
    static void ReadReplayItemList(
        std::span<const std::uint8_t> payload, std::list<SItemInfo>& items, std::size_t bound);
    static void ReadReplayItemSlots(std::span<const std::uint8_t> payload, SlotSet& slots);
    // A bank of shortcut entries as the replay stores it: seven bytes each (kind, 32-bit id,
    // 16-bit level). Reading copies the payload over the bank's encoding, so a short payload
    // changes the first entries only and a long one is cut.
    static std::vector<std::uint8_t> EncodeReplayShortcuts(std::span<const SShortcutEntry> entries);
    static void DecodeReplayShortcuts(std::span<const std::uint8_t> payload, std::span<SShortcutEntry> entries);

    // The replay snapshot's sections: each writer gives its section's bytes; each reader
    // restores what the bytes hold and gives -1 (nothing changed) for empty bytes or another
    // first block, else the position after the end block or the data's length without one.
    // The character and status sections: own values, statistics, look and settings.
    std::vector<std::uint8_t> MakeReplayCharacterSection() const;
    int ReadReplayCharacterSection(std::span<const std::uint8_t> data);
    // Refreshes the item window once it is read.
    std::vector<std::uint8_t> MakeReplayStatusSection() const;
    int ReadReplayStatusSection(std::span<const std::uint8_t> data);
    // The quest manager's ongoing quests; restoring empties them first.
    std::vector<std::uint8_t> MakeReplayQuestSection() const;
    int ReadReplayQuestSection(std::span<const std::uint8_t> data);
    // Party values and texts, the party member list and the friend list (appended to).
    std::vector<std::uint8_t> MakeReplayPartySection() const;
    int ReadReplayPartySection(std::span<const std::uint8_t> data);
    // The traded amounts, the thirteen item lists (appended to) and six ten-slot sets. The
    // swap sets, the swap ammunition and the mail attachments are not stored.
    std::vector<std::uint8_t> MakeReplayItemSection() const;
    int ReadReplayItemSection(std::span<const std::uint8_t> data);
    std::vector<std::uint8_t> MakeReplayCompanionSection() const;
    int ReadReplayCompanionSection(std::span<const std::uint8_t> data);
    // The memorial dungeon; its window opens once it is read when the state is 1.
    std::vector<std::uint8_t> MakeReplayDungeonSection() const;
    int ReadReplayDungeonSection(std::span<const std::uint8_t> data);
    // The entry-queue manager and its windows (through the entry-queue link).
    std::vector<std::uint8_t> MakeReplayEntryQueueSection() const;
    int ReadReplayEntryQueueSection(std::span<const std::uint8_t> data);
    // The first shortcut bank and the two spare entries, each cleared before it is copied.
    std::vector<std::uint8_t> MakeReplayShortcutSection() const;
    int ReadReplayShortcutSection(std::span<const std::uint8_t> data);
    // Sets the state as a finished login leaves it, before a replay's sections are restored.
    bool PrepareReplayPlayback();

    // 1. Skill windows and the first options.
    int m_isSimpleSkillWnd = 0;
    int m_bShowSkillDescript = 0;

    // 2. Chosen skill use levels and the two skill effect tables.
    std::vector<int> m_skillUseLevels;
    std::vector<int> m_skillEffectA;
    std::vector<int> m_skillEffectB;
    std::vector<int> m_skillUseLevels10000;
    std::vector<int> m_skillUseLevels8000;
    std::vector<int> m_skillUseLevels8200;

    // 3. Window values, chat and logs.
    std::list<SWindowPos> m_windowPosList;
    std::uint8_t m_canDragWnd = 0;
    std::string m_accountName;

    // 4. Own account and character.
    int m_loginTime = 0;
    std::array<char, 16> m_mapName {};
    int m_sampleAverage = 0;
    std::array<std::uint8_t, 64> m_charNameMasked {};
    int m_sex = 0;
    std::optional<std::pair<int, int>> m_crashReportJob; // the display job and sex it shows
    int m_head = 0;
    int m_bodyPalette = 0;
    int m_headPalette = 0;
    int m_accessoryBottom = 0;
    int m_accessoryTop = 0;
    int m_accessoryMid = 0;
    int m_robe = 0;
    std::uint8_t m_useNewDrawOrder = 0;
    int m_effectState = 0;
    int m_posX = 0;
    int m_posY = 0;
    int m_isShowWhisperWnd = 0;
    int m_isPlayWhisperOpenSound = 0;
    int m_isShowWhisperWnd_Friend = 0;
    int m_isItemSnap = 0;
    int m_monsterSnapOn_Skill = 0;
    int m_monsterSnapOn_NoSkill = 0;

    // 6. Texts and the own status.
    std::array<std::string, 25> m_texts;
    std::uint8_t m_bMouseExclusive = 0;
    int m_accountId = 0;
    std::array<int, 3> m_ownDisguiseJobs { -1, -1, -1 };
    std::set<int> m_emblemKeepIds;
    int m_charId = 0;
    int m_job = 0;
    int m_charCount = 0; // the account's characters, kept by the login mode for its windows
    int m_ammoIndex = 0;
    int m_isMonsterSnapNoSkill = 0;
    int m_clockBase = 0;

    // 7. Item lists, the buying store's item ids and the cash-shop tabs.
    using ItemList = std::list<SItemInfo>;
    ItemList m_itemList; // the inventory
    ItemList m_shopItemList; // the open NPC shop's goods
    ItemList m_purchaseList; // chosen to buy from the NPC shop
    ItemList m_spareItemList;
    ItemList m_sellList; // chosen to sell to the NPC shop
    ItemList m_storageList;
    ItemList m_cartList;
    ItemList m_merchantItemList; // another player's vending shop
    ItemList m_mirrorItemList; // the cart while the own shop is set up
    ItemList m_myShopItemList; // the own open vending shop
    ItemList m_merchantPurchaseList; // chosen to buy from another player's shop
    ItemList m_shopMakeList; // being put on sale in the own shop
    ItemList m_pendingPurchaseList; // the merchant purchase as sent
    // The item slots of the own selling shop (3..13) and buying shop (2..5) being made.
    int m_sellShopSlotCount = 0;
    int m_buyShopSlotCount = 0;
    std::vector<int> m_buyingStoreItems;
    std::array<ItemList, kCashShopTabCount> m_cashShopTabs;

    // The transparency range of an item: two bounds and a period in milliseconds.
    struct STransparentItem {
        int first = 0;
        int second = 0;
        int periodMs = 0;
    };
    std::map<int, STransparentItem> m_transparentItemInfo;
    std::vector<std::string> m_jobSpriteNamesAlt;
    // The character-creation defaults: five choices 0..11 and twelve further values.
    struct SMakeCharDefaults {
        std::array<int, 5> choices {};
        std::array<int, 12> values {};
    };
    SMakeCharDefaults m_makeCharDefaults;

    // 8. Party and friends.
    std::list<SMemberInfo> m_partyList;
    std::list<SMemberInfo> m_friendList;
    std::string m_partyName;
    // The party's three settings, as the party setting window shows them: experience sharing,
    // item pick-up and item distribution.
    std::array<int, 3> m_partySettings {};
    // Set while the current map forbids making parties.
    int m_partyForbiddenMap = 0;
    // The own skill list (the skill-list packet fills it, one record at a time).
    std::list<SSkillInfo> m_skillInfoList;
    // The skill-tree tabs' entries, filled by the skill-tree script (c_AddSkillList).
    std::array<std::list<SSkillInfo>, 3> m_skillTreeLists;
    // The chat-window settings script's windows: tabs of the main chat window (tab state
    // "On") and separate sub windows, each by the index it was given in its map.
    std::map<int, SSubChatWndSetting> m_subChatTabSettings;
    std::map<int, SSubChatWndSetting> m_subChatWndSettings;
    std::map<int, std::pair<int, int>> m_skillRangeMap; // id -> {from, to}
    std::map<int, std::uint8_t> m_skillRangeFlags;
    std::list<int> m_idList;

    // 9. Equipment and trade slot sets.
    SlotSet m_equipSlots;
    SlotSet m_viewEquipSlots;
    SlotSet m_costumeSlots;
    SlotSet m_viewCostumeSlots;
    SlotSet m_tradeMySlots;
    SlotSet m_tradeYourSlots;
    int m_tradeMyDazo = 0;
    int m_tradeYourDazo = 0;

    // 10. Reference tables. The pointers of the '#'-tables point into m_textTableBuffers.
    std::vector<SChatCommand> m_chatCommands;
    std::vector<std::pair<const char*, const char*>> m_mp3NameTable; // world file, music file
    std::vector<SMapValueRecord> m_fogParameterTable;
    std::vector<SMapValueRecord> m_viewPointTable;
    std::vector<const char*> m_indoorRswTable;
    std::vector<std::string> m_exceptionMinimapNames;
    std::vector<SChatCommand> m_commandListCommands;
    std::vector<SWindowShortcut> m_commandListWindows;
    std::vector<const char*> m_commandListKeyLabels;
    MapPosByName m_mapPosByName;
    std::vector<MapPosByName> m_mapPosGroups;
    std::map<int, SMapPosRect> m_mapPosGroupBounds;
    bool m_worldMapScaled = false;
    int m_mapPosGroupCount = -1;
    // The job tables (see LoadJobNameTable and LoadJobNameTableKr) and the hit sounds.
    std::vector<std::string> m_jobNames; // by job id
    std::map<int, std::string> m_jobNamesFemale;
    std::map<int, std::string> m_jobNamesAlt; // asked with sex code 99
    std::vector<std::string> m_jobSpriteNames; // by job index, as the three below
    std::vector<std::string> m_jobWeaponFolderNames;
    std::vector<std::string> m_jobPaletteNames;
    std::vector<std::string> m_hitWaveNames;
    std::array<std::string, 2> m_sexFolderNames; // 0 female, 1 male
    std::array<std::string, 33> m_hairNumberMale;
    std::array<std::string, 33> m_hairNumberFemale;
    std::array<std::string, 11> m_hairNumberExtraMale;
    std::array<std::string, 11> m_hairNumberExtraFemale;
    std::vector<std::string> m_accessoryNames; // by accessory view id
    std::vector<std::string> m_weaponSpriteNames; // by weapon type
    std::array<std::string, 5> m_shieldNames;
    std::vector<std::string> m_weaponHitWaveNames; // by weapon type
    std::map<int, float> m_shadowFactors; // by job id, only the factors of 0 or more

    float m_statusScale = 0.0f; // set when the own character's values are reset
    // The equipment-window state value (status 673): above 0 while the character has a cart.
    int m_equipState = 0;
    int m_connTimeMisses = 0; // clock checks in a row that found the connection clock ahead
    std::list<std::uint32_t> m_recentSamples; // the last three, for m_sampleAverage
    std::array<int, 6> m_homunStatus {};
    std::array<int, 6> m_mercStatus {};
    struct SBuyingStoreState {
        std::vector<SItemInfo> records;
        std::array<int, 2> counters {};
        std::array<int, 3> selection { -1, -1, -1 };
    };
    SBuyingStoreState m_buyingStore;
    int m_dir = 0; // the own facing direction, beside m_posX and m_posY
    std::array<std::string, 36> m_shortcutItemNames; // four pages of nine
    int m_shortcutPage = 0;
    // The keyboard side: the chat channel of chat macros (1 party, 2 guild, 3 clan, other
    // values normal chat), the ground-cell highlight switch, and whether the player has a
    // homunculus or a mercenary (1 while it has; their actor ids are in m_homun and m_merc;
    // 32-bit words, as the replay snapshot carries them).
    int m_chatChannel = 0;
    int m_cellHighlight = 0;
    int m_hasHomun = 0;
    int m_hasMerc = 0;
    std::list<int> m_skillRangeQueue; // skill ids whose marks are to be removed

    // 11. Options and game-mode state.
    TableBufferList m_textTableBuffers;
    int m_isFogOn = 0;
    int m_isNoCtrl = 0;
    int m_isEffectOn = 0;
    int m_bMakeMissEffect = 0;
    // Whether the graphic settings open by themselves on a machine with little memory: the
    // install's registry switch of the same name, read at Init.
    std::uint8_t m_bAutoOpenDetailWindowIfLowMemory = 1;
    // The command switches (the chat commands that turn something on or off).
    int m_cmdAura = 0;
    int m_cmdAura2 = 0;
    int m_cmdNoShift = 0;
    int m_cmdShowName = 0;
    int m_cmdSkillFail = 0;
    // The chat-hiding switches ("/notalkmsg", "/notalkmsg2"): while either holds 1, the chat
    // lines of other speakers stay out of the chat window; the second also hides clan chat.
    int m_cmdNoTalkMsg = 0;
    int m_cmdNoTalkMsg2 = 0;
    int m_cmdQuickSpell = 0;
    int m_cmdQuickSpell2 = 0;
    int m_cmdNoTrade = 0;
    int m_cmdWindow = 0; // "/window": windows snap to each other and to the screen's edges
    int m_cmdLoginOut = 0;
    int m_cmdShopping = 0;
    int m_cmdStateInfo = 0;
    int m_cmdMonsterHp = 0;
    // Whether the cash-shop icon (window 190), the mileage window (267) and the roulette icon
    // (268) are shown: "/cashshop", "/tarnpc" and "/roulette" flip them, the window factory
    // and the mileage window's update show the windows by them. Shown at start.
    int m_cmdCashShop = 1;
    int m_cmdTarnPc = 1;
    int m_cmdRoulette = 1;
    int m_cmdQuake = 0;
    int m_cmdMsg2861 = 0;
    int m_cmdMinEffect = 0;
    int m_cmdMable = 0;
    // What chose the service settings file; at most 23 bytes.
    std::string m_launchTag;
    int m_maxBaseLevel = 0;
    int m_maxBaseLevel3rd = 0;
    int m_maxBaseLevelExtend2 = 0;
    int m_maxBaseLevelUpperJob = 0;
    int m_maxBaseLevelHomun = 0;
    int m_maxJobLevelNovice = 0;
    int m_maxJobLevelSuperNovice = 0;
    int m_maxJobLevelBase = 0;
    int m_maxJobLevel2nd = 0;
    int m_maxJobLevel3rd = 0;
    int m_maxJobLevelExtend2 = 0;
    int m_maxJobLevelUpperJob = 0;
    int m_maxBaseLevelDoram = 0;
    int m_maxJobLevelDoram = 0;
    std::array<int, 17> m_levelAuras {};
    // The generation of the level and job auras: an actor whose aura byte holds it shows its
    // aura already. Never 0, which the actors use for "none shown".
    std::uint8_t m_auraGeneration = 1;
    // Open until the settings script says otherwise; a failed look-up leaves it open.
    std::uint8_t m_isDoramMakeable = 1;
    int m_isPartyLeader = 0;
    int m_lowMemory = 0;
    int m_startTick = 0;
    int m_onHoUserAI = 0;
    int m_onMerUserAI = 0;

    // 12. Late members.
    std::unique_ptr<CLuaBridge> m_luaBridge; // the main Lua state, made at start-up
    CLuaBulkCall* m_optionLoad = nullptr; // the guarded option look-up while LoadOptionInfo runs
    std::uint8_t m_bShowBattleFieldIcon = 0;
    std::uint8_t m_bLockMouse = 0;
    int m_channelCopId = 0;
    std::uint8_t m_bLockItemDropFromItemWnd = 0;
    std::uint8_t m_noWarningPriceCheck = 0;
    // The own shops' sale sound switch (1: every sale plays the steal sound): the own-shop
    // windows' sound box turns it over and the options file keeps it.
    std::uint8_t m_noSoundEffectInItemSellWnd = 0;
    int m_initTime = 0;
    std::uint8_t m_bGuildMemberListSort = 0;
    std::uint8_t m_bBlockPrivateTab = 0;
    std::uint8_t m_bItemDefaultSort = 0;
    std::uint8_t m_bItemAscendingOrder = 0;
    std::uint8_t m_bItemDescendingOrder = 0;
    // The inventory's capacity beyond 100 that the server grants (0 to 100); the bonus offer
    // adds it to 100 and 110. Cleared at each login.
    std::int32_t m_inventoryExpansion = 0;
    // The favourite tab is sorted by type rank and name (its sort button); not saved, cleared
    // at each login.
    std::uint8_t m_favoritesSorted = 0;
    // While set, Ctrl + double click puts equipment into the swap set.
    std::int32_t m_swapEquipmentOption = 0;
    std::uint8_t m_bShowMenuIcon = 0;
    int m_isFarOutdoorView = 0;
    // The emblem-frame option (1: guild emblems are drawn in a frame), which the graphic
    // settings window and the emblem border command turn.
    int m_msg3526Option = 0;
    int m_bExtendDamage = 0;
    int m_bShowMapName = 0;
    // Showing an item's description also opens the comparison window with the worn item.
    std::uint8_t m_bItemCompare = 0;
    std::vector<int> m_newTitleIds;
    // The memorial dungeon window's place, kept in the saved layout: the window writes its x and
    // y here when it moves or the map changes, and is made there again while both are not
    // negative.
    int m_memorialDunWndX = 0;
    int m_memorialDunWndY = 0;
    // Flags the window factory keeps for a few windows: open flags it sets when it makes them,
    // and the shown state it gives the camera-information window (the cash-shop icon, the
    // mileage window and the roulette icon are shown by their command switches).
    int m_isMemorialDunWndOpen = 0;
    int m_isPartyBookingWndOpen = 0;
    // The party advertisements received and the booking alarm's filters.
    CPartyBookingList m_partyBookingList;
    int m_isStoreSearchWndOpen = 0;
    // The PC-cafe mileage as the last mileage message gave it (the elapsed seconds as the
    // mileage window counts them down), kept across map changes.
    struct SMileage {
        bool active = false;
        int points = 0;
        int elapsedSeconds = 0;
        int background = 1;
    } m_mileage;
    int m_showCameraInfo = 0;

    // The display devices' modes, read by the graphics settings.
    std::vector<plat::DisplayMode> m_displayModes;
    // The options whose owners (sound manager, skin manager, window manager) do not exist
    // yet, held so that they are saved as they were read.
    struct SHeldOptions {
        int effectVolume = 100;
        int bgmVolume = 100;
        int bgmTargetVolume = 100;
        std::string skinName = "<Basic Skin>";
        bool canSetChatMode = true;
    };
    SHeldOptions m_heldOptions;

    // 13. The world, own units and pet, and the tables of the talk and the pets.
    std::string m_worldName; // the world server chosen at login
    // Set by the login when it hands over to the game mode; the first map entered clears it.
    bool m_firstMapAfterLogin = false;
    // Set once the game mode has entered a map; the login's steps and a move within the map clear
    // it. While it is clear the map-type packet starts the own status effects again.
    bool m_mapEntered = false;
    int m_mapNumber = 0; // the current map's number
    SMapSessionValues m_mapSession;
    int m_sexCached = 0;
    int m_petAid = 0; // the own pet's id, 0 while there is none
    std::array<int, 2> m_petStateIds { -1, -1 };
    std::vector<std::pair<int, int>> m_actorDurations; // {actor id, duration}, oldest first (kMaxActorDelays)
    std::array<SShortcutEntry, 2> m_spareShortcuts;
    std::array<std::string, 10> m_emotionShortcutTexts;
    // The emotion shortcut texts as the account's settings service gave them: none until a
    // load applied them, then ten.
    std::vector<std::string> m_loadedEmotionTexts;
    using PetEmotionTable = std::array<std::array<std::array<int, 7>, 5>, 5>;
    PetEmotionTable m_petEmotionTable {};
    XMLNode m_petTalkDoc;
    XMLNode m_monsterSkillDoc;
    XMLNode m_monsterTalkDoc;
    std::mt19937 m_talkRandom; // seeded at start-up with the clock
    std::vector<ProhibitionLogEntry> m_prohibitionLog;
    int m_lastCountedCharId = 0;
    bool m_equipExtraPanel = false;

    // 14. Skill lists, shortcut banks, swap sets and mail attachments. The own skill list is
    // m_skillInfoList and the tab lists are m_skillTreeLists.
    std::list<SSkillInfo> m_guildSkillList; // 10000..10019
    std::list<SSkillInfo> m_homunSkillList; // 8000..8044
    std::list<SSkillInfo> m_mercSkillList; // 8200..8241 and 8400..8442
    std::list<SSkillInfo> m_extraSkillList; // own skills in no tab
    using ShortcutBank = std::array<SShortcutEntry, kShortcutSlots>;
    std::array<ShortcutBank, kShortcutBars> m_shortcutBanks {};
    std::array<int, kShortcutBars> m_shortcutBarPages {}; // each bar's page offset
    std::array<int, kShortcutSlots> m_shortcutItemValues {}; // beside m_shortcutItemNames
    std::list<SShortcutCooldown> m_shortcutCooldowns;
    // The icon places of the shortcut bar and the quick-slot window (see SIconPlace).
    std::vector<SIconPlace> m_shortcutIconPlaces;
    std::vector<SIconPlace> m_quickSlotIconPlaces;
    // The skills items grant for one use (AddItemSkill).
    std::list<SSkillInfo> m_itemSkills;
    SlotSet m_swapSlots;
    SlotSet m_swapCostumeSlots;
    int m_swapAmmoIndex = 0;
    std::array<SItemInfo, kMailAttachmentSlots> m_mailAttachments;
    std::uint16_t m_mailAttachmentValue = 0; // reported with the attachments, shown by the compose window
    std::int32_t m_lastMailPageValue = 0; // the page value of the last mail-list request
    std::array<int, 3> m_ownLookValues {};

    // 15. Late own values and small operations.
    int m_baseLevel = 0; // status parameter 11
    int m_dispatcherValue = 0; // the packet dispatcher's own value; 0 forbids adoption
    int m_heldKeyCode = 0; // the key that holds a skill, 0 when none
    int m_lastKeyPressed = 0; // the virtual key of the last key-down the hotkeys saw
    // The letter shortcuts of the shortcut bar act while the first switch is set and the second
    // clear.
    std::uint8_t m_letterShortcutOn = 0;
    std::uint8_t m_letterShortcutBlocked = 0;
    std::uint8_t m_loginWndShown = 0; // the login mode has shown its login window
    std::map<int, std::int64_t> m_keyedValues;
    std::optional<std::uint32_t> m_lastLowHpWarningMs; // none before the first warning
    std::set<std::uint32_t> m_pendingNameIds;
    std::uint8_t m_homunAutoFeed = 0; // the homunculus information window's self-feeding box
    std::uint8_t m_petAutoFeed = 0;
    // The own setting switches the server reports: whether others may view the own equipment
    // (the one "/eqopen" toggles) and the second setting switch.
    int m_equipOpenSwitch = 0;
    int m_secondSettingSwitch = 0;
    // The other character whose equipment the equipment window shows in its view mode; its
    // items are m_viewEquipSlots and m_viewCostumeSlots.
    SViewedCharacter m_viewedChar;
    int m_rankingScheduleId = 0; // the rank list display's schedule id, 0 before the first
    std::map<int, SAchievementRecord> m_achievements;
    SAchievementSummary m_achievementSummary;
    std::vector<TrackedAchievement> m_trackedAchievements; // in the order tracked
    std::vector<int> m_earnedTitles; // ordered by title text
    std::int32_t m_ownTitleId = 0; // the title the own character wears (the equipment window shows it)
    SStoreSearchState m_storeSearch; // the store search packets fill it, its window reads it
    SPlayValues m_play;
    // The shops' own values: the point shop's two balances, and whether the account came in
    // through the Sorvik portal (set at login).
    std::int32_t m_pointBalance = 0;
    std::int32_t m_secondBalance = 0;
    int m_isPortalAccount = 0;

    // 16. Values the replay snapshot carries that no other part of the client state holds.
    SOwnStatusValues m_own;
    SHomunValues m_homun;
    SMercValues m_merc;
    SPetValues m_pet;
    // The companions' blocks as their windows and gauges show them; the packet handlers and the
    // replay snapshot fill them.
    SHomunInfo m_homunInfo;
    SMercInfo m_mercInfo;
    SCompanionAiState m_companionAi;
    SPetInfo m_petInfo;
    SMemorialDungeonValues m_memorialDungeon;
    // The invitation switch that "/accept" and "/refuse" ask for (1: invitations refused), as
    // the server last confirmed it; the replay snapshot keeps it.
    std::uint8_t m_refuseInvitations = 0;
    int m_partyMemberValue = 0; // set by the party member list packets
    std::string m_partySecondText;
    std::array<int, 6> m_loginProgressFlags {}; // all 1 once the login has finished
    std::array<int, 3> m_loginResetValues {}; // 0 once the login has finished

    // 17. The login's account and session values and the chosen character's own values.
    SLoginValues m_login;
    SCharacterValues m_charValues;

    // 18. The second storage's access, the guild storage log and the own elemental (its gauge's
    // block, which its packets and the replay snapshot fill).
    SStorageAccess m_storageAccess;
    SGuildStorageLog m_guildStorageLog;
    SElementalInfo m_elementalInfo;

private:
    // The 299 command words, sorted, with the current texts of the messages among them.
    void BuildChatCommandWords();
    static void WearInSlots(SlotSet& slots, const SItemInfo& item);
    static void ClearSlots(SlotSet& slots);
    static SItemInfo SlotCopy(const SlotSet& slots, int slot);
    // The ammunition state icon is shown while either the worn or the registered ammunition
    // is set.
    void UpdateAmmoIcon();
    // Takes the item worn at the location's first slot of the set back into the inventory with
    // its taken-off line; nothing when the first slot is not 0..9 or holds nothing.
    void ReturnWornItem(SlotSet& slots, int location);
    // "<full name> has been taken off" as a chat line of the equipment kind.
    void ChatTakenOff(const SItemInfo& item) const;
    // The chat kind of the lines of equipment put on or taken off: the chat tabs show or hide
    // them by their option of that kind, apart from public chat (kind 1).
    static constexpr int kEquipChatKind = 6;
    // Appends to the extra list, outside the tree's cells (cell -1, number A 0).
    void AppendExtraSkill(const SSkillInfo& record);
    void RefreshEquipItemPanel();
    // The registered link when the script describes the skill ("HaveSkillEffectInfo"), after
    // playing the wave that `waveFunction` names; null otherwise.
    ISkillFxLink* ScriptDescribesSkill(int skillId, const char* waveFunction);
    // A script's effect count held to kMaxScriptEffects, with one log line when cut.
    static int CapScriptEffectCount(const char* function, int skillId, int count);
    // The swap set's slots of a location are emptied; the panels redraw.
    void RemoveSwapSlots(SlotSet& slots, int location);
    int ReadOptionInt(const char* function, const char* key, int fallback);
    float ReadOptionFloat(const char* function, const char* key, float fallback);
    std::string ReadOptionString(const char* function, const char* key, std::string_view fallback);
    static std::uint32_t ElapsedSince(std::uint32_t startMs);
    // One of the texts of `first` and its later siblings of the same name, at random; empty
    // when there is none.
    std::string PickText(XMLNode* first);
    std::string MonsterFileName(int job, const char* extension) const;
    const int* CurrentMapProperty(int property) const;
    const char* WeaponHitWave(int weapon) const;
    void LoadLanguageTables();
    void LoadTransparentItems();
    void SetMapPosTables(SMapPosTables&& tables);
    SMapPosTables TakeMapPosTables();
};

extern CClientState g_clientState;
