// Look-ups over the lists, the trade and equipment notices, the connection clock, the skill
// level marks and the small setters that tell an open window to refresh itself.
#include "state/clientstate.h"

#include "gamedata/formatmsg.h"
#include "gamedata/itemtexttables.h"
#include "gamedata/serverlistlimits.h"
#include "platform/clock.h"
#include "state/clientstatehooks.h"
#include "state/clientstatesupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kExchangeWnd = 31;
constexpr int kFriendWnd = 34;
constexpr int kRefreshMsg = 23;
constexpr int kUpdateMsg = 60;
constexpr int kAmmoStateIcon = 695;
constexpr std::uint32_t kEquipColor = 0xc8ff00;
constexpr std::uint32_t kUnequipColor = 0x0000ff;
constexpr std::uint32_t kFriendColor = 0xffff00;
constexpr int kEquippedMsg = 170;
constexpr int kUnequippedMsg = 171;
constexpr int kFriendOnlineMsg = 1042;
constexpr int kFriendOfflineMsg = 1041;
constexpr int kRemoveFriendModeMsg = 176;
// Clock checks allow the connection clock this far ahead before they count a miss.
constexpr std::uint32_t kClockSlackMs = 144;
// The misses must follow one another: SyncConnectionTime resets its count on a check within the
// slack and whenever it moves the start time.
constexpr int kClockMissesToMove = 4;
constexpr std::size_t kAverageSamples = 3;
constexpr int kNoticeChatKind = 1;

void SendToWindow(int windowId, int message)
{
    if (ClientStateHooks().sendWindowMsg) {
        ClientStateHooks().sendWindowMsg(windowId, message, 0);
    }
}

// Sends nothing when the hook is unset, so the setters below still change their state when no
// window layer is attached.
void Notify(EStateWindow window, int message, int value = 0)
{
    if (ClientStateHooks().notifyWindow) {
        ClientStateHooks().notifyWindow(window, message, value);
    }
}

void RedrawWindows()
{
    if (ClientStateHooks().redrawAll) {
        ClientStateHooks().redrawAll();
    }
}

bool GameModeExists()
{
    // An unset hook counts as no game mode, and the test on the left keeps an empty function from
    // being called.
    return ClientStateHooks().hasGameMode && ClientStateHooks().hasGameMode();
}

void ChatLine(const std::string& text, std::uint32_t color)
{
    if (ClientStateHooks().addChatLine) {
        ClientStateHooks().addChatLine(text, kNoticeChatKind, color);
    }
}

std::string FullName(const SItemInfo& item)
{
    // Without the naming hook the chat lines show the item's id text instead of a full name.
    return ClientStateHooks().itemFullName ? ClientStateHooks().itemFullName(item) : item.m_itemId;
}

// The ammunition's state icon in the game mode's list, then the status panel's refresh.
void ShowAmmoIcon(bool shown)
{
    const SClientStateHooks& hooks = ClientStateHooks();
    if (!GameModeExists()) {
        return;
    }
    if (hooks.setStateIcon) {
        hooks.setStateIcon(kAmmoStateIcon, shown);
    }
    if (hooks.refreshStatusPanel) {
        hooks.refreshStatusPanel();
    }
}

// A count of zero marks a trade slot as free, whatever its other fields hold. The full check, the
// merge and the search for a free slot all rest on this test.
bool IsUsed(const SItemInfo& item)
{
    return item.m_count != 0;
}

// Returns a new vector on each call. Callers must keep it in a local before taking begin and end,
// since two calls would give iterators into two different vectors.
std::vector<SGuildMember> GuildMembers()
{
    return ClientStateHooks().guildMembers ? ClientStateHooks().guildMembers() : std::vector<SGuildMember>();
}

} // namespace

bool CClientState::HasItem(int index) const
{
    return FindIn(m_itemList, [&](const SItemInfo& item) { return item.m_index == index; }) != m_itemList.end();
}

bool CClientState::HasShopItem(int index) const
{
    return FindIn(m_shopItemList, [&](const SItemInfo& item) { return item.m_index == index; }) != m_shopItemList.end();
}

bool CClientState::IsInTradeMySlots(int index) const
{
    // The count test comes first so that an index still held by an unused slot is not taken for an
    // offered item.
    return std::any_of(m_tradeMySlots.begin(), m_tradeMySlots.end(),
        [&](const SItemInfo& slot) { return IsUsed(slot) && slot.m_index == index; });
}

