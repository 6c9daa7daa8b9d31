// The costume sets, the swap sets and the look-ups of worn items by inventory index.
#include "state/clientstate.h"

#include "state/clientstatehooks.h"

#include <algorithm>
#include <set>

namespace {

int CountDistinctIndexes(const CClientState::SlotSet& slots)
{
    // One item can fill several slots, so indexes are collected in a set: slots holding 7, 7, 9
    // and an empty one count as 2. Index 0 marks an empty slot.
    std::set<int> indexes;
    for (const SItemInfo& slot : slots) {
        if (slot.m_index != 0) {
            indexes.insert(slot.m_index);
        }
    }
    return static_cast<int>(indexes.size());
}

// An index of 0 would match any empty slot, so callers must rule it out first, as IsInSwapSets
// does.
bool HoldsIndex(const CClientState::SlotSet& slots, int index)
{
    return std::any_of(slots.begin(), slots.end(), [index](const SItemInfo& slot) { return slot.m_index == index; });
}

} // namespace

SItemInfo CClientState::GetCostumeEquipItem(int slot) const
{
    return SlotCopy(m_costumeSlots, slot);
}

SItemInfo CClientState::GetViewedEquipItem(int slot) const
{
    return SlotCopy(m_viewCostumeSlots, slot);
}

bool CClientState::PutCostumeEquipItem(const SItemInfo& item)
{
    WearInSlots(m_costumeSlots, item);
    RefreshItemWnd();
    return true;
}

bool CClientState::SetViewedEquipItem(const SItemInfo& item)
{
    WearInSlots(m_viewCostumeSlots, item);
    return true;
}

void CClientState::ClearCostumeEquipSlots()
{
    ClearSlots(m_costumeSlots);
}

void CClientState::ClearViewedEquipSlots()
{
    ClearSlots(m_viewCostumeSlots);
}

void CClientState::TakeOffSecondSet(int location)
{
    ReturnWornItem(m_costumeSlots, location);
    RefreshItemWnd();
}

SItemInfo CClientState::GetSwapSetItem(int slot) const
{
    if (slot == kAmmoSlot) {
        // For ammo just the index is remembered and the item is read from the inventory at each
        // call. The copy thus shows the current stack, and is empty once the stack is gone.
        return m_swapAmmoIndex != 0 ? GetItemByIndex(m_swapAmmoIndex) : SItemInfo {};
    }
    return SlotCopy(m_swapSlots, slot);
}

SItemInfo CClientState::GetSwapCostumeItem(int slot) const
{
    return SlotCopy(m_swapCostumeSlots, slot);
}

bool CClientState::PutSwapEquipItem(const SItemInfo& item)
{
    if (item.m_wearLocation == kAmmoLocation) {
        SetSwapAmmoIndex(item.m_index);
    }
    WearInSlots(m_swapSlots, item);
    RefreshEquipItemPanel();
    return true;
}

bool CClientState::PutSwapCostumeItem(const SItemInfo& item)
{
    WearInSlots(m_swapCostumeSlots, item);
    RefreshEquipItemPanel();
    return true;
}

void CClientState::RemoveSwapEquipItem(const SItemInfo& item)
{
    if (item.m_wearLocation == kAmmoLocation) {
        SItemInfo found;
        // The look-up empties its output first, so an index of 0 afterwards means that nothing was
        // found and no chat line is due.
        FindItemByIndex(found, item.m_index, item.m_wearLocation);
        if (found.m_index != 0) {
            ChatTakenOff(found);
        }
        SetSwapAmmoIndex(0);
        RefreshEquipItemPanel();
        // Ammo lives in m_swapAmmoIndex, so the slots needn't be cleared for it.
        return;
    }
    RemoveSwapSlots(m_swapSlots, item.m_wearLocation);
}

void CClientState::RemoveSwapCostumeItem(const SItemInfo& item)
{
    if (item.m_wearLocation == kAmmoLocation) {
        SetSwapAmmoIndex(0);
        RefreshEquipItemPanel();
        return;
    }
    RemoveSwapSlots(m_swapCostumeSlots, item.m_wearLocation);
}

// One location can cover up to three slots, and each is emptied. The range check skips unused ids
// such as -1 before they are cast to an unsigned index. The panel is refreshed once, after the
// last slot.
void CClientState::RemoveSwapSlots(SlotSet& slots, int location)
{
    std::array<int, 3> ids {};
    GetEquipSlotIds(location, ids);
    for (int id : ids) {
        if (id >= 0 && id < static_cast<int>(slots.size())) {
            slots[static_cast<std::size_t>(id)].Clear();
        }
    }
    RefreshEquipItemPanel();
}

void CClientState::ClearSwapSetSlots()
{
    ClearSlots(m_swapSlots);
    if (ClientStateHooks().refreshShortcutWnds) {
        ClientStateHooks().refreshShortcutWnds();
    }
}

void CClientState::ClearSwapCostumeSlots()
{
    ClearSlots(m_swapCostumeSlots);
    if (ClientStateHooks().refreshShortcutWnds) {
        ClientStateHooks().refreshShortcutWnds();
    }
}

void CClientState::SetSwapAmmoIndex(int index)
{
    // Stored before the two refreshes, so that they already see the new index.
    m_swapAmmoIndex = index;
    RefreshItemWnd();
    UpdateAmmoIcon();
}

// Searches the inventory first and then the worn slots that the location names. The output is
// emptied at the start, so a miss leaves an item with index 0 and not the caller's old content.
void CClientState::FindItemByIndex(SItemInfo& out, int index, int location) const
{
    out.Clear();
    if (index == 0) {
        return;
    }
    if (HasItem(index)) {
        out = GetItemByIndex(index);
        return;
    }
    std::array<int, 3> ids {};
    GetEquipSlotIds(location, ids);
    // The location decides between the costume set and the normal equipment; the other set isn't
    // searched.
    const bool costume = IsEquipLocationMask(location);
    for (int id : ids) {
        if (id == -1) {
            continue;
        }
        SItemInfo worn = costume ? GetCostumeEquipItem(id) : GetEquipItem(id);
        // Comparing the index matters because the slot may hold a different item than the one
        // asked for.
        if (worn.m_index == index) {
            out = std::move(worn);
            return;
        }
    }
}

bool CClientState::IsInSwapSets(int index) const
{
    // Without the first test an empty slot would make index 0 appear to be part of a set.
    return index != 0 && (HoldsIndex(m_swapSlots, index) || HoldsIndex(m_swapCostumeSlots, index));
}

int CClientState::CountWornCostumeItems() const
{
    return CountDistinctIndexes(m_costumeSlots);
}

int CClientState::CountWornEquipItems() const
{
    return CountDistinctIndexes(m_equipSlots);
}