bool CClientState::IsTradeMySlotsFull() const
{
    return std::all_of(m_tradeMySlots.begin(), m_tradeMySlots.end(), IsUsed);
}

bool CClientState::IsEquippedIndex(int index) const
{
    // Zero in m_ammoIndex means no ammunition. Without the first test, asking about index 0 would
    // answer true whenever nothing is loaded.
    if (index != 0 && index == m_ammoIndex) {
        return true;
    }
    return std::any_of(m_equipSlots.begin(), m_equipSlots.end(),
        [&](const SItemInfo& slot) { return slot.m_count == 1 && slot.m_index == index; });
}

bool CClientState::HasUnitId(int id) const
{
    return std::find(m_idList.begin(), m_idList.end(), id) != m_idList.end();
}

bool CClientState::HasCashShopItem(int id) const
{
    // The search covers the last tab alone; an item listed only in an earlier tab is reported as
    // absent.
    const ItemList& tab = m_cashShopTabs[kCashShopTabCount - 1];
    return std::any_of(tab.begin(), tab.end(), [&](const SItemInfo& item) { return item.ItemIdNumber() == id; });
}

bool CClientState::IsFriendName(std::string_view name) const
{
    return std::any_of(
        m_friendList.begin(), m_friendList.end(), [&](const SMemberInfo& member) { return member.m_name == name; });
}

bool CClientState::IsLookAlikeFriend(std::string_view name) const
{
    // IsLookAlikeName reports a match as zero, in the manner of strcmp, so the comparison must not
    // be turned into a plain truth test.
    return std::any_of(m_friendList.begin(), m_friendList.end(),
        [&](const SMemberInfo& member) { return IsLookAlikeName(member.m_name, name) == 0; });
}

bool CClientState::IsLookAlikeGuildMember(std::string_view name) const
{
    const auto members = GuildMembers();
    return std::any_of(members.begin(), members.end(),
        [&](const SGuildMember& member) { return IsLookAlikeName(member.name, name) == 0; });
}

bool CClientState::IsGuildMemberName(std::string_view name) const
{
    const auto members = GuildMembers();
    if (std::any_of(members.begin(), members.end(), [&](const SGuildMember& member) { return member.name == name; })) {
        return true;
    }
    // The guild hook can supply one more name outside the member list, and it is consulted after
    // the list has given no match.
    return ClientStateHooks().guildExtraName && ClientStateHooks().guildExtraName() == name;
}

bool CClientState::IsGuildMemberAid(int aid) const
{
    const auto members = GuildMembers();
    return std::any_of(members.begin(), members.end(), [&](const SGuildMember& member) { return member.aid == aid; });
}

bool CClientState::IsGuildMemberCharId(int charId) const
{
    const auto members = GuildMembers();
    return std::any_of(
        members.begin(), members.end(), [&](const SGuildMember& member) { return member.charId == charId; });
}

bool CClientState::IsMinimapAllowed() const
{
    // strnlen stops at the array's size, so a map name that fills the whole array without a
    // terminator is still read within bounds.
    const std::string mapName(m_mapName.data(), strnlen(m_mapName.data(), m_mapName.size()));
    const auto convert = ClientStateHooks().convertMapName;
    const std::string shown = convert ? convert(mapName) : mapName;
    // The exception list is compared with the converted name when a converter is set, so its
    // entries must be written in that form.
    return std::find(m_exceptionMinimapNames.begin(), m_exceptionMinimapNames.end(), shown)
        == m_exceptionMinimapNames.end();
}

bool CClientState::AreCashShopTabsEmpty() const
{
    return std::all_of(m_cashShopTabs.begin(), m_cashShopTabs.end(), [](const ItemList& tab) { return tab.empty(); });
}

bool CClientState::IsIndoorMap(std::string_view name) const
{
    const std::string key = MakeMapKey(name);
    // The binary search needs m_indoorRswTable in ascending byte order; an entry out of order
    // could be missed.
    const auto it = std::lower_bound(m_indoorRswTable.begin(), m_indoorRswTable.end(), key,
        [](const char* entry, const std::string& wanted) { return std::string_view(entry) < wanted; });
    // lower_bound gives the first entry not less than the key, which may be a different, later
    // name or the end, so both cases are ruled out before answering true.
    return it != m_indoorRswTable.end() && key == *it;
}

bool CClientState::CheckActorName(std::string_view)
{
    return false;
}

bool CClientState::IsSellListAvailable() const
{
    return std::all_of(m_sellList.begin(), m_sellList.end(), [this](const SItemInfo& sold) {
        // HasItem runs first so that the count is read from an entry known to be in the inventory.
        // An empty sell list passes.
        return HasItem(sold.m_index) && GetItemByIndex(sold.m_index).m_count >= sold.m_count;
    });
}

bool CClientState::IsItemIdEquipped(int itemId) const
{
    // Loaded ammunition is known by its inventory index and has no record in the slot arrays, so
    // its id is looked up in the inventory first.
    if (m_ammoIndex != 0 && HasItem(m_ammoIndex) && GetItemByIndex(m_ammoIndex).ItemIdNumber() == itemId) {
        return true;
    }
    // Slots keep the id as text, so the number is converted once here and compared as a whole
    // string across both sets.
    const std::string text = std::to_string(itemId);
    for (const SlotSet* slots : { &m_equipSlots, &m_costumeSlots }) {
        if (std::any_of(slots->begin(), slots->end(), [&](const SItemInfo& slot) { return slot.m_itemId == text; })) {
            return true;
        }
    }
    return false;
}

void CClientState::RefreshHomunInfoWnd()
{
    if (GameModeExists()) {
        Notify(EStateWindow::HomunInfo, kStateWindowInvalidate);
    }
}

void CClientState::RefreshMerInfoWnd()
{
    if (GameModeExists()) {
        Notify(EStateWindow::MercInfo, kStateWindowInvalidate);
    }
}

void CClientState::OnHpSpChanged()
{
    // Current values above their maximum are not drawn. With 1200 hit points against a maximum of
    // 1000, nothing is refreshed until a later call finds both pairs in range.
    if (GameModeExists() && m_own.m_hp <= m_own.m_maxHp && m_own.m_sp <= m_own.m_maxSp) {
        Notify(EStateWindow::BasicInfo, kStateWindowInvalidate);
        // The gauge under the own character and the party lists' own hit points show the values
        // only when drawn again.
        if (ClientStateHooks().refreshGauges) {
            ClientStateHooks().refreshGauges();
        }
    }
}

void CClientState::RelayoutBasicInfoWnd()
{
    Notify(EStateWindow::BasicInfo, kStateWindowRelayout);
}

void CClientState::RefreshSkillState()
{
    // The tree view is rebuilt before the notices go out, so that a window reading it in response
    // finds the new state.
    BuildSkillTreeView();
    Notify(EStateWindow::SkillList, kUpdateMsg);
    Notify(EStateWindow::BasicInfo, kStateWindowRelayout);
}

void CClientState::RedrawAllWindows()
{
    RedrawWindows();
}

void CClientState::RefreshMessengerGroupWnd()
{
    Notify(EStateWindow::MessengerGroup, kRefreshMsg);
}

void CClientState::RefreshMessengerAndMembers()
{
    Notify(EStateWindow::MessengerGroup, kRefreshMsg);
    if (ClientStateHooks().rebuildMemberWindows) {
        ClientStateHooks().rebuildMemberWindows();
    }
}

void CClientState::RefreshMerchantItemWnd()
{
    Notify(EStateWindow::VendingGoods, kRefreshMsg);
}

void CClientState::RefreshMerchantMirrorWnd(int kind)
{
    SendToWindow(kind == 1 ? kMirrorWnd2 : kind == 2 ? kMirrorWnd3 : kMirrorWnd, kRefreshMsg);
}

void CClientState::RefreshShopMakeWnd(bool second, int value)
{
    // Calls the hook directly because SendToWindow passes a fixed 0 as the last argument, and this
    // message has to carry the value.
    if (ClientStateHooks().sendWindowMsg) {
        ClientStateHooks().sendWindowMsg(second ? kShopMakeWnd2 : kShopMakeWnd, kRefreshMsg, value);
    }
}

void CClientState::RefreshItemStoreWnd()
{
    SendToWindow(kStorageWnd, kRefreshMsg);
}

void CClientState::SetEquipState(int value)
{
    m_equipState = value;
    Notify(EStateWindow::Equipment, kUpdateMsg);
}

void CClientState::SetTradeMyDazo(int value)
{
    m_tradeMyDazo = value;
    SendToWindow(kExchangeWnd, kRefreshMsg);
}

void CClientState::SetTradeYourDazo(int value)
{
    m_tradeYourDazo = value;
    SendToWindow(kExchangeWnd, kRefreshMsg);
}

bool CClientState::AddTradeItem(const SItemInfo& item)
{
    // Refusing before anything is taken leaves the inventory untouched on failure. It also
    // guarantees a free slot for the search below. A full table refuses even an item that could be
    // merged into a slot it already occupies.
    if (IsTradeMySlotsFull()) {
        return false;
    }
    DecreaseItem(item.m_index, item.m_count);
    auto same = std::find_if(m_tradeMySlots.begin(), m_tradeMySlots.end(),
        [&](const SItemInfo& slot) { return IsUsed(slot) && slot.m_index == item.m_index; });
    if (same != m_tradeMySlots.end()) {
        // The sum is made in 64 bits so that adding two large counts cannot overflow before
        // ClampedCount limits the result.
        same->m_count = ClampedCount(std::int64_t(same->m_count) + item.m_count);
    } else {
        *std::find_if_not(m_tradeMySlots.begin(), m_tradeMySlots.end(), IsUsed) = item;
    }
    SendToWindow(kExchangeWnd, kRefreshMsg);
    return true;
}

void CClientState::AddTradeYourItem(const SItemInfo& item)
{
    const auto unused = std::find_if_not(m_tradeYourSlots.begin(), m_tradeYourSlots.end(), IsUsed);
    // When the other side's slots are all used the item is dropped, yet the window is still told
    // to refresh.
    if (unused != m_tradeYourSlots.end()) {
        *unused = item;
    }
    SendToWindow(kExchangeWnd, kRefreshMsg);
}

void CClientState::SetEquipSlot(int slot, const SItemInfo& item)
{
    // The lower bound has to be tested before the cast, since a negative slot would turn into a
    // huge unsigned index.
    if (slot >= 0 && slot < static_cast<int>(m_equipSlots.size())) {
        m_equipSlots[static_cast<std::size_t>(slot)] = item;
    }
}

void CClientState::SetCostumeSlot(int slot, const SItemInfo& item)
{
    if (slot >= 0 && slot < static_cast<int>(m_costumeSlots.size())) {
        m_costumeSlots[static_cast<std::size_t>(slot)] = item;
    }
}

void CClientState::OnItemEquipped(const SItemInfo& equipped)
{
    // Works on a copy because the state changes below before the record is stored, while the
    // caller's record must stay as it was.
    SItemInfo item = equipped;
    if (ClientStateHooks().addChatLine) {
        ClientStateHooks().addChatLine(FullName(item) + GetMsgString(kEquippedMsg), kEquipChatKind, kEquipColor);
    }
    if (item.m_stateA == 1) {
        item.m_stateA = 2;
    }
    if (IsEquipLocationMask(item.m_wearLocation)) {
        PutCostumeEquipItem(item);
    } else {
        WearInSlots(m_equipSlots, item);
        RedrawWindows();
    }
    // Ammunition stays in the inventory while loaded and is referred to by index, so its count is
    // left alone. Other gear moves into a slot, so one piece leaves the inventory here.
    if (item.m_wearLocation != kAmmoLocation) {
        DecreaseItem(item.m_index, 1);
    }
    Notify(EStateWindow::ItemChange, kUpdateMsg);
}

bool CClientState::OnItemUnequipped(int location, int index)
{
    // Unloading ammunition clears the index and adds nothing to the inventory, because the stack
    // never left it. Other gear goes through ReturnWornItem, which finds the item by location and
    // does not use the index argument.
    if (location == kAmmoLocation) {
        // The stack may already be gone from the inventory, in which case the chat line is skipped
        // but the index is still cleared.
        if (HasItem(index)) {
            ChatTakenOff(GetItemByIndex(index));
        }
        m_ammoIndex = 0;
        RedrawWindows();
        UpdateAmmoIcon();
    } else {
        ReturnWornItem(m_equipSlots, location);
    }
    RedrawWindows();
    Notify(EStateWindow::ItemChange, kUpdateMsg);
    return true;
}

// Passing 0 unloads the ammunition. The index is stored first because the redraw and the icon
// update both depend on the new value.
void CClientState::SetAmmoIndex(int index)
{
    m_ammoIndex = index;
    RefreshItemWnd();
    UpdateAmmoIcon();
}

// Moves one worn item back to the inventory and frees the slots its location covers. If the ids
// are 2, 5 and -1, the record in slot 2 is returned once, slots 2 and 5 are cleared and -1 is
// skipped.
void CClientState::ReturnWornItem(SlotSet& slots, int location)
{
    std::array<int, 3> ids {};
    GetEquipSlotIds(location, ids);
    // The first id names the slot whose record is read, so a location without a valid first slot
    // changes nothing.
    if (ids[0] < 0 || ids[0] >= static_cast<int>(slots.size())) {
        return;
    }
    SItemInfo item = slots[static_cast<std::size_t>(ids[0])];
    // Nothing worn there: an empty record must not become an inventory entry.
    if (item.m_count == 0) {
        return;
    }
    ChatTakenOff(item);
    // The copy is marked as not worn before AddItem receives it; otherwise the inventory entry
    // would still carry a wear location.
    item.m_wearLocation = 0;
    AddItem(item, true);
    // An item covering several slots has a record in each. Leaving one behind would let a later
    // unequip return the same item a second time.
    for (int id : ids) {
        if (id >= 0 && id < static_cast<int>(slots.size())) {
            slots[static_cast<std::size_t>(id)].Clear();
        }
    }
}

void CClientState::ChatTakenOff(const SItemInfo& item) const
{
    if (ClientStateHooks().addChatLine) {
        ClientStateHooks().addChatLine(FullName(item) + GetMsgString(kUnequippedMsg), kEquipChatKind, kUnequipColor);
    }
}

void CClientState::UpdateAmmoIcon()
{
    // Either index keeps the icon up, so unloading the current ammunition does not hide it while a
    // swap index is still set.
    ShowAmmoIcon(m_ammoIndex != 0 || m_swapAmmoIndex != 0);
}

void CClientState::RefreshItemWnd()
{
    RedrawWindows();
}

bool CClientState::UnequipItemAtLocation(int location)
{
    // The ammunition branch clears the index without a chat line, unlike OnItemUnequipped; for
    // other gear ReturnWornItem writes one.
    if (location == kAmmoLocation) {
        SetAmmoIndex(0);
    } else {
        ReturnWornItem(m_equipSlots, location);
    }
    RefreshItemWnd();
    Notify(EStateWindow::EquipItemPanel, kUpdateMsg);
    return true;
}

void CClientState::RefreshEquipItemPanel()
{
    Notify(EStateWindow::EquipItemPanel, kUpdateMsg);
    if (ClientStateHooks().refreshShortcutWnds) {
        ClientStateHooks().refreshShortcutWnds();
    }
}

void CClientState::MarkItemFlag(ItemList& list, int index)
{
    const auto it = FindIn(list, [&](const SItemInfo& item) { return item.m_index == index; });
    if (it != list.end()) {
        // Marks the entry as having a move pending until ClearItemFlag resets it. An index that is
        // not in the list marks nothing, but the shortcut windows are refreshed all the same.
        it->m_isMovePending = 1;
    }
    if (ClientStateHooks().refreshShortcutWnds) {
        ClientStateHooks().refreshShortcutWnds();
    }
}

void CClientState::ClearItemFlag(ItemList& list, int index)
{
    const auto it = FindIn(list, [&](const SItemInfo& item) { return item.m_index == index; });
    if (it != list.end()) {
        it->m_isMovePending = 0;
    }
}

// Resets the new-item mark across the inventory. The pending-move mark set by MarkItemFlag is a
// separate field and stays as it is.
void CClientState::ClearAllItemFlags()
{
    for (SItemInfo& item : m_itemList) {
        item.m_isNewItem = 0;
    }
}

void CClientState::UpdateInventoryItem(const SItemInfo& item, bool refresh)
{
    // The index decides the outcome: an index not yet listed is appended while there is room, a
    // known one is replaced, and a known one arriving with count zero is removed. At
    // kMaxItemListEntries a new entry is dropped.
    const auto it = FindIn(m_itemList, [&](const SItemInfo& entry) { return entry.m_index == item.m_index; });
    if (it == m_itemList.end()) {
        if (m_itemList.size() < kMaxItemListEntries) {
            m_itemList.push_back(item);
        }
    } else if (item.m_count != 0) {
        *it = item;
    } else {
        m_itemList.erase(it);
    }
    if (refresh && ClientStateHooks().refreshShortcutWnds) {
        ClientStateHooks().refreshShortcutWnds();
    }
}

void CClientState::BuildBuyingStoreCandidates()
{
    // The list is rebuilt from nothing and holds copies, so prices written to it later do not
    // reach the inventory entries.
    m_mirrorItemList.clear();
    for (const SItemInfo& item : m_itemList) {
        const int id = item.ItemIdNumber();
        if (std::find(m_buyingStoreItems.begin(), m_buyingStoreItems.end(), id) != m_buyingStoreItems.end()) {
            m_mirrorItemList.push_back(item);
        }
    }
}

// Narrows the candidates to items the merchant list asks for and gives them its price. An
// inventory item whose id matches a merchant entry priced 40 ends with 40 in both price fields.
void CClientState::BuildBuyingStoreSellList()
{
    BuildBuyingStoreCandidates();
    for (auto it = m_mirrorItemList.begin(); it != m_mirrorItemList.end();) {
        const int id = it->ItemIdNumber();
        // A price of -1 marks a merchant entry as not on offer, so an id listed only that way
        // counts as unwanted.
        const auto wanted = FindIn(
            m_merchantItemList, [&](const SItemInfo& item) { return item.ItemIdNumber() == id && item.m_price != -1; });
        if (wanted == m_merchantItemList.end() || IsInSwapSets(it->m_index)) {
            // erase returns the following element, so the loop continues without advancing;
            // another step here would skip an item.
            it = m_mirrorItemList.erase(it);
            continue;
        }
        it->m_price = wanted->m_price;
        it->m_salePrice = wanted->m_price;
        ++it;
    }
}

// Changes m_price alone. SetShopItemPrice is the one to use when m_salePrice has to follow.
void CClientState::SetShopItemValue(int n, int value)
{
    // The position must be checked first, because std::next does no bounds check and would step
    // past the end of the list.
    if (n >= 0 && n < static_cast<int>(m_shopMakeList.size())) {
        std::next(m_shopMakeList.begin(), n)->m_price = value;
    }
}

void CClientState::SetShopItemPrice(int n, int value)
{
    if (n >= 0 && n < static_cast<int>(m_shopMakeList.size())) {
        auto it = std::next(m_shopMakeList.begin(), n);
        it->m_price = value;
        it->m_salePrice = value;
    }
}

void CClientState::SetShopItemCount(int n, int count)
{
    if (n >= 0 && n < static_cast<int>(m_shopMakeList.size())) {
        std::next(m_shopMakeList.begin(), n)->m_count = count;
    }
}

void CClientState::AddWindowPos(int key, int value)
{
    // Adds an entry without looking for the key, so a key can appear more than once. SetWindowPos
    // then changes a single match, while RemoveWindowPos drops all of them.
    m_windowPosList.push_back({ 1, key, value });
}

void CClientState::SetWindowPos(int key, int value)
{
    // A key that was not added before is ignored; this call does not create an entry.
    const auto it = FindIn(m_windowPosList, [&](const SWindowPos& entry) { return entry.m_key == key; });
    if (it != m_windowPosList.end()) {
        it->m_value = value;
    }
}

void CClientState::RemoveWindowPos(int key)
{
    m_windowPosList.remove_if([&](const SWindowPos& entry) { return entry.m_key == key; });
}

// An empty name means removal, any other name replaces the stored one. An unknown character id
// returns early, without redrawing the friend window.
void CClientState::RenameOrRemoveFriend(int charId, std::string_view name)
{
    const SClientStateHooks& hooks = ClientStateHooks();
    const auto it = FindIn(m_friendList, [&](const SMemberInfo& member) { return member.m_gid == charId; });
    if (it == m_friendList.end()) {
        return;
    }
    if (!name.empty()) {
        it->m_name = name;
    } else {
        if (hooks.sendCurrentModeMsg) {
            // Must be sent before the erase, since both ids are read from the entry that is about
            // to go.
            hooks.sendCurrentModeMsg(kRemoveFriendModeMsg, it->m_aid, it->m_gid);
        }
        m_friendList.erase(it);
    }
    if (hooks.invalidateWindow) {
        hooks.invalidateWindow(kFriendWnd);
    }
}

// Both ids must match the same friend. Returns 0 when none does and 1 once the flag is set,
// whether or not a chat line was written.
int CClientState::SetFriendOnline(int aid, int charId, int online)
{
    const SClientStateHooks& hooks = ClientStateHooks();
    const auto it = FindIn(
        m_friendList, [&](const SMemberInfo& member) { return member.m_aid == aid && member.m_gid == charId; });
    if (it == m_friendList.end()) {
        return 0;
    }
    // The stored flag is the inverse of the argument: online 1 stores 0, and online 0 stores 1.
    it->m_isOffline = static_cast<std::uint8_t>(online) == 0 ? 1 : 0;
    // The setting governs the chat notice alone; the offline flag above is updated either way.
    if (m_cmdLoginOut == 1) {
        if (it->m_name.empty() && GameModeExists() && hooks.playerNameByCharId) {
            // A missing name is filled in and kept in the list, so later notices for this friend
            // need no look-up.
            it->m_name = hooks.playerNameByCharId(charId);
        }
        const std::string text = FormatMsg(online ? kFriendOnlineMsg : kFriendOfflineMsg, it->m_name);
        ChatLine(text, kFriendColor);
    }
    return 1;
}

void CClientState::SetSkillUseLevel(int id, int level)
{
    // Id 0 is refused, so this setter leaves the first element of the array untouched.
    if (id >= 1 && id < static_cast<int>(m_skillUseLevels.size())) {
        m_skillUseLevels[static_cast<std::size_t>(id)] = level;
    }
}

void CClientState::SetSkillUseLevel8000(int id, int level)
{
    // Ids are stored by their distance from 8000, so 8005 lands in element 5. The wider type keeps
    // the subtraction from overflowing for very negative ids.
    const long long entry = static_cast<long long>(id) - 8000;
    if (entry >= 0 && entry < static_cast<long long>(m_skillUseLevels8000.size())) {
        m_skillUseLevels8000[static_cast<std::size_t>(entry)] = level;
    }
}

void CClientState::SetSkillUseLevel8200(int id, int level)
{
    // The same scheme with base 8200: 8203 lands in element 3, and ids below the base or beyond
    // the array are ignored.
    const long long entry = static_cast<long long>(id) - 8200;
    if (entry >= 0 && entry < static_cast<long long>(m_skillUseLevels8200.size())) {
        m_skillUseLevels8200[static_cast<std::size_t>(entry)] = level;
    }
}

void CClientState::SetCharStatus(int x, int y, int dir)
{
    m_posX = x;
    m_posY = y;
    m_dir = dir;
}

void CClientState::SetLoginTime(std::uint32_t elapsedMs)
{
    // Stores the moment the connection began rather than its age. With the clock at 10000 and 400
    // ms elapsed, 9600 is kept. The unsigned subtraction wraps cleanly when elapsedMs exceeds the
    // clock.
    m_loginTime = static_cast<int>(plat::Ms32() - elapsedMs);
    m_connTimeMisses = 0;
}

// Compares the local connection age with the reported one. A clock that is behind is corrected at
// once, while one that is ahead is moved only after repeated misses, and then by a limited step.
void CClientState::SyncConnectionTime(std::uint32_t elapsedMs)
{
    const std::uint32_t start = plat::Ms32();
    const std::uint32_t age = plat::MsSince(start, static_cast<std::uint32_t>(m_loginTime));
    if (age < elapsedMs) {
        // With a local age of 5000 against a reported 5200, the start moves 200 ms earlier and the
        // age becomes 5200.
        m_loginTime = static_cast<int>(start - elapsedMs);
        // This branch has already handled the case where age is the smaller value, so the unsigned
        // subtraction in the next test cannot wrap.
        m_connTimeMisses = 0;
    } else if (age - elapsedMs > kClockSlackMs) {
        if (++m_connTimeMisses >= kClockMissesToMove) {
            const std::uint32_t spent = plat::MsSince(plat::Ms32(), start);
            // Moves the start later by the slack plus the time spent in this call, not by the
            // whole gap. A clock 200 ms ahead is left 56 ms ahead when no time was spent.
            m_loginTime = static_cast<int>(static_cast<std::uint32_t>(m_loginTime) + kClockSlackMs + spent);
            m_connTimeMisses = 0;
        }
    } else {
        m_connTimeMisses = 0;
    }
}

std::uint32_t CClientState::AddAverageSample(std::uint32_t value)
{
    m_recentSamples.push_back(value);
    // Keeps the newest three samples. After 10, 20 and 30 the average is 20; adding 60 drops the
    // 10 and gives 110 / 3, truncated to 36.
    while (m_recentSamples.size() > kAverageSamples) {
        m_recentSamples.pop_front();
    }
    // A 64-bit sum holds three full 32-bit samples without overflow. The division is sound because
    // a sample was just added, so the list is not empty.
    std::uint64_t sum = 0;
    for (std::uint32_t sample : m_recentSamples) {
        sum += sample;
    }
    const auto average = static_cast<std::uint32_t>(sum / m_recentSamples.size());
    m_sampleAverage = static_cast<int>(average);
    return average;
}

void CClientState::UpdateMonsterSnap(int withSkill)
{
    // withSkill selects which setting is read, but the result goes to the same field in both
    // cases, reduced to 0 or 1.
    const int on = withSkill != 0 ? m_monsterSnapOn_Skill : m_monsterSnapOn_NoSkill;
    m_isMonsterSnapNoSkill = on != 0 ? 1 : 0;
}

std::string CClientState::UnderscoreToBlank(std::string_view source)
{
    // The leading scope operator selects the free function; without it the member would call
    // itself without end.
    return ::UnderscoreToBlank(source);
}

void CClientState::OnGameModeExit()
{
}

void CClientState::DropText(std::string)
{
}

// Shows a marked skill at the start of its range instead of its actual level. With a mark of 3 to
// 5, shown becomes 3, and an actual level of 5 also queues the mark for removal. It stays in the
// map until UpdateSkillRange empties the queue.
void CClientState::ShowSkillRangeStart(const SSkillEntry& actual, SSkillEntry& shown)
{
    const auto mark = m_skillRangeMap.find(shown.m_skillId);
    if (mark == m_skillRangeMap.end()) {
        return;
    }
    shown.m_value = mark->second.first;
    if (actual.m_value == mark->second.second) {
        m_skillRangeQueue.push_back(actual.m_skillId);
    }
}

void CClientState::TakeSkillRangeStart(int& out, int selectedId, int skillId)
{
    const auto mark = m_skillRangeMap.find(skillId);
    if (mark == m_skillRangeMap.end()) {
        return;
    }
    // A skill other than the selected one gets the start value each time. The selected one gets it
    // once per raised flag, and otherwise out keeps the caller's value.
    if (skillId != selectedId) {
        out = mark->second.first;
        return;
    }
    // Indexing adds a zero flag when the skill has none, which then counts as not raised.
    std::uint8_t& flag = m_skillRangeFlags[skillId];
    if (flag != 0) {
        out = mark->second.first;
        flag = 0;
    }
}

void CClientState::ClearFirstSkillRangeStart()
{
    if (!m_skillRangeMap.empty()) {
        m_skillRangeMap.begin()->second.first = 0;
    }
}

// Advances or ends a skill's mark. With a mark of 3 to 5, level 4 moves the start to 4 and reports
// 5; a second call with 4 equals the start and ends the mark. Level 5 or more ends it at once, and
// level 2 leaves mark and entry unchanged.
void CClientState::UpdateSkillRange(SSkillEntry& entry)
{
    const int value = entry.m_value;
    const auto mark = m_skillRangeMap.find(entry.m_skillId);
    if (mark != m_skillRangeMap.end()) {
        auto& [from, to] = mark->second;
        if (value == from || value >= to) {
            m_skillRangeQueue.push_back(entry.m_skillId);
        } else if (from < value) {
            from = value;
            entry.m_value = to;
        }
    }
    // Runs even when this entry has no mark, so ids queued by ShowSkillRangeStart are cleared here
    // too. An id queued twice does no harm, since its second erase finds nothing.
    for (int id : m_skillRangeQueue) {
        if (m_skillRangeMap.erase(id) != 0) {
            m_skillRangeFlags.erase(id);
        }
    }
    m_skillRangeQueue.clear();
}

void CClientState::UpdateSkillRange(SSkillInfo& record)
{
    SSkillEntry levelMark { record.m_skillId, record.m_level };
    UpdateSkillRange(levelMark);
    // The level is written back because the entry version may have replaced it with the end of the
    // range.
    record.m_level = levelMark.m_value;
}

void CClientState::AddNewTitleId(int id)
{
    // Keeps the list free of duplicates, so adding the same title again has no effect.
    if (!IsNewTitleId(id)) {
        m_newTitleIds.push_back(id);
    }
}

bool CClientState::IsNewTitleId(int id) const
{
    return std::find(m_newTitleIds.begin(), m_newTitleIds.end(), id) != m_newTitleIds.end();
}
